#pragma once
#include <string>
#include <string_view>

#include "frontend/repro/repro_options.h"

namespace eng {
class World;
}

namespace app {

struct Options {
  std::string dataDir;      // empty: the default data folder
  std::string scene;        // empty: the boot scene
  std::string screenshot;   // with --headless: where to write the last frame
  bool fullscreen = false;
  bool headless = false;
  int frames = 0;           // 0: until the window closes
  bool help = false;
  frontend::ReproOptions repro;  // --fighter, --skin, --seed, --replay, --report
};

bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
std::string Usage();
int Run(const Options& opts);

void RegisterScenes(eng::World& world);

}  // namespace app
