#pragma once
// Spins its object at a constant speed on scaled frame time (a time scale of 0 holds it).
// Objects here turn only about the axis out of the screen, so of the three speeds only z
// turns the object; x and y are kept for the scenes that set them.
#include "engine/math.h"
#include "engine/object.h"

class SpriteRotator : public eng::Script {
 public:
  eng::Vec3 m_rotationSpeed;  // degrees per second about x, y, z

  void Update() override;
};
