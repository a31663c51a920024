/*
 * Fills listed UI images with digit pictures looked up by name in the atlas. Awake gives the
 * images a first picture, and from then on enabling, m_bReset and outside callers all go through
 * SetNumber, which switches, fills and places the slots.
 */
#include "frontend/number/ui_number_atlas.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

void UINumberAtlas::SetDigit(eng::Image& image, int digit) {
  // Without an atlas just the picture change is skipped: SetNumber still switches and places the
  // images. The flag limits the warning to one, as this runs for each digit of each redraw.
  if (!m_pNumberSpr) {
    if (!warnedNoAtlas_) eng::LogWarning("UINumberAtlas on '" + gameObject()->name + "' has no atlas; digits keep their pictures");
    warnedNoAtlas_ = true;
    return;
  }
  image.SetSprite(m_pNumberSpr->GetSprite(frontend::DigitName(digit)));
}

void UINumberAtlas::Awake() {
  for (eng::Image* img : eng::Alive(m_numberList)) SetDigit(*img, 0);
}

void UINumberAtlas::OnEnable() { SetNumber(m_number, true, 1); }

void UINumberAtlas::Update() {
  if (!m_bReset) return;
  m_bReset = false;
  // Forced because the value is the stored one; this is how a changed width or alignment reaches
  // the images without a new number.
  SetNumber(m_number, true, 1);
}

void UINumberAtlas::SetNumber(int value, bool force, float /*alpha*/) {
  if (!force && (value == m_number || !gameObject()->activeInHierarchy())) return;
  m_number = value;
  const int listed = static_cast<int>(m_numberList.size());
  if (listed < m_maxDigit && !warnedShort_) {
    warnedShort_ = true;
    eng::LogWarning("UINumberAtlas on '" + gameObject()->name + "' lists " + std::to_string(listed) +
                    " images for " + std::to_string(m_maxDigit) + " slots; the rest stay unused");
  }
  const int slots = std::min(m_maxDigit, listed);
  const std::vector<int> digits = frontend::SlotDigits(m_number, slots, m_zeroDigit);
  const int n = static_cast<int>(digits.size());
  for (int k = 0; k < slots; ++k) {
    eng::Image* img = m_numberList[static_cast<size_t>(k)].get();
    if (!img) continue;
    eng::GameObject* o = img->gameObject();
    if (k >= n) {
      o->SetActive(false);
      continue;
    }
    o->SetActive(true);
    SetDigit(*img, digits[static_cast<size_t>(k)]);
    frontend::PlaceX(*o, frontend::SlotX(m_align, m_width, n, k));
  }
}
