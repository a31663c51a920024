#pragma once
// Animates a UI image through the atlas's sprites named prefix + frame number. A start wait of
// -1 is a random wait, and with m_bAniLoop a one-shot replays after each new random wait.
#include <memory>

#include "engine/render/sprite_atlas.h"
#include "engine/ui/image.h"
#include "fight/anim/slot_animator.h"

namespace fight {

class ImgAniMgr : public SlotAnimator {
 public:
  std::shared_ptr<const eng::SpriteAtlas> m_pAtlas;
  eng::Handle<eng::Image> m_pSpr;
  float m_fStartDelayTime2 = 0;
  bool m_bAniLoop = false;

 protected:
  void DrawSlot() override;
  float StartWait() const override;
  void OnEnabled() override;
  void OnPlayedOnce() override;
};

}  // namespace fight
