/*
 * Draws the current alpha first and then moves it by 2 per unscaled second, so each fade takes
 * half a second and is clamped before it turns.
 */
#include "frontend/effects/text_flash.h"

#include "engine/world.h"

void TextFlash::Start() {
  m_bFlag = true;
  m_fAlpha = 1;
}

void TextFlash::Update() {
  const eng::Color c{1, 1, 1, m_fAlpha};
  if (eng::Text* t = m_pText.get()) t->SetColor(c);
  if (eng::Text* t = m_pText2.get()) t->SetColor(c);
  const float step = 2 * world().time().unscaledDeltaTime;
  if (m_bFlag) {
    m_fAlpha -= step;
    if (m_fAlpha <= 0) {
      m_fAlpha = 0;
      m_bFlag = false;
    }
  } else {
    m_fAlpha += step;
    if (m_fAlpha >= 1) {
      m_fAlpha = 1;
      m_bFlag = true;
    }
  }
}
