#pragma once
// A scroll view: its graphic is the viewport (children clipped to it), `content` the object
// moved inside it. The content offset is clamped so the content never leaves a gap when it is
// larger than the viewport; it scrolls by the mouse wheel and by dragging.
#include "engine/object.h"
#include "engine/ui/selectable.h"

namespace eng {

class ScrollView : public Selectable {
 public:
  Handle<GameObject> content;  // its UIElement gives the content size
  bool horizontal = false, vertical = true;
  float scrollSensitivity = 60;  // canvas units per wheel step

  // How far the content has moved from its resting place: x to the left, y upwards; both
  // within 0..maxOffset().
  Vec2 contentOffset() const { return offset_; }
  void SetContentOffset(Vec2 offset);
  Vec2 maxOffset() const;
  // 1 at the top (start), 0 at the bottom (end); 1 when there is nothing to scroll.
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);

  void Awake() override;
  bool WantsDrag() const override { return true; }
  void OnDrag(Vec2 canvasDelta) override;
  bool WantsScroll() const override { return true; }
  void OnScroll(Vec2 wheel) override;
  void LateUpdate() override;  // re-clamps when the content changes size

 private:
  void Apply();
  Vec3 rest_;
  bool restKnown_ = false;
  Vec2 offset_;
};

}  // namespace eng
