#pragma once
// Tints whatever coloured thing the object carries (a sprite, a UI image or label).
#include "engine/colored.h"
#include "engine/math.h"
#include "engine/tween/tween.h"

namespace eng {

// The first script on the object that has a colour, or null.
Colored* FindColored(const GameObject& obj);

class TweenColor : public Tween {
 public:
  Color from = Color::White(), to = Color::White();
  // Set to tint another coloured script than the object's first one (a weak reference).
  Handle<Script> target;

 protected:
  void Sample(float t) override;

 private:
  bool warned_ = false;
};

}  // namespace eng
