#pragma once
// The sprite child of every fighter and enemy: draws the owner's current animation frame,
// remembers the drawn picture's size (the enemies' body boxes come from it) and tints it.
#include "engine/object.h"
#include "engine/render/sprite_renderer.h"

namespace fight {

class FrameAni;

class UserAni : public eng::Script {
 public:
  eng::Handle<eng::SpriteRenderer> m_pSpr;  // set by the template
  int m_iSprX = 0;  // width of the picture drawn last, world units, truncated
  int m_iSprY = 0;  // its height

  // The current frame of ani on m_pSpr, mirrored for facing 2, this object placed at the
  // frame's offsets. A frame without a picture leaves picture, placement and size as they were.
  void DrawUser(const FrameAni& ani, int facing);
  void SetColor(float r, float g, float b, float a);
  int GetWidth() const { return m_iSprX + 10; }
  int GetHeight() const { return m_iSprY; }
};

}  // namespace fight
