#pragma once
// A picture in the world: a sprite of an atlas (a sprite collection) by name, placed with its
// pivot on the object's position, scaled and turned with the object. Higher sortingOrder draws
// later; equal orders draw in creation order. Missing atlases and sprites are logged once and
// draw nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/colored.h"
#include "engine/object.h"
#include "engine/render/sprite_atlas.h"

namespace eng {

class SpriteRenderer : public Script, public Colored {
 public:
  SpriteRenderer();
  ~SpriteRenderer() override;

  // ---- the picture
  void SetSprite(std::string_view atlasPath, std::string_view spriteName);
  void SetSprite(const Sprite& sprite);
  // Another sprite of the same collection (the atlas already set).
  void SetSpriteName(std::string_view spriteName);
  void SetAtlas(std::string_view atlasPath);  // keeps the name, looks it up in the new atlas
  const Sprite& sprite() const { return sprite_; }
  const std::string& spriteName() const { return spriteName_; }  // as asked for, even when missing
  const std::string& atlasPath() const { return atlasPath_; }

  bool flipX = false, flipY = false;
  int sortingOrder = 0;
  bool visible = true;

  Color color() const override { return color_; }
  void SetColor(Color c) override { color_ = c; }
  void SetAlpha(float a) { color_.a = a; }

  // The picture's rectangle in world units relative to the object's position, before the
  // object's scale and rotation (x, y bottom left; flips mirror it about the pivot). Empty
  // without a sprite.
  Rect localBounds() const;
  // The axis-aligned world rectangle the picture covers (scale and rotation applied).
  Rect worldBounds() const;
  // Picture size in world units with the object's scale (absolute values).
  Vec2 size() const;

  // Drawn this frame: shown, visible, with a sprite.
  bool WillDraw() const;
  uint64_t creationOrder() const { return seq_; }

 private:
  Sprite sprite_;
  std::string atlasPath_, spriteName_;
  Color color_ = Color::White();
  uint64_t seq_;
  bool looked_ = false;  // spriteName_ was looked up in atlasPath_
};

}  // namespace eng
