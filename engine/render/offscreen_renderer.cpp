#include "engine/render/offscreen_renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log.h"
#include "engine/render/png.h"
#include "engine/render/sprite_atlas.h"

namespace eng {
namespace {

// std::lround for |v| < 2^31, inline: a dozen calls a sprite into libm cost as much as the rest
// of its set-up. Taking the whole part off a float is exact, so the test on the rest is too.
inline int RoundHalfAway(float v) {
  const int i = static_cast<int>(v);
  const float f = v - static_cast<float>(i);
  return f >= 0.5f ? i + 1 : f <= -0.5f ? i - 1 : i;
}

// NaN counts as 0, as it came out of lround before.
uint8_t ToByte(float v) { return static_cast<uint8_t>(RoundHalfAway(v > 0 ? std::min(v, 1.0f) * 255.0f : 0.0f)); }

bool Upright(const Vec2 p[4]) { return p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x; }

// Whole pixels from a float position; huge or broken values end up far outside the picture.
int Px(float v) {
  if (!(v > -1e8f)) return -100000000;
  if (!(v < 1e8f)) return 100000000;
  return RoundHalfAway(v);
}

}  // namespace

std::shared_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height) {
  if (width < 1 || height < 1 || width > 16384 || height > 16384) {
    LogError("an offscreen picture of " + std::to_string(width) + " by " + std::to_string(height) +
             " pixels cannot be made");
    return nullptr;
  }
  std::shared_ptr<OffscreenRenderer> r(new OffscreenRenderer());
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = r->surface_ ? SDL_CreateSoftwareRenderer(r->surface_) : nullptr;
  if (!sdl) {
    LogError(std::string("cannot make the offscreen renderer: ") + SDL_GetError());
    return nullptr;
  }
  r->preferBlits_ = true;
  r->outW_ = width;
  r->outH_ = height;
  // A fresh surface needs no lock (no RLE), so its pixels stay put for the rasteriser.
  r->raster_.SetTarget(static_cast<uint32_t*>(r->surface_->pixels), width, height, r->surface_->pitch);
  r->clip_ = {0, 0, width, height};
  r->Attach(sdl);
  return r;
}

OffscreenRenderer::~OffscreenRenderer() {
  raster_.Discard();  // workers may still be drawing into the surface
  for (auto& [handle, a] : ownAtlases_)
    if (a.sdl) SDL_DestroyTexture(a.sdl);
  ownAtlases_.clear();
  // The renderer draws into the surface: it goes first (in the base), the surface after it.
  Release();
  stretched_.clear();
  soft_.clear();
  retired_.clear();
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::OnTextureMade(SDL_Texture* t, SDL_Surface* picture) {
  if (auto soft = SoftTexture::FromSurface(picture)) {
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    soft->linear = SDL_GetTextureScaleMode(t, &mode) == 0 && mode != SDL_ScaleModeNearest;
    soft_[t] = std::move(soft);
  } else
    soft_.erase(t);  // drawn by SDL instead
  lastHandle_ = nullptr;
}

const SoftTexture* OffscreenRenderer::FindSoft(void* handle) {
  if (handle != lastHandle_) {
    auto it = soft_.find(handle);
    if (it == soft_.end()) return nullptr;
    lastHandle_ = handle;
    lastSoft_ = it->second.get();
  }
  return lastSoft_;
}

void OffscreenRenderer::OnTextureFreed(SDL_Texture* t) {
  auto it = soft_.find(t);
  if (it == soft_.end()) return;
  for (auto s = stretched_.begin(); s != stretched_.end();) {
    if (s->first.tex != it->second.get()) {
      ++s;
      continue;
    }
    if (raster_.pending()) retired_.push_back(std::move(s->second.copy));
    s = stretched_.erase(s);
  }
  if (raster_.pending()) retired_.push_back(std::move(it->second));
  soft_.erase(it);
  lastHandle_ = nullptr;
}

size_t OffscreenRenderer::StretchKeyHash::operator()(const StretchKey& k) const {
  size_t h = std::hash<const void*>{}(k.tex);
  for (int v : {k.x, k.y, k.sw, k.sh, k.w, k.h}) h = h * 1000003u ^ static_cast<size_t>(static_cast<unsigned>(v));
  return h;
}

const SoftTexture* OffscreenRenderer::Stretched(const SoftTexture* tex, PixelBox src, int w, int h) {
  // Huge stretches are sampled directly rather than copied.
  if (static_cast<int64_t>(w) * h > 2048 * 2048) return nullptr;
  StretchKey key{tex, src.x0, src.y0, src.x1 - src.x0, src.y1 - src.y0, w, h};
  auto it = stretched_.find(key);
  if (it == stretched_.end()) {
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(tex->texels), tex->w, tex->h, 32,
                                                           tex->stride * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect sr{key.x, key.y, key.sw, key.sh};
    std::shared_ptr<SoftTexture> copy;
    if (from && to && SDL_SoftStretchLinear(from, &sr, to, nullptr) == 0) copy = SoftTexture::FromSurface(to);
    if (from) SDL_FreeSurface(from);
    if (to) SDL_FreeSurface(to);
    it = stretched_.emplace(key, StretchEntry{std::move(copy), 0}).first;
  }
  it->second.lastUsed = frameNo_;
  return it->second.copy.get();
}

// Stretched copies not drawn for a while go once there are many or they hold much memory (a
// scale tween makes a new one every frame); past the budget, all not drawn this frame go.
void OffscreenRenderer::EvictStretched() {
  constexpr size_t kBudget = 64u << 20;
  auto bytes = [this] {
    size_t total = 0;
    for (const auto& [k, e] : stretched_)
      if (e.copy) total += e.copy->bytes();
    return total;
  };
  if (stretched_.size() <= 256 && bytes() <= kBudget) return;
  for (auto it = stretched_.begin(); it != stretched_.end();)
    it = frameNo_ - it->second.lastUsed > 60 ? stretched_.erase(it) : std::next(it);
  if (stretched_.size() <= 4096 && bytes() <= kBudget) return;
  for (auto it = stretched_.begin(); it != stretched_.end();)
    it = it->second.lastUsed != frameNo_ ? stretched_.erase(it) : std::next(it);
}

void OffscreenRenderer::ClearOutput() {
  if (!preferBlits_) {
    raster_.Discard();  // commands of a frame never ended must not land on this one
    SdlRenderer::ClearOutput();
    return;
  }
  raster_.Fill({0, 0, outW_, outH_}, Rgba8{0, 0, 0, 255}, {0, 0, outW_, outH_});
}

void OffscreenRenderer::FlushOwn() {
  if (!raster_.pending()) return;
  raster_.Execute();
  ++stats_.batches;
}

void OffscreenRenderer::SetClip(const Rect* px) {
  SdlRenderer::SetClip(px);  // kept for anything SDL still draws
  if (!px) {
    clip_ = {0, 0, outW_, outH_};
    return;
  }
  auto edge = [](float v, bool up) {
    v = up ? std::ceil(v) : std::floor(v);
    return static_cast<int>(std::clamp(v, -1e8f, 1e8f));
  };
  clip_ = PixelBox{edge(px->x, false), edge(px->y, false), edge(px->x + px->w, true), edge(px->y + px->h, true)}
              .Intersect({0, 0, outW_, outH_});
}

TextureRef OffscreenRenderer::AtlasTexture(const SpriteAtlas& atlas) {
  if (auto it = atlasIds_.find(atlas.id()); it != atlasIds_.end()) {
    const OwnAtlas& a = ownAtlases_.at(it->second);
    return {const_cast<void*>(it->second), a.soft->w, a.soft->h};
  }
  if (!preferBlits_) return SdlRenderer::AtlasTexture(atlas);
  std::shared_ptr<SoftTexture> soft = SoftTexture::Borrow(atlas.picture(), atlas.shared_from_this());
  if (!soft) return SdlRenderer::AtlasTexture(atlas);  // a picture we cannot read in place
  soft->linear = true;  // as the atlas textures SDL makes
  const void* handle = soft.get();
  soft_[const_cast<void*>(handle)] = soft;
  lastHandle_ = nullptr;
  ownAtlases_[handle] = OwnAtlas{soft, atlas.picture(), nullptr};
  atlasIds_[atlas.id()] = handle;
  return {const_cast<void*>(handle), soft->w, soft->h};
}

TextureRef OffscreenRenderer::ForSdl(TextureRef tex) {
  auto it = ownAtlases_.find(tex.handle);
  if (it == ownAtlases_.end()) return tex;
  OwnAtlas& a = it->second;
  if (!a.sdl) {
    a.sdl = SDL_CreateTextureFromSurface(sdl(), a.picture);
    if (!a.sdl) {
      LogError(std::string("cannot make a texture of an atlas: ") + SDL_GetError());
      return {};
    }
    SDL_SetTextureBlendMode(a.sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(a.sdl, SDL_ScaleModeLinear);
  }
  return {a.sdl, tex.w, tex.h};
}

void OffscreenRenderer::DrawQuad(TextureRef texIn, const Vec2 pos[4], const Vec2 uv[4], Color c) {
  if (preferBlits_ && DrawOwn(texIn, pos, uv, c)) return;
  // SDL draws into the same picture: what was recorded before goes first.
  FlushOwn();
  const TextureRef tex = ForSdl(texIn);
  if (texIn && !tex) return;
  SdlRenderer::DrawQuad(tex, pos, uv, c);
  if (preferBlits_) {
    Flush();
    SDL_RenderFlush(sdl());
  }
}

// Fills, upright blits and parallelograms; false for what only SDL draws (other shapes,
// turned texture coordinates, textures without a copy here).
bool OffscreenRenderer::DrawOwn(TextureRef tex, const Vec2 posIn[4], const Vec2 uvIn[4], Color c) {
  const Rgba8 col{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  if (col.a == 0) return true;
  const SoftTexture* st = nullptr;
  if (tex && !(st = FindSoft(tex.handle))) return false;
  Vec2 pos[4] = {posIn[0], posIn[1], posIn[2], posIn[3]};
  Vec2 uv[4] = {uvIn[0], uvIn[1], uvIn[2], uvIn[3]};
  const bool uvUpright = uv[0].y == uv[1].y && uv[2].y == uv[3].y && uv[0].x == uv[3].x && uv[1].x == uv[2].x;
  if (st && !uvUpright) return false;
  Flush();  // an SDL batch left from a frame begun with blits off
  if (Upright(pos)) {
    // Mirrored in place: the same as mirrored texture coordinates.
    if (pos[1].x < pos[0].x) {
      std::swap(pos[0], pos[1]);
      std::swap(pos[2], pos[3]);
      std::swap(uv[0], uv[1]);
      std::swap(uv[2], uv[3]);
    }
    if (pos[3].y < pos[0].y) {
      std::swap(pos[0], pos[3]);
      std::swap(pos[1], pos[2]);
      std::swap(uv[0], uv[3]);
      std::swap(uv[1], uv[2]);
    }
    // Whole-pixel edges, rounded the same way for neighbours, so 9-slice cells and tiles meet.
    const PixelBox dst{Px(pos[0].x), Px(pos[0].y), Px(pos[1].x), Px(pos[3].y)};
    ++stats_.quads;
    if (dst.empty()) return true;
    if (!st) {
      raster_.Fill(dst, col, clip_);
      return true;
    }
    const float tw = static_cast<float>(st->w), th = static_cast<float>(st->h);
    const float u0 = std::min(uv[0].x, uv[1].x), u1 = std::max(uv[0].x, uv[1].x);
    const float v0 = std::min(uv[0].y, uv[3].y), v1 = std::max(uv[0].y, uv[3].y);
    const PixelBox src{Px(u0 * tw), Px(v0 * th), Px(u1 * tw), Px(v1 * th)};
    if (src.empty()) return true;
    const int dw = dst.x1 - dst.x0, dh = dst.y1 - dst.y0;
    const bool flipX = uv[1].x < uv[0].x, flipY = uv[3].y < uv[0].y;
    // Smooth stretching for plain, unmirrored pictures only: SDL's software blits of tinted or
    // mirrored pictures always sampled the nearest texel, and pictures must not change.
    if (st->linear && col.white() && !flipX && (dw != src.x1 - src.x0 || dh != src.y1 - src.y0) && src.x0 >= 0 &&
        src.y0 >= 0 && src.x1 <= st->w && src.y1 <= st->h) {
      if (const SoftTexture* copy = Stretched(st, src, dw, dh)) {
        raster_.Blit(copy, {0, 0, dw, dh}, dst, false, flipY, col, clip_);
        return true;
      }
    }
    raster_.Blit(st, src, dst, flipX, flipY, col, clip_);
    return true;
  }
  // Turned or sheared: a parallelogram, or SDL's triangles for anything else.
  const Vec2 d{pos[0].x + pos[2].x - pos[1].x - pos[3].x, pos[0].y + pos[2].y - pos[1].y - pos[3].y};
  const float extent = std::max({std::fabs(pos[1].x - pos[0].x), std::fabs(pos[1].y - pos[0].y),
                                 std::fabs(pos[3].x - pos[0].x), std::fabs(pos[3].y - pos[0].y), 1.0f});
  if (!(std::fabs(d.x) <= 1e-3f * extent && std::fabs(d.y) <= 1e-3f * extent)) return false;
  ++stats_.quads;
  PixelBox src{};
  Vec2 t0{}, t1{}, t3{};
  if (st) {
    const float tw = static_cast<float>(st->w), th = static_cast<float>(st->h);
    src = {Px(std::min(uv[0].x, uv[1].x) * tw), Px(std::min(uv[0].y, uv[3].y) * th),
           Px(std::max(uv[0].x, uv[1].x) * tw), Px(std::max(uv[0].y, uv[3].y) * th)};
    if (src.empty()) return true;
    t0 = {uv[0].x * tw, uv[0].y * th};
    t1 = {uv[1].x * tw, uv[1].y * th};
    t3 = {uv[3].x * tw, uv[3].y * th};
  }
  raster_.Quad(st, pos[0], pos[1], pos[3], t0, t1, t3, src, col, clip_);
  return true;
}

void OffscreenRenderer::EndFrame() {
  FlushOwn();
  SdlRenderer::EndFrame();
  clip_ = {0, 0, outW_, outH_};
  retired_.clear();
  EvictStretched();
  ++frameNo_;
}

std::optional<Pixel> OffscreenRenderer::ReadPixel(int x, int y) {
  FlushOwn();
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return std::nullopt;
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
  Uint32 v;
  std::memcpy(&v, row + static_cast<size_t>(x) * 4, 4);
  Pixel p;
  SDL_GetRGBA(v, surface_->format, &p.r, &p.g, &p.b, &p.a);
  return p;
}

bool OffscreenRenderer::SaveScreenshot(const std::string& path) {
  FlushOwn();
  std::string error;
  if (!SavePng(surface_, path, &error)) {
    LogError("cannot write the screenshot " + path + ": " + error);
    return false;
  }
  return true;
}

}  // namespace eng
