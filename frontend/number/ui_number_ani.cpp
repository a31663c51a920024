/*
 * Redraws the stored number when enabled or when m_bReset is set, and hands each visible digit to
 * the SetNum on its slot object. The objects come from m_numberList and are never created here.
 */
#include "frontend/number/ui_number_ani.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "frontend/number/set_num.h"

void UINumberAni::OnEnable() { SetNumber(m_number, true); }

void UINumberAni::Update() {
  if (!m_bReset) return;
  m_bReset = false;
  SetNumber(m_number, true);
}

void UINumberAni::SetNumber(int value, bool force) {
  if (!force && (value == m_number || !gameObject()->activeInHierarchy())) return;
  m_number = value;
  const int listed = static_cast<int>(m_numberList.size());
  if (listed < m_maxDigit && !warnedShort_) {
    warnedShort_ = true;
    eng::LogWarning("UINumberAni on '" + gameObject()->name + "' lists " + std::to_string(listed) +
                    " digit objects for " + std::to_string(m_maxDigit) + " slots; the rest stay unused");
  }
  // Objects listed beyond m_maxDigit are not touched, so they keep whatever state they had.
  const int slots = std::min(m_maxDigit, listed);
  const std::vector<int> digits = frontend::SlotDigits(m_number, slots, m_zeroDigit);
  const int n = static_cast<int>(digits.size());
  for (int k = 0; k < slots; ++k) {
    eng::GameObject* o = m_numberList[static_cast<size_t>(k)].get();
    if (!o) continue;
    // With four slots and m_zeroDigit 2, the value 42 gives {2, 4, 0}: slots 0 to 2 read "042" and
    // slot 3 is switched off.
    if (k >= n) {
      o->SetActive(false);
      continue;
    }
    o->SetActive(true);
    if (SetNum* s = o->GetScript<SetNum>()) s->ShowNumber(digits[static_cast<size_t>(k)]);
    frontend::PlaceX(*o, frontend::SlotX(m_align, m_width, n, k));
  }
}
