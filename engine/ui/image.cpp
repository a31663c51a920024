#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace eng {
namespace {

struct Cell {
  Rect pos;  // local canvas units, bottom left
  Rect uv;   // normalised, x/y at the cell's top left
};

// Cuts a cell to [x0, x1] x [y0, y1], moving its texture coordinates with it.
bool ClipCell(Cell& c, float x0, float y0, float x1, float y1) {
  float cx0 = std::max(c.pos.x, x0), cx1 = std::min(c.pos.x + c.pos.w, x1);
  float cy0 = std::max(c.pos.y, y0), cy1 = std::min(c.pos.y + c.pos.h, y1);
  if (cx1 <= cx0 || cy1 <= cy0) return false;
  if (c.pos.w > 0) {
    float a = (cx0 - c.pos.x) / c.pos.w, b = (cx1 - c.pos.x) / c.pos.w;
    c.uv = {c.uv.x + c.uv.w * a, c.uv.y, c.uv.w * (b - a), c.uv.h};
  }
  if (c.pos.h > 0) {
    // uv.y runs downwards from the top, local y upwards from the bottom.
    float top = (c.pos.y + c.pos.h - cy1) / c.pos.h, bottom = (c.pos.y + c.pos.h - cy0) / c.pos.h;
    c.uv = {c.uv.x, c.uv.y + c.uv.h * top, c.uv.w, c.uv.h * (bottom - top)};
  }
  c.pos = {cx0, cy0, cx1 - cx0, cy1 - cy0};
  return true;
}

}  // namespace

Image::Image() = default;

void Image::SetSprite(std::string_view atlasPath, std::string_view spriteName) {
  // Animations set a sprite every frame: the same one again costs nothing and logs nothing.
  if (looked_ && atlasPath == atlasPath_ && spriteName == spriteName_) return;
  looked_ = true;
  atlasPath_.assign(atlasPath);
  spriteName_.assign(spriteName);
  sprite_ = {};
  if (spriteName_.empty()) return;
  if (auto atlas = SpriteAtlas::Load(atlasPath_)) sprite_ = atlas->GetSprite(spriteName_);
}

void Image::SetSprite(const Sprite& sprite) {
  looked_ = true;
  sprite_ = sprite;
  spriteName_ = sprite.name();
  atlasPath_ = sprite.atlas() ? sprite.atlas()->path() : std::string();
}

void Image::SetSpriteName(std::string_view spriteName) {
  if (looked_ && spriteName == spriteName_) return;
  if (atlasPath_.empty()) {
    looked_ = true;
    LogWarning("image '" + (gameObject() ? gameObject()->name : std::string()) + "': sprite '" +
               std::string(spriteName) + "' asked for with no atlas set");
    spriteName_.assign(spriteName);
    sprite_ = {};
    return;
  }
  SetSprite(atlasPath_, spriteName);
}

void Image::ClearSprite() {
  looked_ = false;
  sprite_ = {};
  spriteName_.clear();
  atlasPath_.clear();
}

void Image::SetNativeSize() {
  if (const SpriteDef* d = sprite_.def()) {
    float k = 100.0f / sprite_.pixelsPerUnit();
    size = {static_cast<float>(d->w) * k, static_cast<float>(d->h) * k};
  }
}

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

void Image::Draw(UIDrawContext& ctx) const {
  if (fillAmount_ <= 0 || color_.a <= 0) return;
  // A sprite that was asked for but is missing draws nothing (it was logged when asked for).
  if (hasSpriteRequest() && !sprite_.valid()) return;
  Rect r = LocalRect();
  Cell cells[9];
  int n = 0;
  TextureRef tex;
  if (!sprite_.valid()) {
    cells[n++] = {r, {0, 0, 1, 1}};
  } else {
    tex = ctx.renderer.AtlasTexture(*sprite_.atlas());
    if (!tex || tex.w <= 0 || tex.h <= 0) return;
    const SpriteDef& d = *sprite_.def();
    float tw = static_cast<float>(tex.w), th = static_cast<float>(tex.h);
    Rect uv{static_cast<float>(d.x) / tw, static_cast<float>(d.y) / th, static_cast<float>(d.w) / tw,
            static_cast<float>(d.h) / th};
    if (preserveAspect && d.h > 0 && r.h > 0) {
      float aspect = static_cast<float>(d.w) / static_cast<float>(d.h);
      if (r.w / r.h > aspect) {
        float w = r.h * aspect;
        r.x += (r.w - w) * pivot.x;
        r.w = w;
      } else {
        float h = r.w / aspect;
        r.y += (r.h - h) * pivot.y;
        r.h = h;
      }
    }
    if (sliceBorders && d.hasBorder()) {
      // Borders keep their size (at 100 pixels a unit), shrunk together when the rect is smaller.
      float k = 100.0f / sprite_.pixelsPerUnit();
      float bl = static_cast<float>(d.border[0]) * k, bb = static_cast<float>(d.border[1]) * k;
      float br = static_cast<float>(d.border[2]) * k, bt = static_cast<float>(d.border[3]) * k;
      if (bl + br > r.w && bl + br > 0) {
        float f = r.w / (bl + br);
        bl *= f;
        br *= f;
      }
      if (bb + bt > r.h && bb + bt > 0) {
        float f = r.h / (bb + bt);
        bb *= f;
        bt *= f;
      }
      const float xs[4] = {r.x, r.x + bl, r.x + r.w - br, r.x + r.w};
      const float ys[4] = {r.y, r.y + bb, r.y + r.h - bt, r.y + r.h};
      // Texture: columns from the left, rows from the top (the picture's top is the rect's top).
      const float us[4] = {uv.x, uv.x + static_cast<float>(d.border[0]) / tw,
                           uv.x + uv.w - static_cast<float>(d.border[2]) / tw, uv.x + uv.w};
      const float vs[4] = {uv.y + uv.h, uv.y + uv.h - static_cast<float>(d.border[1]) / th,
                           uv.y + static_cast<float>(d.border[3]) / th, uv.y};
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
          Rect pos{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
          if (pos.w <= 0 || pos.h <= 0) continue;
          cells[n++] = {pos, {us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]}};
        }
    } else {
      cells[n++] = {r, uv};
    }
  }
  float x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
  if (fillAmount_ < 1) {
    if (fillMethod == FillMethod::Horizontal) {
      float w = r.w * fillAmount_;
      if (fillOrigin == 1)
        x0 = x1 - w;
      else
        x1 = x0 + w;
    } else {
      float h = r.h * fillAmount_;
      if (fillOrigin == 1)
        y0 = y1 - h;
      else
        y1 = y0 + h;
    }
  }
  for (int i = 0; i < n; ++i) {
    Cell c = cells[i];
    if (fillAmount_ < 1 && !ClipCell(c, x0, y0, x1, y1)) continue;
    DrawLocalQuad(ctx, c.pos, tex, c.uv, color_);
  }
}

}  // namespace eng
