// The key table and the key queries of Global. Every query reads the engine's key snapshot of
// the current frame, plus the on-screen controls: the joystick counts only as a held direction,
// the hand button as a held key, and a foot or skill button tap is used up by the first query
// that sees it.
#include <cstddef>

#include "core/global.h"
#include "core/msg_box.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/notices.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/world.h"

namespace core {
namespace {

// Beyond this deflection the joystick counts as a held direction; inside it, as none.
constexpr float kJoystickDeadZone = 0.2f;

// Action order of the key table; slot a is the first key, slot a + 8 the second.
enum Action : std::size_t { kUp, kDown, kLeft, kRight, kHand, kFoot, kDefense, kSkill };

const eng::Input* CurrentInput() {
  eng::World* w = eng::World::Current();
  return w ? &w->input() : nullptr;
}

// Either key of the action went down this frame (pressed) or is held.
bool KeyOf(const std::array<eng::KeyCode, 16>& keys, Action a, bool pressed) {
  const eng::Input* in = CurrentInput();
  if (!in) return false;
  for (eng::KeyCode k : {keys[a], keys[a + 8]}) {
    if (k == eng::KeyCode::None) continue;  // an empty slot is no key, not "key 0"
    if (pressed ? in->GetKeyDown(k) : in->GetKey(k)) return true;
  }
  return false;
}

}  // namespace

void Global::Update() {
  eng::Input& in = world().input();
  // Problems found by the storage (a save that failed, progress that was reset) are told once.
  for (const std::string& key : eng::TakeNotices())
    if (MsgBox* m = MsgBox::Instance()) m->QueueNotice(GetLocalizedString("UITexts", key));
  // Escape, the phone's back key, asks before quitting (a second press answers "no"); in a
  // text field it only ends the typing.
  if (in.GetKeyDown(eng::KeyCode::Escape)) {
    auto* field = dynamic_cast<eng::InputField*>(eng::EventSystem::Ensure(world()).selected());
    if (!(field && field->isFocused()))
      if (MsgBox* m = MsgBox::Instance()) m->OnBackKey();
  }
  // The "Movement" pair: the on-screen joystick, the pad's stick and the arrow keys.
  eng::Vec2 m = in.movement();
  m_fJoystickLt = m.x;
  m_fJoystickUp = m.y;
}

void Global::InitKey() {
  using K = eng::KeyCode;
  m_pKey[kUp + 8] = K::UpArrow;
  m_pKey[kDown + 8] = K::DownArrow;
  m_pKey[kLeft + 8] = K::LeftArrow;
  m_pKey[kRight + 8] = K::RightArrow;
  m_pKey[kHand + 8] = K::Z;
  m_pKey[kFoot + 8] = K::X;
  // The second defense key stays empty.
  m_pKey[kSkill + 8] = K::C;
  // The first keys go to a game controller's face buttons (west punches, south jumps, east
  // guards, north fires the special). Its d-pad already drives the arrows and its stick the
  // movement axes, so the first direction keys stay empty.
  m_pKey[kHand] = K::JoystickButton2;
  m_pKey[kFoot] = K::JoystickButton0;
  m_pKey[kDefense] = K::JoystickButton1;
  m_pKey[kSkill] = K::JoystickButton3;
}

bool Global::CheckUpKey(bool pressed) {
  if (KeyOf(m_pKey, kUp, pressed)) return true;
  return !pressed && m_fJoystickUp >= kJoystickDeadZone;
}

bool Global::CheckDnKey(bool pressed) {
  if (KeyOf(m_pKey, kDown, pressed)) return true;
  return !pressed && m_fJoystickUp <= -kJoystickDeadZone;
}

bool Global::CheckLtKey(bool pressed) {
  if (KeyOf(m_pKey, kLeft, pressed)) return true;
  return !pressed && m_fJoystickLt <= -kJoystickDeadZone;
}

bool Global::CheckRtKey(bool pressed) {
  if (KeyOf(m_pKey, kRight, pressed)) return true;
  return !pressed && m_fJoystickLt >= kJoystickDeadZone;
}

bool Global::CheckHandKey(bool pressed) { return KeyOf(m_pKey, kHand, pressed) || m_bButtonA; }

bool Global::CheckFootKey(bool pressed) {
  bool on = KeyOf(m_pKey, kFoot, pressed) || m_bButtonB;
  if (on) m_bButtonB = false;
  return on;
}

bool Global::CheckDefenseKey(bool pressed) { return KeyOf(m_pKey, kDefense, pressed); }

bool Global::CheckSkillKey(bool pressed) {
  bool on = KeyOf(m_pKey, kSkill, pressed) || m_bButtonSkill;
  if (on) m_bButtonSkill = false;
  return on;
}

}  // namespace core
