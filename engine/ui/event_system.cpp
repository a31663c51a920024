/*
 * Turns a frame's raw input into calls on controls. Process maps the pointer to canvas units, then
 * handles press, drag, release, wheel and keys in that order, since each step relies on state left
 * by the one before. Raycast picks the element, and a walk up its parents picks the control.
 * Control callbacks can change selection or destroy objects, so handles are read again after them.
 */
#include "engine/ui/event_system.h"

#include <vector>

#include "engine/input.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_walk.h"
#include "engine/world.h"

namespace eng {
namespace {
// Canvas units the pointer must travel with the button held before a press becomes a drag.
constexpr float kDragThreshold = 12.0f;
}  // namespace

EventSystem& EventSystem::Ensure(World& world) {
  if (EventSystem* es = world.Service<EventSystem>()) return *es;
  auto es = std::make_shared<EventSystem>(world);
  world.SetService<EventSystem>(es);
  // The hook holds only a weak pointer, so it does not keep the system alive and does nothing once
  // the system is gone.
  std::weak_ptr<EventSystem> weak = es;
  world.AddFrameHook([weak] {
    if (auto p = weak.lock()) p->Process();
  });
  return *es;
}

UIElement* EventSystem::Raycast(Vec2 p) const {
  static thread_local std::vector<Canvas*> canvases;
  static thread_local std::vector<const UIElement*> clips;
  SceneRenderer::SortedCanvases(world_, canvases);
  clips.clear();
  UIElement* hit = nullptr;
  auto visit = [&](UIElement* e) {
    if (!e->raycastTarget || !e->ContainsCanvasPoint(p)) return;
    // A point outside a clipping element now on the stack cannot hit what is drawn inside it.
    for (const UIElement* c : clips)
      if (!c->ContainsCanvasPoint(p)) return;
    hit = e;  // later in draw order lies on top
  };
  auto enter = [&](UIElement* e) { clips.push_back(e); };
  auto leave = [&]() { clips.pop_back(); };
  for (Canvas* c : canvases) WalkUi(c->gameObject(), true, visit, enter, leave);
  return hit;
}

Selectable* EventSystem::ControlFor(UIElement* hit) {
  if (!hit) return nullptr;
  for (GameObject* o = hit->gameObject(); o; o = o->parent())
    for (const auto& s : o->scripts())
      if (auto* sel = dynamic_cast<Selectable*>(s.get()); sel && sel->enabled() && !sel->IsDestroyed()) return sel;
  return nullptr;
}

void EventSystem::SetSelected(Selectable* s) {
  Selectable* old = selected_.get();
  if (old == s) return;
  // The new selection is stored before the callbacks, so they already see it. If OnDeselect
  // selects something else, the check below skips the outdated OnSelect.
  selected_ = s;
  if (old) old->OnDeselect();
  if (s && selected_.get() == s) s->OnSelect();
}

void EventSystem::Process() {
  Input& in = world_.input();
  int w = fallbackW_, h = fallbackH_;
  if (Renderer* r = world_.Service<Renderer>()) {
    w = r->width();
    h = r->height();
  }
  pointer_ = CanvasView::ForOutput(w, h).ToCanvas(in.pointerPosition());

  auto nearest = [](UIElement* hit, bool (Selectable::*wants)() const) -> Selectable* {
    for (GameObject* o = hit ? hit->gameObject() : nullptr; o; o = o->parent())
      for (const auto& s : o->scripts())
        if (auto* sel = dynamic_cast<Selectable*>(s.get());
            sel && !sel->IsDestroyed() && sel->IsInteractable() && (sel->*wants)())
          return sel;
    return nullptr;
  };

  if (in.GetMouseButtonDown(0)) {
    if (Selectable* old = pressed_.get()) old->pressed_ = false;
    UIElement* hit = Raycast(pointer_);
    Selectable* target = ControlFor(hit);
    // ControlFor also returns a control that is not interactable, so such a control absorbs the
    // press instead of passing it to one further up.
    if (target && !target->IsInteractable()) target = nullptr;
    pressed_ = target;
    // The drag target is searched for separately from the pressed control: pressing a button
    // inside a scroll view presses the button but can drag the view.
    dragging_ = nearest(hit, &Selectable::WantsDrag);
    dragActive_ = false;
    pressPoint_ = lastDrag_ = pointer_;
    SetSelected(target);
    if (target && pressed_.get() == target) {
      target->pressed_ = true;
      target->OnPointerDown(pointer_);
    }
  }

  // The release frame counts too, so the last movement arrives before OnEndDrag.
  if (in.GetMouseButton(0) || in.GetMouseButtonUp(0)) {
    if (Selectable* d = dragging_.get()) {
      if (!dragActive_ && (pointer_ - pressPoint_).Length() > kDragThreshold) {
        dragActive_ = true;
        d->OnBeginDrag(pointer_);
        // The press becomes a drag: whatever was pressed will not be clicked.
        if (Selectable* p = pressed_.get(); p && p != d) {
          p->pressed_ = false;
          pressed_.reset();
          p->OnPointerUp(pointer_, false);
        }
      }
      if (dragActive_ && dragging_.get()) {
        // Movement is measured from the previous frame, not from the press. Pressed at x 0, then
        // at 10 and 15, the drag begins at 15 with a delta of 5.
        Vec2 delta = pointer_ - lastDrag_;
        if (delta.x != 0 || delta.y != 0) dragging_->OnDrag(delta);
      }
    }
    lastDrag_ = pointer_;
  }

  if (in.GetMouseButtonUp(0)) {
    if (Selectable* p = pressed_.get()) {
      p->pressed_ = false;
      pressed_.reset();
      // Hit-tested before OnPointerUp, whose handler may hide or move the control.
      bool inside = ControlFor(Raycast(pointer_)) == p;
      Handle<Selectable> keep(p);
      p->OnPointerUp(pointer_, inside);
      // A control that was itself dragged gets OnPointerUp but no click.
      if (inside && !dragActive_ && keep && p->IsInteractable()) p->OnPointerClick(pointer_);
    }
    if (dragActive_)
      if (Selectable* d = dragging_.get()) d->OnEndDrag();
    dragging_.reset();
    dragActive_ = false;
  }

  if (wheel_.x != 0 || wheel_.y != 0) {
    if (Selectable* s = nearest(Raycast(pointer_), &Selectable::WantsScroll)) s->OnScroll(wheel_);
    // Dropped even when no control took it, so old steps do not scroll something later.
    wheel_ = {};
  }

  Selectable* sel = selected_.get();
  if (sel && !sel->IsInteractable()) {
    SetSelected(nullptr);  // hidden or switched off: it no longer takes keys
    sel = nullptr;
  }
  if (sel) {
    bool used = sel->OnKeys(typed_, in);
    // OnKeys may have moved the selection; then the same key press must not submit the old
    // control.
    if (!used && selected_.get() == sel &&
        (in.GetKeyDown(KeyCode::Return) || in.GetKeyDown(KeyCode::KeypadEnter) || in.GetKeyDown(KeyCode::Space)))
      sel->OnSubmit();
  }
  typed_.clear();
}

}  // namespace eng
