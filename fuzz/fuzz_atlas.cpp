// The atlas index reader on arbitrary bytes, against pictures of a few sizes: whatever it keeps
// must lie inside the picture with a border inside the sprite, and names must be unique.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/render/sprite_atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    eng::SetLogSink([](eng::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  std::string_view json(reinterpret_cast<const char*>(data), size);
  for (auto [w, h] : {std::pair{64, 32}, std::pair{0, 0}, std::pair{2147483647, 1}}) {
    auto index = eng::SpriteAtlas::ParseIndex(json, w, h, "fuzz");
    if (!index) continue;
    if (!(index->pixelsPerUnit > 0)) __builtin_trap();
    std::set<std::string, std::less<>> names;
    for (const eng::SpriteDef& d : index->sprites) {
      if (d.name.empty() || !names.insert(d.name).second) __builtin_trap();
      if (d.w <= 0 || d.h <= 0 || d.x < 0 || d.y < 0 || d.x > w - d.w || d.y > h - d.h) __builtin_trap();
      if (d.border[0] < 0 || d.border[1] < 0 || d.border[2] < 0 || d.border[3] < 0 ||
          d.border[0] + d.border[2] > d.w || d.border[1] + d.border[3] > d.h)
        __builtin_trap();
    }
  }
  return 0;
}
