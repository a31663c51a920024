// The game's entry point: command line, the world, the scenes, the platform loop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_app.h"

int main(int argc, char** argv) {
  app::Options opts;
  std::string error;
  if (!app::ParseOptions(argc, argv, opts, error)) {
    std::fprintf(stderr, "%s\n\n%s", error.c_str(), app::Usage().c_str());
    return 2;
  }
  if (opts.help) {
    std::printf("%s", app::Usage().c_str());
    return 0;
  }
  return app::Run(opts);
}
