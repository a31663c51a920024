/*
 * Waits a frame after being shown, then slides the banner 423 either side of the camera's x at
 * that moment and hides it 0.2 s after the slide's length.
 */
#include "fight/hud/lv_up_effect_pos.h"

#include "fight/stage/back_ground.h"

namespace fight {

void LvUpEffectPos::OnEnable() { StartRoutine(LvUpEffectPosRoutine()); }

eng::Routine LvUpEffectPos::LvUpEffectPosRoutine() {
  co_await eng::NextFrame();
  const BackGround* bg = BackGround::Instance();
  const float cx = bg ? bg->GetCameraX() : 0;
  if (PositionStart* p = m_pPos.get()) p->PositionBegin({cx - kHalfRun, kY, kZ}, {cx + kHalfRun, kY, kZ}, kSlideSeconds);
  co_await eng::WaitSeconds(kShownSeconds);
  gameObject()->SetActive(false);
}

}  // namespace fight
