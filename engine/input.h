#pragma once
// A per-frame snapshot of the keyboard, the pointer and a game controller.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/math.h"

namespace eng {

// Key numbers as the game's key tables store them (the classic engine numbering: letters are
// their lower-case ASCII codes, arrows 273..276). Translated to SDL keys in one table, input.cpp.
enum class KeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadEnter = 271,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  Insert = 277,
  Home = 278,
  End = 279,
  PageUp = 280,
  PageDown = 281,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
  RightAlt = 307,
  LeftAlt = 308,
  Mouse0 = 323,
  Mouse1 = 324,
  Mouse2 = 325,
  // Game controller buttons, so a pad can be bound in the same tables (names below).
  JoystickButton0 = 330, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
  JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
  JoystickButton10, JoystickButton11, JoystickButton12,
};

// The pad's buttons by where they sit on a standard controller (the face buttons by compass
// point: south is A on most pads, west X). The triggers count as buttons once pulled half way.
namespace pad {
inline constexpr KeyCode kSouth = KeyCode::JoystickButton0;
inline constexpr KeyCode kEast = KeyCode::JoystickButton1;
inline constexpr KeyCode kWest = KeyCode::JoystickButton2;
inline constexpr KeyCode kNorth = KeyCode::JoystickButton3;
inline constexpr KeyCode kBack = KeyCode::JoystickButton4;
inline constexpr KeyCode kGuide = KeyCode::JoystickButton5;
inline constexpr KeyCode kStart = KeyCode::JoystickButton6;
inline constexpr KeyCode kLeftStick = KeyCode::JoystickButton7;
inline constexpr KeyCode kRightStick = KeyCode::JoystickButton8;
inline constexpr KeyCode kLeftShoulder = KeyCode::JoystickButton9;
inline constexpr KeyCode kRightShoulder = KeyCode::JoystickButton10;
inline constexpr KeyCode kLeftTrigger = KeyCode::JoystickButton11;
inline constexpr KeyCode kRightTrigger = KeyCode::JoystickButton12;
}  // namespace pad

// The SDL keycode for a key number, 0 when it has none; and back (KeyCode::None when unknown).
int32_t ToSdlKey(KeyCode key);
KeyCode FromSdlKey(int32_t sdlKey);
// The key number of an SDL game-controller button (the d-pad gives the arrow keys) or trigger
// axis; KeyCode::None for one the game has no number for (the sticks are axes, not keys).
KeyCode FromSdlPadButton(int sdlButton);
KeyCode FromSdlPadTrigger(int sdlAxis);

class Input {
 public:
  // Queries of the current frame.
  bool GetKey(KeyCode k) const { return held_.count(k) != 0; }
  bool GetKeyDown(KeyCode k) const { return pressed_.count(k) != 0; }
  bool GetKeyUp(KeyCode k) const { return released_.count(k) != 0; }
  bool anyKeyDown() const { return !pressed_.empty(); }
  bool anyKey() const { return !held_.empty(); }

  Vec2 pointerPosition() const { return pointer_; }  // window pixels, origin top left
  bool GetMouseButton(int b) const { return GetKey(MouseKey(b)); }
  bool GetMouseButtonDown(int b) const { return GetKeyDown(MouseKey(b)); }
  bool GetMouseButtonUp(int b) const { return GetKeyUp(MouseKey(b)); }

  // Named axes in -1..1: "Horizontal" and "Vertical" from the arrow keys and the pad's stick
  // and d-pad, "Movement" as the pair (x, y).
  float GetAxis(const std::string& name) const;
  Vec2 movement() const;
  void SetVirtualAxis(const std::string& name, float value);  // the on-screen joystick feeds here

  // Event side, filled by the platform loop or by tests between frames.
  void KeyDownEvent(KeyCode k);
  void KeyUpEvent(KeyCode k);
  void PointerMoveEvent(Vec2 p) { pointer_ = p; }
  void PadAxisEvent(int axis, float value);     // 0 left x, 1 left y (down positive, as SDL)
  void PadTriggerEvent(KeyCode k, float pull);  // a trigger's key from its pull, 0..1
  void ReleaseAll();                            // focus lost: nothing stays held

  // Makes the events since the last call the current frame's snapshot.
  void NewFrame();

 private:
  static KeyCode MouseKey(int b) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b); }
  std::set<KeyCode> held_, pressed_, released_;
  std::set<KeyCode> downEvents_, upEvents_, heldNow_;
  Vec2 pointer_;
  std::array<float, 2> pad_{0, 0};
  std::map<std::string, float> virtual_;
};

}  // namespace eng
