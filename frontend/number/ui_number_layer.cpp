/*
 * Draws a number on sprite slots made for one render layer, with a variant that also starts a
 * position tween on each enable. SetNumber sets no colour, so the sprites keep theirs.
 */
#include "frontend/number/ui_number_layer.h"

#include <algorithm>

#include "core/fade/tween_starters.h"

void UINumberLayer::Awake() { m_numberSprites = frontend::CreateDigitSprites(*gameObject(), m_maxDigit, 1, Layer()); }

void UINumberLayer::OnEnable() { SetNumber(m_value, true); }

void UINumberLayer::SetNumber(int value, bool force) {
  if (!force && (value == m_value || !gameObject()->activeInHierarchy())) return;
  m_value = value;
  const int slots = std::min(m_maxDigit, static_cast<int>(m_numberSprites.size()));
  const std::vector<int> digits = frontend::SlotDigits(m_value, slots, m_zeroDigit);
  const int n = static_cast<int>(digits.size());
  // Covers slots past a lowered m_maxDigit too, so they get hidden.
  for (int k = 0; k < static_cast<int>(m_numberSprites.size()); ++k) {
    eng::SpriteRenderer* s = m_numberSprites[static_cast<size_t>(k)].get();
    if (!s) continue;
    if (k >= n) {
      frontend::HideSlot(*s);
      continue;
    }
    frontend::ShowSlot(*s, frontend::DigitName(digits[static_cast<size_t>(k)]));
    frontend::PlaceX(*s->gameObject(), frontend::SlotX(m_align, m_width, n, k));
  }
}

void UINumberLayerBonusui::Awake() {
  // The base call creates the digit slots and must stay, or SetNumber would have nothing to draw
  // on.
  UINumberLayer::Awake();
  // The slide is a position starter on this object moving this object.
  PositionStart* p = GetScript<PositionStart>();
  if (!p) p = gameObject()->AddScript<PositionStart>();
  // A target that is already set is kept.
  if (!p->m_pTemp) p->m_pTemp = gameObject();
  mover_ = p;
}

void UINumberLayerBonusui::OnEnable() {
  // If the starter is gone only the slide is skipped; the number is still drawn.
  if (PositionStart* p = mover_.get()) p->PositionBegin({0, 117, -50}, {0, 117, -50}, 0.1f);
  UINumberLayer::OnEnable();
}
