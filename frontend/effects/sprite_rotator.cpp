#include "frontend/effects/sprite_rotator.h"

#include <cmath>

#include "engine/world.h"

void SpriteRotator::Update() {
  float r = gameObject()->localRotation + m_rotationSpeed.z * world().time().deltaTime;
  // Kept within one turn so a long spin does not lose precision.
  r = std::fmod(r, 360.0f);
  if (r < 0) r += 360.0f;
  gameObject()->localRotation = r;
}
