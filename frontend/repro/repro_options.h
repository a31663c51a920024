#pragma once
// The command-line seams for tests and bug reports: open a fight directly with a chosen
// fighter, skin and random seed, replay keys, and write a report when the run ends.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/repro/replay.h"

namespace eng {
class World;
}

namespace frontend {

struct ReproOptions {
  int fighter = -1;  // -1: as stored
  int skin = -2;     // -2: as stored; -1: none
  bool hasSeed = false;
  uint64_t seed = 0;
  std::string replay;  // file of key events
  std::string report;  // where the report goes when the run ends
  bool autoplay = false;  // the scripted player plays the fight
  bool giveUp = false;    // ... and answers the continue popup with GIVE UP
};

// Takes the option at argv[i] when it is one of these (i then points at its last word).
// 1: taken; 0: not one of these; -1: malformed (the reason in error).
int ParseReproOption(int argc, char** argv, int& i, ReproOptions& o, std::string& error);
// The lines of the usage text for these options.
std::string ReproUsage();

// Before the first scene opens: the seed, the fighter and skin and, when the first scene is a
// fight, the mode, continues and difficulty as the title sets them; then the replay. False
// (the reason in error) when the replay file is refused.
bool PrepareRun(eng::World& world, const ReproOptions& o, const std::string& firstScene, std::string& error);

}  // namespace frontend
