#include "engine/input.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {
namespace {

struct KeyPair {
  KeyCode key;
  int32_t sdl;
};

// The one table from the game's key numbers to SDL keys. Letters, digits and the ASCII
// control keys share their codes with SDL and are handled by range below.
constexpr KeyPair kTable[] = {
    {KeyCode::UpArrow, SDLK_UP},         {KeyCode::DownArrow, SDLK_DOWN},
    {KeyCode::RightArrow, SDLK_RIGHT},   {KeyCode::LeftArrow, SDLK_LEFT},
    {KeyCode::Insert, SDLK_INSERT},      {KeyCode::Home, SDLK_HOME},
    {KeyCode::End, SDLK_END},            {KeyCode::PageUp, SDLK_PAGEUP},
    {KeyCode::PageDown, SDLK_PAGEDOWN},  {KeyCode::KeypadEnter, SDLK_KP_ENTER},
    {KeyCode::Keypad0, SDLK_KP_0},       {KeyCode::Keypad1, SDLK_KP_1},
    {KeyCode::Keypad2, SDLK_KP_2},       {KeyCode::Keypad3, SDLK_KP_3},
    {KeyCode::Keypad4, SDLK_KP_4},       {KeyCode::Keypad5, SDLK_KP_5},
    {KeyCode::Keypad6, SDLK_KP_6},       {KeyCode::Keypad7, SDLK_KP_7},
    {KeyCode::Keypad8, SDLK_KP_8},       {KeyCode::Keypad9, SDLK_KP_9},
    {KeyCode::F1, SDLK_F1},              {KeyCode::F2, SDLK_F2},
    {KeyCode::F3, SDLK_F3},              {KeyCode::F4, SDLK_F4},
    {KeyCode::F5, SDLK_F5},              {KeyCode::F6, SDLK_F6},
    {KeyCode::F7, SDLK_F7},              {KeyCode::F8, SDLK_F8},
    {KeyCode::F9, SDLK_F9},              {KeyCode::F10, SDLK_F10},
    {KeyCode::F11, SDLK_F11},            {KeyCode::F12, SDLK_F12},
    {KeyCode::RightShift, SDLK_RSHIFT},  {KeyCode::LeftShift, SDLK_LSHIFT},
    {KeyCode::RightControl, SDLK_RCTRL}, {KeyCode::LeftControl, SDLK_LCTRL},
    {KeyCode::RightAlt, SDLK_RALT},      {KeyCode::LeftAlt, SDLK_LALT},
};

// The one table from a game controller's buttons and triggers to the game's key numbers.
struct PadPair {
  bool trigger;  // sdl is an axis, not a button
  int sdl;
  KeyCode key;
};
constexpr PadPair kPadTable[] = {
    {false, SDL_CONTROLLER_BUTTON_A, pad::kSouth},
    {false, SDL_CONTROLLER_BUTTON_B, pad::kEast},
    {false, SDL_CONTROLLER_BUTTON_X, pad::kWest},
    {false, SDL_CONTROLLER_BUTTON_Y, pad::kNorth},
    {false, SDL_CONTROLLER_BUTTON_BACK, pad::kBack},
    {false, SDL_CONTROLLER_BUTTON_GUIDE, pad::kGuide},
    {false, SDL_CONTROLLER_BUTTON_START, pad::kStart},
    {false, SDL_CONTROLLER_BUTTON_LEFTSTICK, pad::kLeftStick},
    {false, SDL_CONTROLLER_BUTTON_RIGHTSTICK, pad::kRightStick},
    {false, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, pad::kLeftShoulder},
    {false, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, pad::kRightShoulder},
    {false, SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::UpArrow},
    {false, SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::DownArrow},
    {false, SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow},
    {false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::RightArrow},
    {true, SDL_CONTROLLER_AXIS_TRIGGERLEFT, pad::kLeftTrigger},
    {true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, pad::kRightTrigger},
};

KeyCode FromPad(bool trigger, int sdl) {
  for (const auto& p : kPadTable)
    if (p.trigger == trigger && p.sdl == sdl) return p.key;
  return KeyCode::None;
}

bool IsAsciiKey(int v) {
  return v == 8 || v == 9 || v == 13 || v == 27 || v == 32 || v == 127 || (v >= 48 && v <= 57) ||
         (v >= 97 && v <= 122);
}

}  // namespace

int32_t ToSdlKey(KeyCode key) {
  int v = static_cast<int>(key);
  if (IsAsciiKey(v)) return v;
  for (const auto& p : kTable)
    if (p.key == key) return p.sdl;
  return 0;
}

KeyCode FromSdlKey(int32_t sdl) {
  if (IsAsciiKey(sdl)) return static_cast<KeyCode>(sdl);
  for (const auto& p : kTable)
    if (p.sdl == sdl) return p.key;
  return KeyCode::None;
}

KeyCode FromSdlPadButton(int sdlButton) { return FromPad(false, sdlButton); }
KeyCode FromSdlPadTrigger(int sdlAxis) { return FromPad(true, sdlAxis); }

void Input::KeyDownEvent(KeyCode k) {
  if (k == KeyCode::None) return;
  if (!heldNow_.count(k)) downEvents_.insert(k);
  heldNow_.insert(k);
}

void Input::KeyUpEvent(KeyCode k) {
  if (heldNow_.erase(k)) upEvents_.insert(k);
}

void Input::ReleaseAll() {
  for (KeyCode k : heldNow_) upEvents_.insert(k);
  heldNow_.clear();
  pad_ = {0, 0};
}

void Input::PadAxisEvent(int axis, float value) {
  if (axis < 0 || axis > 1) return;
  // A small dead zone so a resting stick does not walk the fighter.
  pad_[axis] = std::fabs(value) < 0.25f ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

void Input::PadTriggerEvent(KeyCode k, float pull) {
  // Pressed half way, let go a little below that: a finger resting near the point does not
  // press it again and again.
  if (pull >= 0.5f)
    KeyDownEvent(k);
  else if (pull < 0.3f)
    KeyUpEvent(k);
}

void Input::NewFrame() {
  // A key pressed and released between two frames still counts as pressed for one frame.
  pressed_ = std::move(downEvents_);
  released_ = std::move(upEvents_);
  downEvents_.clear();
  upEvents_.clear();
  held_ = heldNow_;
  for (KeyCode k : pressed_) {
    if (!heldNow_.count(k)) held_.insert(k);
  }
}

void Input::SetVirtualAxis(const std::string& name, float value) { virtual_[name] = std::clamp(value, -1.0f, 1.0f); }

float Input::GetAxis(const std::string& name) const {
  float v = 0;
  if (name == "Horizontal") {
    v = (GetKey(KeyCode::RightArrow) ? 1.0f : 0.0f) - (GetKey(KeyCode::LeftArrow) ? 1.0f : 0.0f);
    if (v == 0) v = pad_[0];
  } else if (name == "Vertical") {
    v = (GetKey(KeyCode::UpArrow) ? 1.0f : 0.0f) - (GetKey(KeyCode::DownArrow) ? 1.0f : 0.0f);
    if (v == 0) v = -pad_[1];
  }
  if (auto it = virtual_.find(name); it != virtual_.end() && it->second != 0) v = it->second;
  return std::clamp(v, -1.0f, 1.0f);
}

Vec2 Input::movement() const { return {GetAxis("Horizontal"), GetAxis("Vertical")}; }

}  // namespace eng
