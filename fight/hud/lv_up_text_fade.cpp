/*
 * Steps the alpha by 0.03 a frame, so the fades follow the frame rate while the hold between them
 * follows seconds.
 */
#include "fight/hud/lv_up_text_fade.h"

namespace fight {

void LvUpTextFade::OnEnable() { StartRoutine(LvUpTextFadeRoutine()); }

void LvUpTextFade::SetAlpha(float a) {
  if (eng::Text* t = m_pText.get()) {
    eng::Color c = t->color();
    c.a = a;
    t->SetColor(c);
  }
}

eng::Routine LvUpTextFade::LvUpTextFadeRoutine() {
  float a = 0;
  SetAlpha(0);
  co_await eng::NextFrame();
  for (;;) {
    SetAlpha(a);
    a += kStep;
    // After 34 steps a is about 1.02; the loop leaves before showing it, and the exact 1 is set
    // below.
    if (a >= 1) break;
    co_await eng::NextFrame();
  }
  a = 1;
  SetAlpha(1);
  co_await eng::WaitSeconds(kHoldSeconds);
  co_await eng::NextFrame();
  for (;;) {
    SetAlpha(a);
    a -= kStep;
    if (a <= 0) break;
    co_await eng::NextFrame();
  }
  SetAlpha(0);
  // LevelUpRoutine waits for this object to go inactive before it shows a popup.
  gameObject()->SetActive(false);
}

}  // namespace fight
