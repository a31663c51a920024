#include "engine/render/soft_raster.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

// The blends follow SDL's software blitters to within one step, so pictures match what SDL's
// own blits drew: per-pixel alpha with a shift by 8 for plain pictures, and divisions by 255
// for tinted ones and fills.
inline uint32_t Over(uint32_t d, uint32_t s) {
  const uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  const uint32_t ia = 255 - a;
  const uint32_t rb = ((((s & 0x00ff00ffu) * a) >> 8) & 0x00ff00ffu) + ((((d & 0x00ff00ffu) * ia) >> 8) & 0x00ff00ffu);
  const uint32_t g = ((((s >> 8) & 0xffu) * a) >> 8) + ((((d >> 8) & 0xffu) * ia) >> 8);
  const uint32_t da = ((255 * a) >> 8) + (((d >> 24) * ia) >> 8);
  return (da << 24) | rb | (g << 8);
}

// The source multiplied by a colour, then "over" with straight alpha.
inline uint32_t OverTinted(uint32_t d, uint32_t s, Rgba8 m) {
  uint32_t sa = (s >> 24) * m.a / 255;
  if (sa == 0) return d;
  uint32_t sr = ((s >> 16) & 0xffu) * m.r / 255, sg = ((s >> 8) & 0xffu) * m.g / 255, sb = (s & 0xffu) * m.b / 255;
  if (sa == 255) return 0xff000000u | (sr << 16) | (sg << 8) | sb;
  sr = sr * sa / 255;
  sg = sg * sa / 255;
  sb = sb * sa / 255;
  const uint32_t ia = 255 - sa;
  const uint32_t r = sr + ia * ((d >> 16) & 0xffu) / 255, g = sg + ia * ((d >> 8) & 0xffu) / 255,
                 b = sb + ia * (d & 0xffu) / 255, a = sa + ia * (d >> 24) / 255;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

inline uint32_t Pack(Rgba8 c) {
  return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
}

}  // namespace

std::shared_ptr<SoftTexture> SoftTexture::FromSurface(SDL_Surface* s) {
  if (!s || s->w <= 0 || s->h <= 0) return nullptr;
  SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return nullptr;
  auto t = std::make_shared<SoftTexture>();
  t->w = argb->w;
  t->h = argb->h;
  t->px.resize(static_cast<size_t>(t->w) * static_cast<size_t>(t->h));
  bool locked = SDL_MUSTLOCK(argb) ? SDL_LockSurface(argb) == 0 : true;
  if (locked) {
    for (int y = 0; y < t->h; ++y)
      std::memcpy(&t->px[static_cast<size_t>(y) * static_cast<size_t>(t->w)],
                  static_cast<const Uint8*>(argb->pixels) + static_cast<size_t>(y) * static_cast<size_t>(argb->pitch),
                  static_cast<size_t>(t->w) * 4);
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
  }
  if (argb != s) SDL_FreeSurface(argb);
  return locked ? t : nullptr;
}

PixelBox PixelBox::Intersect(const PixelBox& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

SoftRaster::SoftRaster() { cmds_.reserve(4096); }

SoftRaster::~SoftRaster() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void SoftRaster::SetTarget(uint32_t* pixels, int w, int h, int pitch) {
  pixels_ = pixels;
  w_ = w;
  h_ = h;
  pitch_ = pitch;
  cmds_.clear();
}

int SoftRaster::bands() const {
  if (h_ <= 0) return 1;
  if (bandsWanted_ > 0) return std::clamp(bandsWanted_, 1, std::min(h_, 16));
  // Small pictures (tests, thumbnails) are not worth waking threads for.
  if (static_cast<int64_t>(w_) * h_ < 256 * 1024) return 1;
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, std::min(h_, 8));
}

void SoftRaster::Fill(PixelBox dst, Rgba8 c, PixelBox clip) {
  if (c.a == 0) return;
  Cmd cmd;
  cmd.kind = Kind::Fill;
  cmd.color = c;
  cmd.box = dst.Intersect(clip).Intersect({0, 0, w_, h_});
  if (cmd.box.empty()) return;
  // An opaque fill of the whole picture (the world's background) hides all drawn before it.
  if (c.a == 255 && cmd.box.x0 == 0 && cmd.box.y0 == 0 && cmd.box.x1 == w_ && cmd.box.y1 == h_) cmds_.clear();
  cmds_.push_back(cmd);
}

void SoftRaster::Blit(const SoftTexture* tex, PixelBox src, PixelBox dst, bool flipX, bool flipY, Rgba8 mod,
                      PixelBox clip) {
  if (!tex || mod.a == 0 || dst.empty()) return;
  src = src.Intersect({0, 0, tex->w, tex->h});
  if (src.empty()) return;
  Cmd cmd;
  cmd.kind = Kind::Blit;
  cmd.tex = tex;
  cmd.src = src;
  cmd.dst = dst;
  cmd.flipX = flipX;
  cmd.flipY = flipY;
  cmd.color = mod;
  cmd.box = dst.Intersect(clip).Intersect({0, 0, w_, h_});
  if (!cmd.box.empty()) cmds_.push_back(cmd);
}

void SoftRaster::Quad(const SoftTexture* tex, Vec2 p0, Vec2 p1, Vec2 p3, Vec2 uv0, Vec2 uv1, Vec2 uv3, PixelBox src,
                      Rgba8 mod, PixelBox clip) {
  // Callers turn texture coordinates that run along both edges into plain triangles instead.
  if (mod.a == 0 || uv1.y != uv0.y || uv3.x != uv0.x) return;
  if (tex) {
    src = src.Intersect({0, 0, tex->w, tex->h});
    if (src.empty()) return;
  }
  const float ex = p1.x - p0.x, ey = p1.y - p0.y, fx = p3.x - p0.x, fy = p3.y - p0.y;
  const float det = ex * fy - ey * fx;
  if (!std::isfinite(det) || std::fabs(det) < 1e-6f) return;
  const Vec2 p2{p1.x + fx, p1.y + fy};
  float minX = std::min({p0.x, p1.x, p2.x, p3.x}), maxX = std::max({p0.x, p1.x, p2.x, p3.x});
  float minY = std::min({p0.y, p1.y, p2.y, p3.y}), maxY = std::max({p0.y, p1.y, p2.y, p3.y});
  // Off-screen or absurd corners are culled before they become integers.
  PixelBox view = clip.Intersect({0, 0, w_, h_});
  if (view.empty() || !(maxX > static_cast<float>(view.x0)) || !(minX < static_cast<float>(view.x1)) ||
      !(maxY > static_cast<float>(view.y0)) || !(minY < static_cast<float>(view.y1)))
    return;
  Cmd cmd;
  cmd.kind = Kind::Quad;
  cmd.tex = tex;
  cmd.src = src;
  cmd.color = mod;
  cmd.box = PixelBox{static_cast<int>(std::floor(std::max(minX, static_cast<float>(view.x0)))),
                     static_cast<int>(std::floor(std::max(minY, static_cast<float>(view.y0)))),
                     static_cast<int>(std::ceil(std::min(maxX, static_cast<float>(view.x1)))),
                     static_cast<int>(std::ceil(std::min(maxY, static_cast<float>(view.y1))))}
                 .Intersect(view);
  if (cmd.box.empty()) return;
  cmd.ox = p0.x;
  cmd.oy = p0.y;
  cmd.m00 = fy / det;
  cmd.m01 = -fx / det;
  cmd.m10 = -ey / det;
  cmd.m11 = ex / det;
  cmd.u0 = uv0.x;
  cmd.du = uv1.x - uv0.x;
  cmd.v0 = uv0.y;
  cmd.dv = uv3.y - uv0.y;
  cmds_.push_back(cmd);
}

void SoftRaster::DrawFill(const Cmd& c, int y0, int y1) const {
  const uint32_t col = Pack(c.color);
  const int n = c.box.x1 - c.box.x0;
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels_) + static_cast<size_t>(y) * pitch_) + c.box.x0;
    if (c.color.a == 255) {
      std::fill(row, row + n, col);
    } else {
      for (int i = 0; i < n; ++i) row[i] = OverTinted(row[i], col, Rgba8{});
    }
  }
}

void SoftRaster::DrawBlit(const Cmd& c, int y0, int y1) const {
  const int sw = c.src.x1 - c.src.x0, sh = c.src.y1 - c.src.y0;
  const int dw = c.dst.x1 - c.dst.x0, dh = c.dst.y1 - c.dst.y0;
  // Nearest sampling with 16.16 steps from the middle of the first step, as SDL's scaled blits.
  const int64_t incx = (static_cast<int64_t>(sw) << 16) / dw, incy = (static_cast<int64_t>(sh) << 16) / dh;
  const bool tinted = !c.color.white();
  const bool scaled = sw != dw || sh != dh;
  const bool unscaled = !scaled && !c.flipX;
  const bool divide = scaled && c.dst.x0 >= 0 && c.dst.y0 >= 0 && c.dst.x1 <= w_ && c.dst.y1 <= h_;
  const int n = c.box.x1 - c.box.x0;
  const int firstI = c.box.x0 - c.dst.x0;
  for (int y = y0; y < y1; ++y) {
    int j = static_cast<int>((incy / 2 + static_cast<int64_t>(y - c.dst.y0) * incy) >> 16);
    int sy = c.flipY ? c.src.y1 - 1 - j : c.src.y0 + j;
    const uint32_t* srow = c.tex->px.data() + static_cast<size_t>(sy) * static_cast<size_t>(c.tex->w);
    uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels_) + static_cast<size_t>(y) * pitch_) + c.box.x0;
    if (unscaled) {
      const uint32_t* s = srow + c.src.x0 + firstI;
      if (tinted) {
        for (int i = 0; i < n; ++i) row[i] = OverTinted(row[i], s[i], c.color);
      } else {
        for (int i = 0; i < n; ++i) row[i] = Over(row[i], s[i]);
      }
      continue;
    }
    int64_t pos = incx / 2 + static_cast<int64_t>(firstI) * incx;
    for (int i = 0; i < n; ++i, pos += incx) {
      int k = static_cast<int>(pos >> 16);
      uint32_t s = srow[c.flipX ? c.src.x1 - 1 - k : c.src.x0 + k];
      // SDL's scaled blits blend with divisions by 255 even untinted; its 1:1 blits (and
      // scaled ones across the picture's edge, stretched to a copy first) shift by 8.
      row[i] = tinted || divide ? OverTinted(row[i], s, c.color) : Over(row[i], s);
    }
  }
}

namespace {

// The pixels x of a row where 0 <= a * (x + 0.5 - o) + b < 1, widened by one at each end
// (the exact test runs per pixel); empty when lo >= hi.
void SpanWhere(float a, float b, float o, int& lo, int& hi) {
  if (std::fabs(a) < 1e-12f) {
    if (!(b >= 0 && b < 1)) hi = lo;
    return;
  }
  float e0 = -b / a + o - 0.5f, e1 = (1 - b) / a + o - 0.5f;
  if (e0 > e1) std::swap(e0, e1);
  if (!(e1 >= static_cast<float>(lo) - 1) || !(e0 <= static_cast<float>(hi) + 1)) {
    hi = lo;
    return;
  }
  lo = std::max(lo, static_cast<int>(std::floor(e0)) - 1);
  hi = std::min(hi, static_cast<int>(std::ceil(e1)) + 2);
}

}  // namespace

void SoftRaster::DrawQuad(const Cmd& c, int y0, int y1) const {
  const bool tinted = !c.color.white();
  const uint32_t plain = Pack(c.color);
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels_) + static_cast<size_t>(y) * pitch_);
    const float qy = static_cast<float>(y) + 0.5f - c.oy;
    int lo = c.box.x0, hi = c.box.x1;
    SpanWhere(c.m00, c.m01 * qy, c.ox, lo, hi);
    SpanWhere(c.m10, c.m11 * qy, c.ox, lo, hi);
    for (int x = lo; x < hi; ++x) {
      const float qx = static_cast<float>(x) + 0.5f - c.ox;
      const float s = c.m00 * qx + c.m01 * qy, t = c.m10 * qx + c.m11 * qy;
      if (!(s >= 0 && s < 1 && t >= 0 && t < 1)) continue;
      if (!c.tex) {
        row[x] = OverTinted(row[x], plain, Rgba8{});
        continue;
      }
      // Texel coordinates below 0 clamp to the sprite's edge, so truncation serves as floor.
      int tx = static_cast<int>(c.u0 + s * c.du), ty = static_cast<int>(c.v0 + t * c.dv);
      tx = std::clamp(tx, c.src.x0, c.src.x1 - 1);
      ty = std::clamp(ty, c.src.y0, c.src.y1 - 1);
      uint32_t texel = c.tex->px[static_cast<size_t>(ty) * static_cast<size_t>(c.tex->w) + static_cast<size_t>(tx)];
      row[x] = tinted ? OverTinted(row[x], texel, c.color) : Over(row[x], texel);
    }
  }
}

void SoftRaster::DrawBand(int y0, int y1) const {
  for (const Cmd& c : cmds_) {
    const int a = std::max(y0, c.box.y0), b = std::min(y1, c.box.y1);
    if (a >= b) continue;
    switch (c.kind) {
      case Kind::Fill: DrawFill(c, a, b); break;
      case Kind::Blit: DrawBlit(c, a, b); break;
      case Kind::Quad: DrawQuad(c, a, b); break;
    }
  }
}

void SoftRaster::Execute() {
  if (cmds_.empty() || !pixels_) {
    cmds_.clear();
    return;
  }
  RunBands(bands());
  cmds_.clear();
}

void SoftRaster::RunBands(int n) {
  if (n <= 1) {
    DrawBand(0, h_);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    while (static_cast<int>(workers_.size()) < n - 1) {
      int index = static_cast<int>(workers_.size()) + 1;
      workers_.emplace_back([this, index] { WorkerLoop(index); });
    }
    ++job_;
    jobBands_ = n;
    remaining_ = n - 1;
  }
  wake_.notify_all();
  DrawBand(0, h_ / n);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return remaining_ == 0; });
}

void SoftRaster::WorkerLoop(int index) {
  uint64_t seen = 0;
  for (;;) {
    int n = 0;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return quit_ || job_ != seen; });
      if (quit_) return;
      seen = job_;
      n = jobBands_;
    }
    if (index >= n) continue;
    const int64_t h = h_;
    DrawBand(static_cast<int>(h * index / n), static_cast<int>(h * (index + 1) / n));
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (--remaining_ == 0) done_.notify_one();
    }
  }
}

}  // namespace eng
