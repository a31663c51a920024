/*
 * Formats the number as grouped text, cuts it to the slots available and lays out what is left,
 * one sprite per character.
 */
#include "frontend/number/ui_number_comma.h"

#include <algorithm>
#include <optional>
#include <string>

void UINumberComma::Awake() {
  m_numberSprites = frontend::CreateDigitSprites(*gameObject(), m_maxDigit, m_fSclae, std::nullopt);
}

void UINumberComma::OnEnable() { SetNumber(m_number, true, 1); }

void UINumberComma::Update() {
  if (!m_bReset) return;
  m_bReset = false;
  SetNumber(m_number, true, 1);
}

void UINumberComma::SetNumber(int value, bool force, float alpha) {
  if (!force && (value == m_number || !gameObject()->activeInHierarchy())) return;
  m_number = value;
  const std::string text = frontend::GroupedText(m_number);
  // The lower bound of 0 matters because a negative m_maxDigit would turn into a huge length in
  // the cast to size_t.
  const int slots = std::max(0, std::min(m_maxDigit, static_cast<int>(m_numberSprites.size())));
  // Cut before the layout, so that xs has one entry per shown character. Seven slots show 1234567
  // as "1,234,5".
  const std::string shown = text.substr(0, std::min(text.size(), static_cast<size_t>(slots)));
  const std::vector<float> xs = frontend::GroupedRowX(shown, m_width, m_Jumwidth, m_align);
  const eng::Color colour{1, 1, 1, std::min(alpha, 1.0f)};
  for (size_t j = 0; j < m_numberSprites.size(); ++j) {
    eng::SpriteRenderer* s = m_numberSprites[j].get();
    if (!s) continue;
    if (j >= shown.size()) {
      frontend::HideSlot(*s);
      continue;
    }
    frontend::ShowSlot(*s, frontend::GroupedSpriteName(shown[j]));
    frontend::PlaceX(*s->gameObject(), xs[j]);
    s->SetColor(colour);
  }
}
