#pragma once
// Routes the pointer and the keyboard to the UI once a frame, after the frame callbacks:
// the pointer (output pixels, through the canvas view) goes to the topmost raycast target and
// the control on it or above it; Return/Space and typed text go to the selected control.
// One per world, made by the first Canvas (or by Ensure).
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/object.h"

namespace eng {

class World;
class UIElement;
class Selectable;
class Canvas;

class EventSystem {
 public:
  explicit EventSystem(World& world) : world_(world) {}
  static EventSystem& Ensure(World& world);

  // The platform feeds these between frames (SDL text input and wheel events).
  void AddTypedText(std::string_view utf8) { typed_.append(utf8); }
  void AddWheel(Vec2 steps) { wheel_ = wheel_ + steps; }

  void Process();  // once a frame

  // The topmost shown raycast target under a canvas point, or null.
  UIElement* Raycast(Vec2 canvas) const;
  // The control that takes a hit on this element: the nearest on its object or above it.
  static Selectable* ControlFor(UIElement* hit);

  Selectable* selected() const { return selected_.get(); }
  void SetSelected(Selectable* s);
  Vec2 pointerCanvas() const { return pointer_; }
  // Window size used to map the pointer when the world has no renderer.
  void SetFallbackOutput(int w, int h) { fallbackW_ = w, fallbackH_ = h; }

 private:
  World& world_;
  std::string typed_;
  Vec2 wheel_;
  Vec2 pointer_;
  Handle<Selectable> selected_, pressed_, dragging_;
  Vec2 pressPoint_, lastDrag_;
  bool dragActive_ = false;
  int fallbackW_ = 1920, fallbackH_ = 1080;
};

}  // namespace eng
