// anicomp: compiles one readable animation source into the character's two binary
// resources, the animation and its "_col" hit-box table.
//
//   anicomp SOURCE ANIMATION_OUT HITBOX_OUT
//
// A source the player could not run is refused with "file:line: reason" lines and exit 1.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/file_io.h"
#include "engine/log.h"
#include "fight/anim/anim_source.h"
#include "fight/anim/anim_writer.h"
#include "fight/anim/col_table.h"
#include "fight/anim/frame_ani.h"

namespace {

bool Write(const std::filesystem::path& out, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
  std::string error;
  if (!eng::WriteFileAtomic(out, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, &error)) {
    std::fprintf(stderr, "anicomp: cannot write %s: %s\n", out.string().c_str(), error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: anicomp SOURCE ANIMATION_OUT HITBOX_OUT\n");
    return 2;
  }
  const std::string source = argv[1];
  std::string error;
  std::optional<std::string> text = eng::ReadFile(source, &error);
  if (!text) {
    std::fprintf(stderr, "%s: cannot read: %s\n", source.c_str(), error.c_str());
    return 1;
  }
  fight::AnimSourceResult result = fight::CompileAnimSource(*text, source);
  if (!result.ok()) {
    for (const std::string& e : result.errors) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }

  std::vector<std::uint8_t> ani, col;
  try {
    ani = fight::WriteFrameAni(result.ani);
    col = fight::WriteColTable(result.col);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", source.c_str(), e.what());
    return 1;
  }
  // What the game will read must load: check with the game's own loaders before writing.
  eng::SetLogSink([](eng::LogLevel, std::string_view m) { std::fprintf(stderr, "anicomp: %.*s\n", int(m.size()), m.data()); });
  fight::FrameAni player;
  fight::ColTable table;
  if (!player.LoadBytes(ani, "ani_", source) || !table.LoadBytes(col, source)) {
    std::fprintf(stderr, "%s: the compiled resources do not load\n", source.c_str());
    return 1;
  }
  return Write(argv[2], ani) && Write(argv[3], col) ? 0 : 1;
}
