#pragma once
// An integer shown with its thousands grouped, as a row of sprites the widget makes for itself
// (as UINumber does, on the default layer): slot 0 is the first character of the text, a
// separator shows "jum" and a minus "-". A text longer than the slots shows its first
// m_maxDigit characters.
#include <vector>

#include "engine/object.h"
#include "engine/render/sprite_renderer.h"
#include "frontend/number/digit_row.h"

class UINumberComma : public eng::Script {
 public:
  using Align = frontend::NumberAlign;

  int m_maxDigit = 7;
  int m_zeroDigit = 0;  // kept for the scenes that set it; the grouped text has no zero fill
  int m_width = 16;
  int m_Jumwidth = 20;  // pitch next to a separator
  Align m_align = Align::LEFT;
  float m_fSclae = 0;
  int m_number = 0;
  std::vector<eng::Handle<eng::SpriteRenderer>> m_numberSprites;  // slot j, reading order
  bool m_bReset = false;

  void SetNumber(int value, bool force, float alpha);
  void SetWidth(int width) { m_width = width; }
  void SetScale(int scale) { m_fSclae = static_cast<float>(scale); }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
};
