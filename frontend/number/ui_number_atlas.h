#pragma once
// An integer shown on ready-made UI images whose pictures come from a sprite atlas holding
// "0".."9". A slot's object is switched on or off; the digit rule and layout are those of
// UINumber. m_iLayer, m_fSclae and the alpha argument are kept for the callers that set them
// and do not change the images.
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/image.h"
#include "frontend/number/digit_row.h"

class UINumberAtlas : public eng::Script {
 public:
  using Align = frontend::NumberAlign;

  int m_maxDigit = 7;
  int m_zeroDigit = 0;
  int m_width = 16;
  Align m_align = Align::LEFT;
  int m_iLayer = 0;
  float m_fSclae = 0;
  int m_number = 0;
  std::vector<eng::Handle<eng::Image>> m_numberList;  // slot k's image, units first
  std::shared_ptr<const eng::SpriteAtlas> m_pNumberSpr;
  bool m_bReset = false;

  void SetNumber(int value, bool force, float alpha);
  void SetWidth(int width) { m_width = width; }
  void SetScale(int scale) { m_fSclae = static_cast<float>(scale); }

  void Awake() override;  // every image shows "0"
  void OnEnable() override;
  void Update() override;

 private:
  void SetDigit(eng::Image& image, int digit);
  bool warnedNoAtlas_ = false;
  bool warnedShort_ = false;
};
