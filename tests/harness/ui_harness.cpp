/*
 * These helpers look up UI objects by name in the harness's world and act on them in two ways.
 * ClickButton calls the button directly and steps no frame, while PointerClick and TypeText queue
 * input that only stepped frames deliver.
 */
#include "harness/ui_harness.h"

#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_view.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace test {

// An interactable match ends the search; otherwise the first button found is returned, so null
// means no live object of that name has a button.
eng::Button* FindButton(Harness& h, const std::string& objectName) {
  eng::Button* first = nullptr;
  for (const auto& o : h.world().objects()) {
    if (o->name != objectName || o->IsDestroyed()) continue;
    eng::Button* b = o->GetScript<eng::Button>();
    if (!b) continue;
    if (b->IsInteractable()) return b;
    if (!first) first = b;
  }
  return first;
}

bool ClickButton(Harness& h, const std::string& objectName) {
  eng::Button* b = FindButton(h, objectName);
  return b && b->Click();
}

std::string LabelText(Harness& h, const std::string& objectName) {
  eng::GameObject* o = h.world().Find(objectName);
  if (!o) o = h.world().FindIncludingInactive(objectName);
  if (!o) return {};
  if (auto* t = o->GetScript<eng::Text>()) return t->text;
  if (auto* t = o->GetScriptInChildren<eng::Text>(true)) return t->text;
  return {};
}

eng::Vec2 CanvasToPixels(Harness& h, eng::Vec2 canvas) {
  int w = 1920, hh = 1080;
  if (auto* r = h.world().Service<eng::Renderer>()) {
    w = r->width();
    hh = r->height();
  }
  return eng::CanvasView::ForOutput(w, hh).ToPixels(canvas);
}

void PointerClick(Harness& h, eng::Vec2 canvas) {
  h.PointerAt(CanvasToPixels(h, canvas));
  h.Press(eng::KeyCode::Mouse0);
  // Press and release each get their own frame; without this step both events would land in the
  // same one.
  h.Step(1);
  h.Release(eng::KeyCode::Mouse0);
  h.Step(1);
}

void TypeText(Harness& h, const std::string& utf8) { eng::EventSystem::Ensure(h.world()).AddTypedText(utf8); }

}  // namespace test
