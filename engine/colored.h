#pragma once
// Anything with a tint colour: sprites, UI images, UI text. Colour tweens and fades drive it.
#include "engine/math.h"

namespace eng {

class Colored {
 public:
  virtual ~Colored() = default;
  virtual Color color() const = 0;
  virtual void SetColor(Color c) = 0;
};

}  // namespace eng
