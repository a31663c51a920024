/*
 * Builds labels, pictures and buttons as new objects under a parent, formats counts, and moves the
 * button selection by keys and pad. The builders set position, size and look, then hand back the
 * new script so the caller can adjust it further. The walk rests on one reachability test, a
 * raycast at a button's centre, which decides both where a step may land and when a lost selection
 * must be replaced. Each update repairs the selection first and only then reads presses and steps,
 * so input acts on the repaired selection.
 */
#include "core/ui_kit.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/ui/event_system.h"

namespace core {

eng::Text* AddLabel(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                    float fontSize, eng::Color color, const std::string& text, LabelOptions options) {
  eng::GameObject* o = w.CreateObject(name, parent);
  o->localPosition = at;
  auto* t = o->AddScript<eng::Text>();
  t->size = size;
  t->fontSize = fontSize;
  t->bold = options.bold;
  t->alignment = options.align;
  t->verticalAlignment = eng::VerticalAlign::Middle;
  t->wrap = options.wrap;
  t->raycastTarget = false;
  t->SetColor(color);
  t->SetText(text);
  return t;
}

eng::Image* AddImage(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                     const char* atlas, const char* sprite) {
  eng::GameObject* o = w.CreateObject(name, parent);
  o->localPosition = at;
  auto* img = o->AddScript<eng::Image>();
  // Both names are needed; with either one null no sprite is set.
  if (atlas && sprite) img->SetSprite(atlas, sprite);
  img->size = size;
  img->raycastTarget = false;
  return img;
}

eng::Button* AddKitButton(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at,
                          eng::Vec2 size, std::function<void(int)> onClick, int argument) {
  eng::GameObject* o = w.CreateObject(name, parent);
  o->localPosition = at;
  auto* img = o->AddScript<eng::Image>();
  img->SetSprite(kUiKitAtlas, "button_normal");
  img->size = size;
  auto* b = o->AddScript<eng::Button>();
  // The button shows its state by swapping the sprites named below, so colour states are switched
  // off.
  b->useColorStates = false;
  b->pressedSprite = "button_pressed";
  b->selectedSprite = "button_selected";
  b->disabledSprite = "button_disabled";
  if (onClick) b->SetOnClick(std::move(onClick), argument);
  return b;
}

eng::Button* AddCaptionButton(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at,
                              eng::Vec2 size, const std::string& caption, float fontSize,
                              std::function<void(int)> onClick, int argument) {
  eng::Button* b = AddKitButton(w, parent, name, at, size, std::move(onClick), argument);
  // The label ignores the pointer, so a raycast at the button's centre still finds the button
  // under its caption. A 200 by 80 button gets a 180 by 60 label raised by 6.
  AddLabel(w, b->gameObject(), name + "Label", {0, 6, 0}, {size.x - 20, size.y - 20}, fontSize, kInk, caption,
           {.bold = true});
  return b;
}

// The label is looked up by the button's present name, so renaming the button or its label after
// creation makes this return null.
eng::Text* CaptionOf(eng::Button* button) {
  if (!button) return nullptr;
  for (eng::GameObject* c : button->gameObject()->children())
    if (c->name == button->gameObject()->name + "Label")
      if (auto* t = c->GetScript<eng::Text>()) return t;
  return nullptr;
}

std::string FormatCount(long long value) {
  const bool negative = value < 0;
  // Unsigned, so the lowest value has a magnitude too.
  unsigned long long m = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(m);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before index 1
    // (6 left) and index 4 (3 left), giving 1,234,567. The i > 0 test keeps 100 from becoming
    // ",100".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

namespace {

eng::Vec2 Centre(const eng::Button* b) {
  const eng::UIElement* g = b->graphic();
  if (!g) {
    const eng::Vec3 p = b->gameObject()->position();
    return {p.x, p.y};
  }
  const eng::Rect r = g->CanvasRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// Only the centre is tested: a button covered at its edges still counts, while one covered at its
// centre does not.
bool Reachable(eng::World& w, eng::Button* b) {
  if (!b->IsInteractable()) return false;
  const eng::Vec2 c = Centre(b);
  if (std::fabs(c.x) > 960 || std::fabs(c.y) > 540) return false;  // a screen slid out of view
  eng::EventSystem& es = eng::EventSystem::Ensure(w);
  return eng::EventSystem::ControlFor(es.Raycast(c)) == b;
}

}  // namespace

std::vector<eng::Button*> ReachableButtons(eng::World& w) {
  std::vector<eng::Button*> out;
  for (eng::Button* b : w.FindScripts<eng::Button>())
    if (Reachable(w, b)) out.push_back(b);
  return out;
}

void KeyNavigator::Move(eng::Vec2 direction) {
  eng::World& w = world();
  std::vector<eng::Button*> buttons = ReachableButtons(w);
  if (buttons.empty()) return;
  eng::EventSystem& es = eng::EventSystem::Ensure(w);
  auto* current = dynamic_cast<eng::Button*>(es.selected());
  if (!current || std::find(buttons.begin(), buttons.end(), current) == buttons.end()) {
    // Nothing to move from: the first button in reading order.
    eng::Button* first = *std::min_element(buttons.begin(), buttons.end(), [](eng::Button* a, eng::Button* b) {
      const eng::Vec2 pa = Centre(a), pb = Centre(b);
      // Larger y is higher on the canvas. Centres within one unit of height count as one row,
      // taken left to right.
      if (std::fabs(pa.y - pb.y) > 1) return pa.y > pb.y;
      return pa.x < pb.x;
    });
    first->Select();
    return;
  }
  // The nearest button ahead; one far off to the side counts as further away than one
  // straight ahead, so Down from a button goes to the one under it.
  const eng::Vec2 from = Centre(current);
  eng::Button* best = nullptr;
  float bestScore = 0;
  for (eng::Button* b : buttons) {
    if (b == current) continue;
    const eng::Vec2 d = Centre(b) - from;
    const float ahead = d.x * direction.x + d.y * direction.y;
    // Buttons behind or level with the current one are no candidates, so Down never picks a
    // neighbour in the same row.
    if (ahead < 1) continue;
    const float aside = std::fabs(d.x * direction.y - d.y * direction.x);
    // For Down, a button at offset (0, -150) scores 150, while one at (100, -100) scores 100 + 2 *
    // 100 = 300 and loses although it is closer. On equal scores the earlier one in the list
    // stays.
    const float score = ahead + 2 * aside;
    if (!best || score < bestScore) best = b, bestScore = score;
  }
  if (best) best->Select();
}

void KeyNavigator::Update() {
  eng::World& w = world();
  eng::Input& in = w.input();
  eng::EventSystem& es = eng::EventSystem::Ensure(w);

  // Keep the history of selections; give the selection back when it went away.
  auto* current = dynamic_cast<eng::Button*>(es.selected());
  std::erase_if(m_pHistory, [](const eng::Handle<eng::Button>& h) { return !h; });
  if (current && (m_pHistory.empty() || m_pHistory.back().get() != current)) {
    // Removing the older entry first keeps each button in the list once: A, B and then A again
    // leaves B, A.
    std::erase_if(m_pHistory, [current](const eng::Handle<eng::Button>& h) { return h.get() == current; });
    m_pHistory.emplace_back(current);
    if (m_pHistory.size() > kHistory) m_pHistory.erase(m_pHistory.begin());
  }
  if (!current || !Reachable(w, current)) {
    // Newest first. When none can be reached the history stays as it is, so the next update tries
    // again.
    for (auto it = m_pHistory.rbegin(); it != m_pHistory.rend(); ++it)
      if (eng::Button* b = it->get(); b && b != current && Reachable(w, b)) {
        b->Select();
        break;
      }
  }

  // The pad's south button presses the selected button, as Return does.
  if (in.GetKeyDown(eng::KeyCode::JoystickButton0))
    if (auto* b = dynamic_cast<eng::Button*>(es.selected()); b && Reachable(w, b)) b->Click();

  using K = eng::KeyCode;
  struct Arrow {
    K key;
    eng::Vec2 direction;
  };
  constexpr Arrow kArrows[] = {{K::UpArrow, {0, 1}}, {K::DownArrow, {0, -1}}, {K::LeftArrow, {-1, 0}},
                               {K::RightArrow, {1, 0}}};
  bool arrowHeld = false;
  for (const Arrow& a : kArrows) {
    if (in.GetKeyDown(a.key)) Move(a.direction);
    // Any held arrow blanks the stick reading below, so one key press cannot also count as a stick
    // push.
    arrowHeld = arrowHeld || in.GetKey(a.key);
  }
  // The stick: one step per push; the stronger axis wins, so a slanted push still moves one way.
  const eng::Vec2 m = arrowHeld ? eng::Vec2{} : in.movement();
  const bool held = std::fabs(m.x) > 0.5f || std::fabs(m.y) > 0.5f;
  if (held && !m_bHeld) {
    if (std::fabs(m.x) >= std::fabs(m.y))
      Move({m.x > 0 ? 1.0f : -1.0f, 0});
    else
      Move({0, m.y > 0 ? 1.0f : -1.0f});
  }
  // Both axes must fall to 0.5 or less before the stick steps again; swinging it from right to up
  // without letting go gives no second step.
  m_bHeld = held;
}

}  // namespace core
