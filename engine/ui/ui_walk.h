#pragma once
// Walks a canvas' tree in draw order: parents before children, siblings in order, elements of
// one object in the order they were added. Inactive objects and disabled elements are skipped;
// a nested canvas is left to its own turn.
#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_element.h"

namespace eng {

// visit(UIElement*) for each element; enterClip(UIElement*) / leaveClip() around the children
// of an object whose first clipping element is that one.
template <class Visit, class EnterClip, class LeaveClip>
void WalkUi(GameObject* o, bool isRoot, Visit& visit, EnterClip& enterClip, LeaveClip& leaveClip) {
  if (!o->activeSelf() || o->IsDestroyed()) return;
  if (!isRoot && o->GetScript<Canvas>()) return;
  UIElement* clipper = nullptr;
  for (const auto& s : o->scripts()) {
    auto* e = dynamic_cast<UIElement*>(s.get());
    if (!e || !e->enabled() || e->IsDestroyed()) continue;
    visit(e);
    if (e->clipChildren && !clipper) clipper = e;
  }
  if (o->children().empty()) return;
  if (clipper) enterClip(clipper);
  for (GameObject* c : o->children()) WalkUi(c, false, visit, enterClip, leaveClip);
  if (clipper) leaveClip();
}

}  // namespace eng
