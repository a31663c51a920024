#pragma once
// Integers shown as digit sprites the widget makes for itself on a fixed render layer, at
// scale 1, with the digit rule and layout of UINumber and no colour. They re-render each time
// they are enabled; UINumberLayerBonusui first slides its own object into place.
#include <vector>

#include "engine/object.h"
#include "engine/render/sprite_renderer.h"
#include "frontend/number/digit_row.h"

class PositionStart;

class UINumberLayer : public eng::Script {
 public:
  using Align = frontend::NumberAlign;

  int m_maxDigit = 7;
  int m_zeroDigit = 0;
  int m_width = 16;
  Align m_align = Align::LEFT;
  int m_value = 0;
  std::vector<eng::Handle<eng::SpriteRenderer>> m_numberSprites;

  void SetNumber(int value, bool force);

  void Awake() override;
  void OnEnable() override;

 protected:
  virtual int Layer() const = 0;
};

class UINumberLayerBonusui : public UINumberLayer {
 public:
  void Awake() override;
  void OnEnable() override;

 protected:
  int Layer() const override { return frontend::kBonusUiLayer; }

 private:
  eng::Handle<PositionStart> mover_;
};

class UINumberLayerNumber : public UINumberLayer {
 protected:
  int Layer() const override { return frontend::kNumberLayer; }
};
