#include "core/fade/fade_script.h"

#include "engine/log.h"
#include "engine/tween/tween_color.h"
#include "engine/world.h"

eng::Colored* FadeScript::Target() const { return eng::FindColored(*gameObject()); }

void FadeScript::SetTargetAlpha(float a) const {
  eng::Colored* c = Target();
  if (!c) {
    if (!warned_) eng::LogWarning("fade on '" + gameObject()->name + "' has nothing to colour");
    warned_ = true;
    return;
  }
  c->SetColor({1, 1, 1, a});
}

void FadeScript::Apply() const { SetTargetAlpha(m_fAlpha); }

void FadeScript::Begin(int flag, float alpha, bool applyNow) {
  m_iFlag = flag;
  m_fAlpha = alpha;
  startFrame_ = gameObject() ? world().time().frameCount : -1;
  if (applyNow) Apply();
}

void FadeScript::Update() {
  if (m_iFlag == kIdle) return;  // idle leaves the colour alone
  if (startFrame_ == world().time().frameCount) return;
  // A rate of 0 or less would never finish and leave every caller polling m_iFlag waiting;
  // it finishes the fade at once instead, as a tween of no duration does.
  const float rate = Rate();
  const float step = rate > 0 ? rate * world().time().deltaTime : 1.0f;
  if (m_iFlag == kFadingOut) {
    m_fAlpha -= step;
    if (m_fAlpha <= 0) {
      m_fAlpha = 0;
      m_iFlag = kIdle;
      Apply();
      if (DeactivateAfterFadeOut()) gameObject()->SetActive(false);
      return;
    }
  } else if (m_iFlag == kFadingIn) {
    m_fAlpha += step;
    if (m_fAlpha >= 1) {
      m_fAlpha = 1;
      m_iFlag = kIdle;
    }
  }
  Apply();
}

