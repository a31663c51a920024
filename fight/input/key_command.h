#pragma once
// The recent direction presses of the fight, as numeric-keypad codes (6 right, 4 left, 2 down,
// 8 up), and the motion pattern their latest codes make: a double tap runs, the rest are skill
// commands. Captured once a frame of live play; forgotten after half a second without a press.
#include <array>

#include "engine/object.h"

namespace fight {

class KeyCommand : public eng::Script {
 public:
  static constexpr int kLength = 30;      // codes kept
  static constexpr int kQuietFrames = 30;  // frames without a new press before the buffer clears

  static constexpr int kRight = 6, kLeft = 4, kDown = 2, kUp = 8;

  // The remembered one; else one in the scene; else a new object "KeyCommand". Null only
  // when there is no world.
  static KeyCommand* Instance();

  std::array<int, kLength> CommandStream{};
  int KeyCount = 0;  // codes taken since the last wrap or clear: the next write position
  int KeyTime = 0;   // captures counted
  int KeyTime2 = 0;  // KeyTime at the last new press; 0: none since the last clear
  bool m_bRtHeld = false, m_bLtHeld = false, m_bDnHeld = false, m_bUpHeld = false;

  void InitCommand();
  void InputCommand();  // once a frame of live play
  // 0 .. 10: 1 left-left, 2 right-right, 3 down-left, 4 down-right, 5 left-down-left,
  // 6 right-down-right, 7 down-down, 8 down-right-down-left, 9 down-left-down-right,
  // 10 down-up; 0 none.
  int CommandCheck() const;

 private:
  void Append(int code);
  int CodeAt(int pos) const;  // 0 outside the buffer
};

}  // namespace fight
