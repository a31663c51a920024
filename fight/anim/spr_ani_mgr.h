#pragma once
// Animates a world sprite through the sprites named prefix + frame number.
#include "engine/render/sprite_renderer.h"
#include "fight/anim/slot_animator.h"

namespace fight {

class SprAniMgr : public SlotAnimator {
 public:
  eng::Handle<eng::SpriteRenderer> m_pSpr;

 protected:
  void DrawSlot() override {
    if (eng::SpriteRenderer* s = m_pSpr.get()) m_pAni.DrawSlot(0, *s);
  }
};

}  // namespace fight
