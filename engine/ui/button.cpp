/*
 * Turns pointer and submit events into handler calls and keeps the graphic's look in step with the
 * button's state. The look is recomputed on press, release and every LateUpdate, but applied only
 * when the state changed.
 */
#include "engine/ui/button.h"

#include "engine/ui/image.h"
#include "engine/ui/ui_element.h"

namespace eng {

bool Button::Click() {
  if (!IsInteractable()) return false;
  // The handler may hide or destroy this button: nothing of it is touched afterwards.
  if (onClick) {
    // Runs a copy, since the handler may replace onClick or destroy its owner while executing.
    auto handler = onClick;
    handler(clickArgument);
  }
  return true;
}

void Button::OnPointerDown(Vec2) {
  ApplyLook(false);
  if (onPress && IsInteractable()) {
    auto handler = onPress;
    handler(clickArgument);
  }
}

void Button::OnPointerUp(Vec2, bool) {
  if (gameObject() && !IsDestroyed()) ApplyLook(false);
  // Unlike onPress, not gated on interactability, so a held control is let go even if disabled
  // meanwhile.
  if (onRelease) {
    auto handler = onRelease;
    handler(clickArgument);
  }
}
void Button::OnPointerClick(Vec2) { Click(); }
void Button::OnSubmit() { Click(); }
void Button::LateUpdate() { ApplyLook(false); }

void Button::OnDisable() {
  lookState_ = -1;  // looked at again when shown
}

void Button::ApplyLook(bool force) {
  // Disabled beats pressed, which beats selected; without a selectedSprite a selected button
  // counts as normal.
  int state = !IsInteractable() ? 2 : isPressed() ? 1 : (IsSelected() && !selectedSprite.empty()) ? 3 : 0;
  if (state == lookState_ && !force) return;
  int previous = lookState_;
  lookState_ = state;
  UIElement* g = graphic();
  if (!g) return;
  if (useColorStates) g->SetStateTint(state == 2 ? disabledColor : state == 1 ? pressedColor : normalColor);
  auto* img = dynamic_cast<Image*>(g);
  if (!img) return;
  const std::string& swap = state == 2   ? disabledSprite
                            : state == 1 ? pressedSprite
                            : state == 3 ? selectedSprite
                                         : normalSprite_;
  if (previous <= 0 && state != 0) normalSprite_ = img->spriteName();
  if (!swap.empty() && swap != img->spriteName()) img->SetSpriteName(swap);
}

}  // namespace eng
