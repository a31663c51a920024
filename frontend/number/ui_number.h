#pragma once
// An integer shown as a row of digit sprites that the widget makes for itself from the sprite
// on its own object. Shows m_number each time it is enabled and on the frame after m_bReset is
// set; SetNumber shows a new value.
#include <vector>

#include "engine/object.h"
#include "engine/render/sprite_renderer.h"
#include "frontend/number/digit_row.h"

class UINumber : public eng::Script {
 public:
  using Align = frontend::NumberAlign;

  int m_maxDigit = 7;   // digit slots, made once
  int m_zeroDigit = 0;  // slots 0..m_zeroDigit always show, "0" past the value's own digits
  int m_width = 16;     // x pitch between slots
  Align m_align = Align::LEFT;
  int m_iLayer = 0;     // layer of the slot objects
  float m_fSclae = 0;   // scale of the slot objects; 0 means 1
  int m_number = 0;
  std::vector<eng::Handle<eng::SpriteRenderer>> m_numberSprites;  // slot k, units first
  bool m_bReset = false;

  // Unless forced, an unchanged value or a widget that is not shown does nothing (the value
  // is then not stored either). Alpha above 1 counts as 1.
  void SetNumber(int value, bool force, float alpha);
  void SetWidth(int width) { m_width = width; }     // from the next render
  void SetScale(int scale) { m_fSclae = static_cast<float>(scale); }  // slots made after this

  void Awake() override;
  void OnEnable() override;
  void Update() override;
};
