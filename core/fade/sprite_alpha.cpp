#include "core/fade/sprite_alpha.h"

void SpriteFade::OnEnable() {
  m_iFlag = kIdle;
  if (m_bShow) {
    m_fAlpha = 1;
    Apply();
  } else {
    m_fAlpha = 0;
    Apply();
    Show();
  }
}

void SpriteFade::Show() {
  if (m_fAlpha < 1) Begin(kFadingIn, 0, true);
}

void SpriteFade::Hide() {
  if (m_fAlpha > 0) Begin(kFadingOut, 1, true);
}

