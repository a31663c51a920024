/*
 * Keeps a component's sprite in step with the atlas path and name asked for, and works out the
 * rectangle it covers. Changes by path or name end in SetSpriteName, which loads the atlas and
 * looks the sprite up once; looked_ records that, so code that changes the path must clear it
 * first. The size and world bounds build on localBounds, which is empty without a sprite.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/render/registry.h"

namespace eng {

SpriteRenderer::SpriteRenderer() : seq_(Registry<SpriteRenderer>::NextSeq()) { Registry<SpriteRenderer>::Add(this); }
SpriteRenderer::~SpriteRenderer() { Registry<SpriteRenderer>::Remove(this); }

void SpriteRenderer::SetSprite(std::string_view atlasPath, std::string_view spriteName) {
  if (atlasPath != atlasPath_) {
    atlasPath_.assign(atlasPath);
    looked_ = false;  // the name is looked up again in the new atlas
  }
  SetSpriteName(spriteName);
}

// Takes a sprite without a lookup, but a later SetSpriteName with another name goes through Load
// with the path copied here.
void SpriteRenderer::SetSprite(const Sprite& sprite) {
  sprite_ = sprite;
  looked_ = true;
  spriteName_ = sprite.name();
  atlasPath_ = sprite.atlas() ? sprite.atlas()->path() : std::string();
}

void SpriteRenderer::SetSpriteName(std::string_view name) {
  // Called every step by animations: the same name again costs nothing.
  if (looked_ && name == spriteName_) return;
  looked_ = true;
  spriteName_.assign(name);
  sprite_ = {};
  if (name.empty()) return;
  if (atlasPath_.empty()) {
    LogWarning("sprite '" + spriteName_ + "' asked for with no atlas set");
    return;
  }
  auto atlas = SpriteAtlas::Load(atlasPath_);
  if (atlas) sprite_ = atlas->GetSprite(name);
}

void SpriteRenderer::SetAtlas(std::string_view atlasPath) {
  // A copy, because SetSpriteName assigns to spriteName_ while it still reads the name it was
  // passed.
  std::string name = spriteName_;
  atlasPath_.assign(atlasPath);
  looked_ = false;
  SetSpriteName(name);
}

Rect SpriteRenderer::localBounds() const {
  const SpriteDef* d = sprite_.def();
  if (!d) return {};
  float ppu = sprite_.pixelsPerUnit();
  float w = static_cast<float>(d->w) / ppu, h = static_cast<float>(d->h) / ppu;
  float left = -d->pivotX * w, bottom = -d->pivotY * h;
  // Mirrors about the pivot at 0: with w 0.64 and pivotX 0.25 the span -0.16 to 0.48 becomes -0.48
  // to 0.16.
  if (flipX) left = -(left + w);
  if (flipY) bottom = -(bottom + h);
  return {left, bottom, w, h};
}

Rect SpriteRenderer::worldBounds() const {
  Rect l = localBounds();
  if (!gameObject() || (l.w == 0 && l.h == 0)) return {};
  // Rotation can make any corner the outermost, so all four are moved and measured.
  Vec2 c[4] = {gameObject()->TransformPoint({l.x, l.y}), gameObject()->TransformPoint({l.x + l.w, l.y}),
               gameObject()->TransformPoint({l.x + l.w, l.y + l.h}), gameObject()->TransformPoint({l.x, l.y + l.h})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 SpriteRenderer::size() const {
  Rect l = localBounds();
  Vec3 s = gameObject() ? gameObject()->lossyScale() : Vec3{1, 1, 1};
  return {std::fabs(l.w * s.x), std::fabs(l.h * s.y)};
}

bool SpriteRenderer::WillDraw() const { return visible && sprite_.valid() && gameObject() && isActiveAndEnabled(); }

}  // namespace eng
