/*
 * Scrolls by moving the content object away from its remembered resting position. Drag, wheel and
 * normalized position all go through SetContentOffset, which clamps the offset and applies it.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/ui/ui_element.h"

namespace eng {

void ScrollView::Awake() {
  if (UIElement* g = graphic()) g->clipChildren = true;
}

Vec2 ScrollView::maxOffset() const {
  UIElement* view = graphic();
  GameObject* c = content.get();
  UIElement* body = c ? c->GetScript<UIElement>() : nullptr;
  if (!view || !body) return {};
  // A switched-off axis has no range, so clamping holds its offset at 0.
  return {horizontal ? std::max(0.0f, body->size.x - view->size.x) : 0.0f,
          vertical ? std::max(0.0f, body->size.y - view->size.y) : 0.0f};
}

void ScrollView::SetContentOffset(Vec2 o) {
  Vec2 m = maxOffset();
  offset_ = {std::clamp(o.x, 0.0f, m.x), std::clamp(o.y, 0.0f, m.y)};
  Apply();
}

void ScrollView::Apply() {
  GameObject* c = content.get();
  if (!c) return;
  // The resting position is taken once, before the first move; reading it again later would add
  // the offset twice.
  if (!restKnown_) {
    rest_ = c->localPosition;
    restKnown_ = true;
  }
  c->localPosition = {rest_.x - offset_.x, rest_.y + offset_.y, rest_.z};
}

float ScrollView::verticalNormalizedPosition() const {
  float m = maxOffset().y;
  // With a range of 600, an offset of 150 gives 0.75.
  return m <= 0 ? 1.0f : 1.0f - offset_.y / m;
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
  float m = maxOffset().y;
  SetContentOffset({offset_.x, (1.0f - Clamp01(v)) * m});
}

// The signs make the content follow the pointer.
void ScrollView::OnDrag(Vec2 d) { SetContentOffset({offset_.x - d.x, offset_.y + d.y}); }

void ScrollView::OnScroll(Vec2 wheel) {
  SetContentOffset({offset_.x - wheel.x * scrollSensitivity, offset_.y - wheel.y * scrollSensitivity});
}

void ScrollView::LateUpdate() {
  Vec2 m = maxOffset();
  if (offset_.x > m.x || offset_.y > m.y) SetContentOffset(offset_);
}

}  // namespace eng
