#include "fight/anim/user_ani.h"

#include "fight/anim/frame_ani.h"

namespace fight {

void UserAni::DrawUser(const FrameAni& ani, int facing) {
  eng::SpriteRenderer* spr = m_pSpr.get();
  if (!spr) return;
  if (!ani.Draw(0, 0, facing, *spr, *gameObject())) return;
  // The picture's own bounds, before the object's scale, as the body boxes expect.
  const eng::Rect bounds = spr->localBounds();
  m_iSprX = static_cast<int>(bounds.w);
  m_iSprY = static_cast<int>(bounds.h);
}

void UserAni::SetColor(float r, float g, float b, float a) {
  if (eng::SpriteRenderer* spr = m_pSpr.get()) spr->SetColor(eng::Color{r, g, b, a});
}

}  // namespace fight
