#include "core/fade/alpha_flag.h"

void AlphaFlag::OnEnable() {
  m_fAlpha = 0;
  Apply();
}

void AlphaFlag::Show() {
  if (m_fAlpha < 1) Begin(kFadingIn, 0, true);
}

void AlphaFlag::Hide() {
  if (m_fAlpha > 0) Begin(kFadingOut, 1, true);
}

void AlphaFlag2::OnEnable() {
  m_fAlpha = 0;
  Apply();
}

void AlphaFlag2::Show() { Begin(kFadingIn, 0, true); }

void AlphaFlag2::Hide() { Begin(kFadingOut, 1, true); }

