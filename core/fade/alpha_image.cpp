#include "core/fade/alpha_image.h"

void AlphaImage::OnEnable() {
  Begin(kFadingIn, 0, true);
}

void AlphaImage::InitShow() { Begin(kFadingIn, 0, false); }

void AlphaImage::InitHide() { Begin(kFadingOut, 1, false); }

void AlphaImage::KangheShow() {
  m_iFlag = kIdle;
  SetTargetAlpha(1);
}

void AlphaImage::KangheHide() {
  m_iFlag = kIdle;
  SetTargetAlpha(0);
}

