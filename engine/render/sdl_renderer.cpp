/*
 * Draws textured and plain quads through SDL, gathering runs on one texture into a single geometry
 * call and taking fills or blits where a quad's shape allows. BeginFrame comes first and EndFrame
 * last, with DrawQuad and SetClip between them. A batch stays pending until Flush, so whatever
 * draws directly or changes the clip flushes first to keep the painting order. Atlas textures are
 * cached until Release, while text textures carry the frame they were last asked for and can be
 * evicted after Present.
 */
#include "engine/render/sdl_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/log.h"
#include "engine/render/fonts.h"
#include "engine/render/sprite_atlas.h"

namespace eng {
namespace {

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Folds the layout parameters into the text's hash one after another, so the order of the mix
// calls is part of the key. Different runs can still share a key, which is why TextTexture
// compares the stored fields as well.
uint64_t TextKey(std::string_view text, int face, int size, int wrap, int align) {
  uint64_t h = std::hash<std::string_view>{}(text);
  auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(static_cast<uint64_t>(face));
  mix(static_cast<uint64_t>(size));
  mix(static_cast<uint64_t>(wrap));
  mix(static_cast<uint64_t>(align));
  return h;
}

// Text runs unused for this many frames are let go once the cache is big.
constexpr int64_t kTextIdleFrames = 120;
constexpr size_t kTextSoftLimit = 512;

}  // namespace

SdlRenderer::SdlRenderer() {
  verts_.reserve(4 * 2048);
  indices_.reserve(6 * 2048);
}

SdlRenderer::~SdlRenderer() { Release(); }

// Textures go before the renderer that made them. The maps end up empty and the pointer null, so
// the destructor's call after an earlier Release finds nothing to free.
void SdlRenderer::Release() {
  for (auto& [id, e] : atlases_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  // Slot 0 of each set is the atlas texture itself, already destroyed by the loop above, so it is
  // skipped here; only the extra copies are freed.
  for (auto& [t, v] : variants_)
    for (SDL_Texture* c : v.copy)
      if (c && c != t) SDL_DestroyTexture(c);
  variants_.clear();
  for (auto& [k, e] : texts_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  atlases_.clear();
  texts_.clear();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
}

void SdlRenderer::Attach(SDL_Renderer* r) {
  renderer_ = r;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  UpdateOutputSize();
}

void SdlRenderer::UpdateOutputSize() {
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
}

// Runs before any drawing of the frame: it picks up a changed output size, drops leftover geometry
// and advances the frame number that text entries are stamped with. The quad and batch counts
// start again, while stats_.frames keeps running.
void SdlRenderer::BeginFrame() {
  UpdateOutputSize();
  verts_.clear();
  indices_.clear();
  batchTexture_ = nullptr;
  stats_.quads = 0;
  stats_.batches = 0;
  ++frame_;
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  ClearOutput();
}

void SdlRenderer::ClearOutput() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

// Leaves batchTexture_ as it is, so further quads on the same texture simply start a new batch.
void SdlRenderer::Flush() {
  if (verts_.empty()) return;
  SDL_RenderGeometry(renderer_, static_cast<SDL_Texture*>(batchTexture_), verts_.data(),
                     static_cast<int>(verts_.size()), indices_.data(), static_cast<int>(indices_.size()));
  ++stats_.batches;
  verts_.clear();
  indices_.clear();
}

// Tries the cheapest route first: a fill for an untextured upright rectangle, then a blit if those
// are preferred, then two batched triangles. The Try methods return true when the quad is dealt
// with, even if nothing was visible, and false when it must go on as triangles.
void SdlRenderer::DrawQuad(TextureRef tex, const Vec2 pos[4], const Vec2 uv[4], Color c) {
  if (c.a <= 0) return;
  if (!tex && TryFill(pos, c)) return;
  if (preferBlits_ && tex && TryBlit(tex, pos, uv, c)) return;
  if (tex.handle != batchTexture_) {
    // The old batch has to be drawn before batchTexture_ changes, because Flush draws with
    // whatever texture is set there.
    Flush();
    batchTexture_ = tex.handle;
  }
  SDL_Color col{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  int base = static_cast<int>(verts_.size());
  for (int i = 0; i < 4; ++i) verts_.push_back(SDL_Vertex{{pos[i].x, pos[i].y}, col, {uv[i].x, uv[i].y}});
  // Corners run round the quad, so 0-2 is the shared diagonal. For the second quad of a batch base
  // is 4, giving the triangles 4, 5, 6 and 4, 6, 7.
  for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  ++stats_.quads;
}

// Fills the slots in the order TryBlit indexes them: 0 the base, 1 a plain copy for tinted draws,
// 2 and 3 mirrored copies, untinted and tinted. A slot whose texture could not be made stays null,
// and users of the set must check for that.
void SdlRenderer::MakeBlitVariants(SDL_Texture* base, SDL_Surface* picture) {
  BlitVariants v;
  v.copy[0] = base;
  SDL_Surface* mirrored = SDL_DuplicateSurface(picture);
  if (mirrored && SDL_LockSurface(mirrored) == 0) {
    for (int y = 0; y < mirrored->h; ++y) {
      // Rows are stepped by pitch, which may be wider than the pixels, and reversed as 32-bit
      // units, so the picture must have four bytes per pixel.
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(mirrored->pixels) + y * mirrored->pitch);
      std::reverse(row, row + mirrored->w);
    }
    SDL_UnlockSurface(mirrored);
  }
  for (int k = 1; k < 4; ++k) {
    SDL_Surface* src = k >= 2 ? mirrored : picture;
    if (!src) continue;
    v.copy[k] = SDL_CreateTextureFromSurface(renderer_, src);
    if (v.copy[k]) SDL_SetTextureBlendMode(v.copy[k], SDL_BLENDMODE_BLEND);
  }
  if (mirrored) SDL_FreeSurface(mirrored);
  variants_[base] = v;
}

// An upright plain rectangle is a rectangle fill; opaque, it needs no blending at all.
bool SdlRenderer::TryFill(const Vec2 pos[4], Color c) {
  // Exact comparison is meant: a tilted or skewed quad is refused and drawn as triangles.
  if (pos[0].y != pos[1].y || pos[2].y != pos[3].y || pos[0].x != pos[3].x || pos[1].x != pos[2].x) return false;
  if (pos[1].x <= pos[0].x || pos[3].y <= pos[0].y) return true;
  // Quads batched earlier lie beneath this fill, so they are drawn before it.
  Flush();
  float x0 = std::round(pos[0].x), x1 = std::round(pos[1].x), y0 = std::round(pos[0].y), y1 = std::round(pos[3].y);
  if (x1 <= x0 || y1 <= y0) return true;
  SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
  Uint8 a = ToByte(c.a);
  SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), a);
  SDL_RenderFillRectF(renderer_, &r);
  ++stats_.quads;
  ++stats_.batches;
  return true;
}

// Software rendering: an upright, unmirrored quad is a scaled blit, which SDL's software
// renderer does far faster than its triangle rasteriser.
bool SdlRenderer::TryBlit(TextureRef tex, const Vec2 posIn[4], const Vec2 uvIn[4], Color c) {
  Vec2 pos[4] = {posIn[0], posIn[1], posIn[2], posIn[3]};
  Vec2 uv[4] = {uvIn[0], uvIn[1], uvIn[2], uvIn[3]};
  if (pos[1].x < pos[0].x) {  // a quad mirrored in place: the same as mirrored texture coordinates
    std::swap(pos[0], pos[1]);
    std::swap(pos[2], pos[3]);
    std::swap(uv[0], uv[1]);
    std::swap(uv[2], uv[3]);
  }
  // The same exchange for a quad upside down: corners and their texture coordinates move together,
  // so the picture is unchanged while the corner order becomes upright.
  if (pos[3].y < pos[0].y) {
    std::swap(pos[0], pos[3]);
    std::swap(pos[1], pos[2]);
    std::swap(uv[0], uv[3]);
    std::swap(uv[1], uv[2]);
  }
  if (pos[0].y != pos[1].y || pos[2].y != pos[3].y || pos[0].x != pos[3].x || pos[1].x != pos[2].x)
    return TryRotatedBlit(tex, pos, uv, c);
  // Texture coordinates must also form an upright rectangle, since a blit reads one; a picture
  // turned within the atlas goes to triangles.
  if (uv[0].y != uv[1].y || uv[2].y != uv[3].y || uv[0].x != uv[3].x || uv[1].x != uv[2].x) return false;
  if (pos[1].x <= pos[0].x || pos[3].y <= pos[0].y || uv[3].y <= uv[0].y || uv[1].x == uv[0].x) return false;
  auto* t = static_cast<SDL_Texture*>(tex.handle);
  float u0 = uv[0].x, u1 = uv[1].x;
  bool mirrored = u1 < u0;
  Uint8 r = ToByte(c.r), g = ToByte(c.g), b = ToByte(c.b), a = ToByte(c.a);
  bool tinted = r != 255 || g != 255 || b != 255 || a != 255;
  if (auto v = variants_.find(t); v != variants_.end()) {
    // Mirrored gives 2 and tinted adds 1, so a mirrored, tinted quad takes copy 3. With that copy
    // missing, the quad falls back to triangles.
    SDL_Texture* pick = v->second.copy[(mirrored ? 2 : 0) + (tinted ? 1 : 0)];
    if (!pick) return false;
    t = pick;
    if (mirrored) {  // the same picture, read from the mirrored copy
      // In a mirrored copy 100 wide, u from 0.3 to 0.1 becomes 0.7 to 0.9, so the source starts at
      // 70 and is 20 wide.
      u0 = 1 - u0;
      u1 = 1 - u1;
    }
  } else if (mirrored) {
    return false;
  }
  Flush();
  float tw = static_cast<float>(tex.w), th = static_cast<float>(tex.h);
  SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(uv[0].y * th)), 0, 0};
  // The size is the difference of two rounded edges, so neighbouring sprites in the atlas share
  // the same border texel position.
  src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
  src.h = static_cast<int>(std::lround(uv[3].y * th)) - src.y;
  if (src.w <= 0 || src.h <= 0) return true;
  // Whole-pixel edges, rounded the same way for neighbours, so 9-slice cells and tiles meet
  // without a gap (SDL's software path would cut each rectangle's position and size apart).
  float x0 = std::round(pos[0].x), x1 = std::round(pos[1].x), y0 = std::round(pos[0].y), y1 = std::round(pos[3].y);
  if (x1 <= x0 || y1 <= y0) return true;
  SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  // Colour and alpha stay set on the texture, so they are written for every blit, white included.
  SDL_SetTextureColorMod(t, r, g, b);
  SDL_SetTextureAlphaMod(t, a);
  SDL_RenderCopyF(renderer_, t, &src, &dst);
  ++stats_.quads;
  ++stats_.batches;
  return true;
}

// Draws a turned rectangle as an upright one of the same size, rotated about its centre. It relies
// on the corner order TryBlit passes on, and expresses mirroring as SDL flips instead of using the
// mirrored copies.
bool SdlRenderer::TryRotatedBlit(TextureRef tex, const Vec2 pos[4], const Vec2 uv[4], Color c) {
  if (uv[0].y != uv[1].y || uv[2].y != uv[3].y || uv[0].x != uv[3].x || uv[1].x != uv[2].x) return false;
  Vec2 ex = pos[1] - pos[0], ey = pos[3] - pos[0];
  float w = ex.Length(), h = ey.Length();
  if (w < 1e-3f || h < 1e-3f) return true;
  // The dot product is compared relative to the side lengths, so the limit is the same for small
  // and large quads: roughly 0.06 degrees away from a right angle.
  if (std::fabs(ex.x * ey.x + ex.y * ey.y) > 1e-3f * w * h) return false;  // not a rectangle
  float cross = ex.x * ey.y - ex.y * ey.x;
  int flip = 0;
  if (cross < 0) flip |= SDL_FLIP_VERTICAL;  // mirrored: an upright rectangle turned and flipped
  if (uv[1].x < uv[0].x) flip ^= SDL_FLIP_HORIZONTAL;
  // The flips use XOR so that two cancel: a mirrored quad whose v also runs backwards ends up with
  // no vertical flip.
  if (uv[3].y < uv[0].y) flip ^= SDL_FLIP_VERTICAL;
  Flush();
  auto* t = static_cast<SDL_Texture*>(tex.handle);
  Uint8 r = ToByte(c.r), g = ToByte(c.g), b = ToByte(c.b), a = ToByte(c.a);
  bool tinted = r != 255 || g != 255 || b != 255 || a != 255;
  if (auto v = variants_.find(t); v != variants_.end() && v->second.copy[tinted ? 1 : 0])
    t = v->second.copy[tinted ? 1 : 0];
  float tw = static_cast<float>(tex.w), th = static_cast<float>(tex.h);
  float u0 = std::min(uv[0].x, uv[1].x), u1 = std::max(uv[0].x, uv[1].x);
  float v0 = std::min(uv[0].y, uv[3].y), v1 = std::max(uv[0].y, uv[3].y);
  SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0, 0};
  src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
  src.h = static_cast<int>(std::lround(v1 * th)) - src.y;
  if (src.w <= 0 || src.h <= 0) return true;
  Vec2 mid{(pos[0].x + pos[2].x) * 0.5f, (pos[0].y + pos[2].y) * 0.5f};
  SDL_FRect dst{mid.x - w * 0.5f, mid.y - h * 0.5f, w, h};
  // The angle follows the top edge. With y pointing down, an edge of (0, 10) gives 90 degrees,
  // which SDL turns clockwise.
  double angle = std::atan2(ex.y, ex.x) * 180.0 / 3.14159265358979;
  SDL_SetTextureColorMod(t, r, g, b);
  SDL_SetTextureAlphaMod(t, a);
  SDL_RenderCopyExF(renderer_, t, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  ++stats_.quads;
  ++stats_.batches;
  return true;
}

// Pending quads belong to the previous clip, hence the flush first.
void SdlRenderer::SetClip(const Rect* px) {
  Flush();
  if (!px) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  int x0 = static_cast<int>(std::floor(px->x)), y0 = static_cast<int>(std::floor(px->y));
  // Edges are widened to whole pixels: x 10.4 with width 5.2 covers 10 to 16, so partly covered
  // pixels stay visible.
  int x1 = static_cast<int>(std::ceil(px->x + px->w)), y1 = static_cast<int>(std::ceil(px->y + px->h));
  SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (r.w == 0 || r.h == 0) r = {-1, -1, 1, 1};  // an empty clip still hides everything
  SDL_RenderSetClipRect(renderer_, &r);
}

TextureRef SdlRenderer::AtlasTexture(const SpriteAtlas& atlas) {
  auto it = atlases_.find(atlas.id());
  if (it == atlases_.end()) {
    AtlasEntry e;
    if (atlas.picture()) {
      e.texture = SDL_CreateTextureFromSurface(renderer_, atlas.picture());
      if (e.texture) {
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        e.w = atlas.pictureWidth();
        e.h = atlas.pictureHeight();
        // Decided once, when the atlas texture is made. An atlas cached without copies keeps none
        // if blits are switched on later, and its mirrored upright quads then go to triangles.
        if (WantsBlitVariants()) MakeBlitVariants(e.texture, atlas.picture());
        OnTextureMade(e.texture, atlas.picture());
      } else {
        LogError("cannot make a texture of the atlas '" + atlas.path() + "': " + SDL_GetError());
      }
    }
    // A failed entry is stored too, so the error is logged once and not on each draw.
    it = atlases_.emplace(atlas.id(), e).first;
  }
  return {it->second.texture, it->second.w, it->second.h};
}

// Finds or renders a text run and stamps it with the current frame. Runs left unstamped may be
// evicted, so callers should ask again each frame instead of keeping the result.
TextureRef SdlRenderer::TextTexture(std::string_view text, FontFace face, int pixelSize, int wrapWidth,
                                    TextAlign align) {
  if (text.empty() || pixelSize <= 0) return {};
  int f = static_cast<int>(face), a = static_cast<int>(align);
  // All negative widths mean no wrapping and so share one cache entry with 0.
  if (wrapWidth < 0) wrapWidth = 0;
  uint64_t key = TextKey(text, f, pixelSize, wrapWidth, a);
  auto it = texts_.find(key);
  if (it != texts_.end() && (it->second.text != text || it->second.face != f || it->second.size != pixelSize ||
                             it->second.wrap != wrapWidth || it->second.align != a)) {
    // A hash collision: the newer run takes the slot.
    if (it->second.texture) {
      OnTextureFreed(it->second.texture);
      SDL_DestroyTexture(it->second.texture);
    }
    texts_.erase(it);
    it = texts_.end();
  }
  if (it == texts_.end()) {
    TextEntry e;
    e.text.assign(text);
    e.face = f;
    e.size = pixelSize;
    e.wrap = wrapWidth;
    e.align = a;
    if (TTF_Font* font = Fonts::Get(face, pixelSize)) {
      // Rendered in white so that one cached texture serves every text colour through the tint.
      SDL_Color white{255, 255, 255, 255};
      SDL_Surface* s = nullptr;
      // A line break needs the wrapping call even at width 0, where SDL_ttf breaks only at the
      // newlines.
      bool multiline = wrapWidth > 0 || e.text.find('\n') != std::string::npos;
      if (multiline) {
        TTF_SetFontWrappedAlign(font, a == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                      : a == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                               : TTF_WRAPPED_ALIGN_RIGHT);
        s = TTF_RenderUTF8_Blended_Wrapped(font, e.text.c_str(), white, static_cast<Uint32>(wrapWidth));
      } else {
        s = TTF_RenderUTF8_Blended(font, e.text.c_str(), white);
      }
      if (s) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, s);
        if (e.texture) {
          SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
          e.w = s->w;
          e.h = s->h;
          OnTextureMade(e.texture, s);
        }
        SDL_FreeSurface(s);
      }
    }
    it = texts_.emplace(key, std::move(e)).first;
  }
  // This stamp protects the entry from eviction at the end of this frame.
  it->second.lastUsed = frame_;
  return {it->second.texture, it->second.w, it->second.h};
}

void SdlRenderer::EvictTexts() {
  if (texts_.size() <= kTextSoftLimit) return;
  for (auto it = texts_.begin(); it != texts_.end();) {
    // Over 512 entries, a run last used at frame 100 survives frame 220 and goes at 221. Above
    // 4096, entries go regardless of age until the count is back there, except those used this
    // frame.
    if (frame_ - it->second.lastUsed > kTextIdleFrames || texts_.size() > 8 * kTextSoftLimit) {
      if (it->second.lastUsed == frame_) {
        ++it;
        continue;
      }
      if (it->second.texture) {
        OnTextureFreed(it->second.texture);
        SDL_DestroyTexture(it->second.texture);
      }
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderer::EndFrame() {
  Flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
  Present();
  ++stats_.frames;
  // Evicting comes after the flush and Present, when no pending batch still refers to a text
  // texture.
  EvictTexts();
}

}  // namespace eng
