#pragma once
// A UI picture: a sprite from an atlas, or a plain colour when no sprite is set. Colour and
// alpha through eng::Colored (fades drive it), a fill amount for bars, optional preserved
// aspect, and 9-slice drawing when the sprite has a border.
#include <string>
#include <string_view>

#include "engine/colored.h"
#include "engine/render/sprite_atlas.h"
#include "engine/ui/ui_element.h"

namespace eng {

enum class FillMethod { Horizontal, Vertical };

class Image : public UIElement, public Colored {
 public:
  Image();

  // ---- colour (Colored)
  Color color() const override { return color_; }
  void SetColor(Color c) override { color_ = c; }
  void SetAlpha(float a) { color_.a = a; }

  // ---- sprite
  // The sprite by atlas path and name. A missing atlas or sprite is logged once and the image
  // draws nothing until a valid sprite is set.
  void SetSprite(std::string_view atlasPath, std::string_view spriteName);
  void SetSprite(const Sprite& sprite);
  // Another sprite of the atlas already set.
  void SetSpriteName(std::string_view spriteName);
  void ClearSprite();  // back to a plain colour
  const Sprite& sprite() const { return sprite_; }
  const std::string& spriteName() const { return spriteName_; }  // as asked for, even when missing
  const std::string& atlasPath() const { return atlasPath_; }
  bool hasSpriteRequest() const { return !spriteName_.empty(); }
  // Size to the sprite's pixels (canvas units at 100 pixels per unit).
  void SetNativeSize();

  // ---- fill: the part of the picture drawn, 0..1 (clamped)
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0: from the left (horizontal) or the bottom (vertical); 1: right or top

  bool preserveAspect = false;  // fit the sprite inside the rectangle without stretching
  bool sliceBorders = true;     // 9-slice when the sprite has a border

  void Draw(UIDrawContext& ctx) const override;

 private:
  Sprite sprite_;
  std::string atlasPath_, spriteName_;
  Color color_ = Color::White();
  float fillAmount_ = 1;
  bool looked_ = false;  // spriteName_ was looked up in atlasPath_
};

}  // namespace eng
