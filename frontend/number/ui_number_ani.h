#pragma once
// An integer shown on ready-made animated digit objects, each carrying a SetNum: a slot's
// object is switched on or off and shows its digit through SetNum::ShowNumber. The digit rule
// and layout are those of UINumber; no colour is set.
#include <vector>

#include "engine/object.h"
#include "frontend/number/digit_row.h"

class UINumberAni : public eng::Script {
 public:
  using Align = frontend::NumberAlign;

  int m_maxDigit = 7;
  int m_zeroDigit = 0;
  int m_width = 16;
  Align m_align = Align::LEFT;
  int m_number = 0;
  std::vector<eng::Handle<eng::GameObject>> m_numberList;  // slot k's object, units first
  bool m_bReset = false;

  void SetNumber(int value, bool force);
  int GetNumber() const { return m_number; }

  void OnEnable() override;
  void Update() override;

 private:
  bool warnedShort_ = false;
};
