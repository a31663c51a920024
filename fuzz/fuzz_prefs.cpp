// Arbitrary bytes as a stored-preferences file: loading must never crash, and whatever the
// store ends up holding must come back unchanged through a save and a reload.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("brawler-fuzz-prefs-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

void Empty(const fs::path& dir) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (eng::SetLogSink([](eng::LogLevel, std::string_view) {}), true);
  (void)quiet;
  const fs::path file = Folder() / "prefs.json";
  Empty(Folder());
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary) << bytes;

  {
    eng::Prefs p(file);
    (void)p.GetInt("BGM", 1);
    (void)p.GetFloat("volume", 0.5f);
    (void)p.GetString("nickname");
    if (!p.setAside().empty() && !fs::exists(p.setAside())) __builtin_trap();  // set aside, never lost

    // The input doubles as a key and a value: any bytes must survive a save and a reload. The
    // prefix keeps it from ever being the size's own key.
    const std::string key = "k" + bytes;
    p.SetString(key, bytes);
    p.SetInt("size", static_cast<int>(size));
    if (!p.Save() || !p.Flush()) __builtin_trap();  // the write itself happens on the writer
    eng::Prefs q(file);
    if (!q.setAside().empty() || q.GetString(key) != bytes || q.GetInt("size", -1) != static_cast<int>(size))
      __builtin_trap();
  }
  Empty(Folder());
  return 0;
}
