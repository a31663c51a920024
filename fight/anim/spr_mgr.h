#pragma once
// Draws a given animation's current frame on its sprite, placed on its own object.
#include "engine/object.h"
#include "engine/render/sprite_renderer.h"
#include "fight/anim/frame_ani.h"

namespace fight {

class SprMgr : public eng::Script {
 public:
  eng::Handle<eng::SpriteRenderer> m_pSpr;

  void DrawUser(const FrameAni& ani, int dir) {
    if (eng::SpriteRenderer* s = m_pSpr.get()) ani.Draw(0, 0, dir, *s, *gameObject());
  }
};

}  // namespace fight
