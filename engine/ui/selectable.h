#pragma once
// Base of the UI controls that take pointer and keyboard input (buttons, input fields, scroll
// views). A control's hit area is its target graphic: the first UIElement on its object unless
// set. The event system (event_system.h) sends it the events below; pointer hits go to the
// topmost raycast target, then to the nearest control on it or above it.
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace eng {

class UIElement;
class Input;

class Selectable : public Script {
 public:
  bool interactable = true;
  Handle<UIElement> targetGraphic;  // empty: the first UIElement on the same object

  UIElement* graphic() const;
  // Shown (object active, control enabled) and interactable: it can be pressed now.
  bool IsInteractable() const;
  bool IsShown() const;
  bool IsSelected() const;
  void Select();  // gives it the keyboard selection

  // ---- events, from the event system
  virtual void OnPointerDown(Vec2 /*canvas*/) {}
  // The pointer was released; inside: over this control's graphic.
  virtual void OnPointerUp(Vec2 /*canvas*/, bool /*inside*/) {}
  virtual void OnPointerClick(Vec2 /*canvas*/) {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  virtual void OnSubmit() {}  // Return, keypad Enter or Space while selected
  virtual bool WantsDrag() const { return false; }
  virtual void OnBeginDrag(Vec2 /*canvas*/) {}
  virtual void OnDrag(Vec2 /*canvasDelta*/) {}
  virtual void OnEndDrag() {}
  virtual bool WantsScroll() const { return false; }
  virtual void OnScroll(Vec2 /*wheel*/) {}
  // While selected: the frame's typed text and keys. True when the control used the keys, so
  // Return/Space are not also a submit.
  virtual bool OnKeys(const std::string& /*typed*/, const Input& /*input*/) { return false; }
  // Pressed and not yet released.
  bool isPressed() const { return pressed_; }

 private:
  friend class EventSystem;
  bool pressed_ = false;
};

}  // namespace eng
