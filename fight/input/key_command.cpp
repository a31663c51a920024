#include "fight/input/key_command.h"

#include "core/global.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/world.h"

namespace fight {

KeyCommand* KeyCommand::Instance() { return eng::FoundOrCreated<KeyCommand>("KeyCommand"); }

void KeyCommand::InitCommand() {
  CommandStream.fill(0);
  KeyCount = 0;
  KeyTime = 0;
  KeyTime2 = 0;
}

void KeyCommand::Append(int code) {
  // Past the end the press is counted but not kept; the next capture wraps the position.
  if (KeyCount >= 0 && KeyCount < kLength) CommandStream[KeyCount] = code;
  ++KeyCount;
}

void KeyCommand::InputCommand() {
  ++KeyTime;
  if (KeyCount >= kLength) KeyCount = 0;  // the old codes stay; only the write position wraps

  core::Global* g = core::Global::Instance();
  if (!g) return;
  struct Dir {
    bool (core::Global::*held)(bool);
    bool* flag;
    int code;
  };
  const Dir dirs[] = {
      {&core::Global::CheckRtKey, &m_bRtHeld, kRight},
      {&core::Global::CheckLtKey, &m_bLtHeld, kLeft},
      {&core::Global::CheckDnKey, &m_bDnHeld, kDown},
      {&core::Global::CheckUpKey, &m_bUpHeld, kUp},
  };
  bool newPress = false;
  for (const Dir& d : dirs) {
    // The held form, so a joystick deflection counts as a press when it starts.
    if (!(g->*d.held)(false)) {
      *d.flag = false;
    } else if (!*d.flag) {
      Append(d.code);
      *d.flag = true;
      newPress = true;
    }
  }
  if (newPress) KeyTime2 = KeyTime;
  if (KeyTime2 != 0 && KeyTime - KeyTime2 > kQuietFrames) InitCommand();
}

int KeyCommand::CodeAt(int pos) const { return pos >= 0 && pos < kLength ? CommandStream[pos] : 0; }

int KeyCommand::CommandCheck() const {
  if (KeyCount < 2) return 0;
  const int a = CodeAt(KeyCount - 1), b = CodeAt(KeyCount - 2), c = CodeAt(KeyCount - 3),
            d = CodeAt(KeyCount - 4);
  // Oldest first; the first row that matches wins.
  struct Row {
    int result;
    int codes[4];
    int n;
  };
  static constexpr Row kRows[] = {
      {9, {kDown, kLeft, kDown, kRight}, 4}, {8, {kDown, kRight, kDown, kLeft}, 4},
      {6, {kRight, kDown, kRight}, 3},       {5, {kLeft, kDown, kLeft}, 3},
      {4, {kDown, kRight}, 2},               {3, {kDown, kLeft}, 2},
      {1, {kLeft, kLeft}, 2},                {2, {kRight, kRight}, 2},
      {10, {kDown, kUp}, 2},                 {7, {kDown, kDown}, 2},
  };
  const int latest[4] = {d, c, b, a};  // oldest first
  for (const Row& r : kRows) {
    bool match = true;
    for (int i = 0; i < r.n && match; ++i) match = r.codes[i] == latest[4 - r.n + i];
    if (match) return r.result;
  }
  return 0;
}

}  // namespace fight
