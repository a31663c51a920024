#pragma once
// Key replays for tests and bug reports: a text file of lines "<frame> down|up <key>", each
// applied at the start of that frame (frames count from 1, the run's first frame). Keys go by
// the names of the controls table: Left, Right, Up, Down, Z, X, C, Return, Escape. Blank lines
// and lines starting with '#' are skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace eng {
class World;
}

namespace frontend {

struct ReplayEvent {
  int64_t frame = 0;
  bool down = false;
  eng::KeyCode key = eng::KeyCode::None;
};

// The key a replay name stands for; None when the name is not one of the replay keys.
eng::KeyCode ReplayKey(std::string_view name);

// False with "source:line: reason" in error at the first malformed line; nothing is kept then.
bool ParseReplay(std::string_view text, const std::string& source, std::vector<ReplayEvent>& out,
                 std::string& error);
// The same from a file; a missing file or one that is not a plain file is refused.
bool LoadReplay(const std::string& path, std::vector<ReplayEvent>& out, std::string& error);

// Feeds the events into the world's input, each before the frame it names.
void InstallReplay(eng::World& world, std::vector<ReplayEvent> events);

}  // namespace frontend
