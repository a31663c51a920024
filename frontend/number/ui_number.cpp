/*
 * Awake builds the sprite slots that SetNumber later fills, so it has to run before the first
 * redraw. Enabling the widget and setting m_bReset both force SetNumber with the stored value.
 */
#include "frontend/number/ui_number.h"

#include <algorithm>

void UINumber::Awake() { m_numberSprites = frontend::CreateDigitSprites(*gameObject(), m_maxDigit, m_fSclae, m_iLayer); }

void UINumber::OnEnable() { SetNumber(m_number, true, 1); }

void UINumber::Update() {
  if (!m_bReset) return;
  m_bReset = false;
  SetNumber(m_number, true, 1);
}

void UINumber::SetNumber(int value, bool force, float alpha) {
  // The callers above pass m_number itself, which would count as unchanged without force.
  if (!force && (value == m_number || !gameObject()->activeInHierarchy())) return;
  m_number = value;
  // The slots were made once; a later m_maxDigit can only use fewer of them.
  const int slots = std::min(m_maxDigit, static_cast<int>(m_numberSprites.size()));
  const std::vector<int> digits = frontend::SlotDigits(m_number, slots, m_zeroDigit);
  const int n = static_cast<int>(digits.size());
  const eng::Color colour{1, 1, 1, std::min(alpha, 1.0f)};
  // Runs over every slot made, not just the usable ones, so lowering m_maxDigit hides the surplus
  // at the next redraw.
  for (int k = 0; k < static_cast<int>(m_numberSprites.size()); ++k) {
    eng::SpriteRenderer* s = m_numberSprites[static_cast<size_t>(k)].get();
    if (!s) continue;
    if (k >= n) {
      frontend::HideSlot(*s);
      continue;
    }
    frontend::ShowSlot(*s, frontend::DigitName(digits[static_cast<size_t>(k)]));
    frontend::PlaceX(*s->gameObject(), frontend::SlotX(m_align, m_width, n, k));
    s->SetColor(colour);
  }
}
