#include "engine/render/soft_raster.h"

#include <SDL2/SDL.h>

#include <emmintrin.h>

#include <algorithm>
#include <chrono>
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

// x / 255, exactly, for x up to 255 * 255: a product of two bytes.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// The source multiplied by a colour, then "over" with straight alpha.
inline uint32_t OverTinted(uint32_t d, uint32_t s, Rgba8 m) {
  uint32_t sa = Div255((s >> 24) * m.a);
  if (sa == 0) return d;
  uint32_t sr = Div255(((s >> 16) & 0xffu) * m.r), sg = Div255(((s >> 8) & 0xffu) * m.g), sb = Div255((s & 0xffu) * m.b);
  if (sa == 255) return 0xff000000u | (sr << 16) | (sg << 8) | sb;
  sr = Div255(sr * sa);
  sg = Div255(sg * sa);
  sb = Div255(sb * sa);
  const uint32_t ia = 255 - sa;
  const uint32_t r = sr + Div255(ia * ((d >> 16) & 0xffu)), g = sg + Div255(ia * ((d >> 8) & 0xffu)),
                 b = sb + Div255(ia * (d & 0xffu)), a = sa + Div255(ia * (d >> 24));
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Div255 on eight 16-bit lanes.
inline __m128i Div255x8(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// TintOpaque's sums for two pixels as 16-bit lanes (b, g, r, a each).
inline __m128i TintTwo(__m128i t, __m128i d, __m128i mul, __m128i sa, __m128i ia, __m128i alphaLane, bool blend) {
  __m128i c = Div255x8(_mm_mullo_epi16(t, mul));
  if (!blend) return _mm_or_si128(_mm_andnot_si128(alphaLane, c), _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
  c = Div255x8(_mm_mullo_epi16(c, sa));
  c = _mm_or_si128(_mm_andnot_si128(alphaLane, c), _mm_and_si128(alphaLane, sa));
  return _mm_add_epi16(c, Div255x8(_mm_mullo_epi16(d, ia)));
}

// OverTinted for a run of opaque texels, where the alpha is the tint's throughout: no tests
// per texel, four at a time. Texel i lands on pixel i, or on pixel n - 1 - i when reversed.
void TintOpaque(uint32_t* d, const uint32_t* s, int n, Rgba8 m, bool reversed) {
  const uint32_t sa = m.a, ia = 255 - sa;
  int i = 0;
  {
    const __m128i zero = _mm_setzero_si128();
    const __m128i mul = _mm_setr_epi16(m.b, m.g, m.r, 0, m.b, m.g, m.r, 0);
    const __m128i vsa = _mm_set1_epi16(static_cast<short>(sa)), via = _mm_set1_epi16(static_cast<short>(ia));
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const bool blend = sa != 255;
    for (; i + 4 <= n; i += 4) {
      __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      uint32_t* out = reversed ? d + (n - 4 - i) : d + i;
      if (reversed) t = _mm_shuffle_epi32(t, _MM_SHUFFLE(0, 1, 2, 3));
      const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
      const __m128i lo = TintTwo(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(o, zero), mul, vsa, via, alphaLane, blend);
      const __m128i hi = TintTwo(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(o, zero), mul, vsa, via, alphaLane, blend);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
    }
  }
  for (; i < n; ++i) {
    const uint32_t t = s[i];
    uint32_t& out = d[reversed ? n - 1 - i : i];
    uint32_t r = Div255(((t >> 16) & 0xffu) * m.r), g = Div255(((t >> 8) & 0xffu) * m.g), b = Div255((t & 0xffu) * m.b);
    if (sa == 255) {
      out = 0xff000000u | (r << 16) | (g << 8) | b;
      continue;
    }
    const uint32_t o = out;
    r = Div255(r * sa) + Div255(ia * ((o >> 16) & 0xffu));
    g = Div255(g * sa) + Div255(ia * ((o >> 8) & 0xffu));
    b = Div255(b * sa) + Div255(ia * (o & 0xffu));
    const uint32_t a = sa + Div255(ia * (o >> 24));
    out = (a << 24) | (r << 16) | (g << 8) | b;
  }
}

// Over and OverTinted on four pixels at once, lane for lane the same integer steps, so the same
// bytes. Texels with alpha 0 keep the pixel; opaque ones replace it (Over) or are tinted alone.
inline __m128i AlphaOf(__m128i px) { return _mm_srli_epi32(px, 24); }

// The alpha lane of each pixel (16-bit lanes b, g, r, a) copied to all four of its lanes.
inline __m128i SpreadAlpha(__m128i x) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

inline __m128i OverTwo(__m128i s, __m128i d) {
  const __m128i a = SpreadAlpha(s), ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
  // The alpha lane takes 255 * a, as the scalar blend's does.
  const __m128i s255 = _mm_or_si128(s, _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255));
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s255, a), 8), _mm_srli_epi16(_mm_mullo_epi16(d, ia), 8));
}

inline __m128i Over4(__m128i d, __m128i s) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo = OverTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
  const __m128i hi = OverTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
  __m128i out = _mm_packus_epi16(lo, hi);
  const __m128i a = AlphaOf(s);
  const __m128i clear = _mm_cmpeq_epi32(a, zero), opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
  out = _mm_or_si128(_mm_andnot_si128(opaque, out), _mm_and_si128(opaque, s));
  return _mm_or_si128(_mm_andnot_si128(clear, out), _mm_and_si128(clear, d));
}

// mul: the tint as 16-bit lanes (b, g, r, a) for two pixels.
inline __m128i OverTintedTwo(__m128i s, __m128i d, __m128i mul, __m128i& sa) {
  const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
  const __m128i t = Div255x8(_mm_mullo_epi16(s, mul));  // tinted colour, and sa in the alpha lane
  sa = SpreadAlpha(t);
  const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), sa);
  __m128i c = Div255x8(_mm_mullo_epi16(t, sa));
  c = _mm_or_si128(_mm_andnot_si128(alphaLane, c), _mm_and_si128(alphaLane, sa));
  const __m128i blended = _mm_add_epi16(c, Div255x8(_mm_mullo_epi16(d, ia)));
  // Opaque after the tint: the tinted texel itself (its alpha lane is 255 already).
  const __m128i full = _mm_cmpeq_epi16(sa, _mm_set1_epi16(255));
  return _mm_or_si128(_mm_andnot_si128(full, blended), _mm_and_si128(full, t));
}

inline __m128i OverTinted4(__m128i d, __m128i s, __m128i mul) {
  const __m128i zero = _mm_setzero_si128();
  __m128i saLo, saHi;
  const __m128i lo = OverTintedTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mul, saLo);
  const __m128i hi = OverTintedTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mul, saHi);
  const __m128i out = _mm_packus_epi16(lo, hi);
  // Where the tinted alpha is 0 the pixel stays.
  const __m128i clear = _mm_cmpeq_epi32(AlphaOf(_mm_packus_epi16(saLo, saHi)), zero);
  return _mm_or_si128(_mm_andnot_si128(clear, out), _mm_and_si128(clear, d));
}

inline __m128i TintLanes(Rgba8 m) { return _mm_setr_epi16(m.b, m.g, m.r, m.a, m.b, m.g, m.r, m.a); }

// Over (or OverTinted) of texels s onto pixels d, texel i on pixel i or, reversed, n - 1 - i.
void BlendRun(uint32_t* d, const uint32_t* s, int n, Rgba8 m, bool tinted, bool reversed) {
  int i = 0;
  const __m128i mul = TintLanes(m);
  for (; i + 4 <= n; i += 4) {
    __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if (reversed) t = _mm_shuffle_epi32(t, _MM_SHUFFLE(0, 1, 2, 3));
    __m128i* out = reinterpret_cast<__m128i*>(reversed ? d + (n - 4 - i) : d + i);
    const __m128i o = _mm_loadu_si128(out);
    _mm_storeu_si128(out, tinted ? OverTinted4(o, t, mul) : Over4(o, t));
  }
  for (; i < n; ++i) {
    uint32_t& out = d[reversed ? n - 1 - i : i];
    out = tinted ? OverTinted(out, s[i], m) : Over(out, s[i]);
  }
}

inline uint32_t Pack(Rgba8 c) {
  return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
}

}  // namespace

std::shared_ptr<SoftTexture> SoftTexture::FromSurface(SDL_Surface* s, bool findRuns) {
  if (!s || s->w <= 0 || s->h <= 0) return nullptr;
  SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return nullptr;
  auto t = std::make_shared<SoftTexture>();
  t->w = argb->w;
  t->h = argb->h;
  t->stride = t->w;
  t->own_.resize(static_cast<size_t>(t->w) * static_cast<size_t>(t->h));
  bool locked = SDL_MUSTLOCK(argb) ? SDL_LockSurface(argb) == 0 : true;
  if (locked) {
    for (int y = 0; y < t->h; ++y)
      std::memcpy(&t->own_[static_cast<size_t>(y) * static_cast<size_t>(t->w)],
                  static_cast<const Uint8*>(argb->pixels) + static_cast<size_t>(y) * static_cast<size_t>(argb->pitch),
                  static_cast<size_t>(t->w) * 4);
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
  }
  if (argb != s) SDL_FreeSurface(argb);
  if (!locked) return nullptr;
  t->texels = t->own_.data();
  if (findRuns) t->FindRuns();
  return t;
}

std::shared_ptr<SoftTexture> SoftTexture::Borrow(SDL_Surface* s, std::shared_ptr<const void> owner) {
  if (!s || s->w <= 0 || s->h <= 0 || s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s) ||
      s->pitch % 4 != 0 || !s->pixels)
    return nullptr;
  auto t = std::make_shared<SoftTexture>();
  t->w = s->w;
  t->h = s->h;
  t->stride = s->pitch / 4;
  t->texels = static_cast<const uint32_t*>(s->pixels);
  t->owner_ = std::move(owner);
  t->FindRuns();
  return t;
}

void SoftTexture::FindRuns() {
  rowRuns_.clear();
  runs_.clear();
  if (w >= (1 << 14)) return;  // start x would not fit: every texel counts as mixed
  // Runs shorter than this are folded into mixed ones: a run costs more than a few blends.
  constexpr int kMinRun = 4;
  rowRuns_.reserve(static_cast<size_t>(h) + 1);
  std::vector<std::pair<int, Alpha>> raw;
  for (int y = 0; y < h; ++y) {
    rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
    const uint32_t* row = Row(y);
    raw.clear();
    for (int x = 0; x < w; ++x) {
      const uint32_t a = row[x] >> 24;
      const Alpha k = a == 0 ? kClear : a == 255 ? kOpaque : kMixed;
      if (raw.empty() || raw.back().second != k) raw.emplace_back(x, k);
    }
    auto push = [&](int x, Alpha k) {
      if (!runs_.empty() && runs_.size() > rowRuns_.back() && (runs_.back() & 3u) == k) return;
      runs_.push_back(static_cast<uint16_t>((x << 2) | k));
    };
    for (size_t i = 0; i < raw.size(); ++i) {
      const int end = i + 1 < raw.size() ? raw[i + 1].first : w;
      push(raw[i].first, end - raw[i].first < kMinRun ? kMixed : raw[i].second);
    }
  }
  rowRuns_.push_back(static_cast<uint32_t>(runs_.size()));
}

bool SoftTexture::Opaque(PixelBox src) const {
  src = src.Intersect({0, 0, w, h});
  if (src.empty()) return false;
  for (int y = src.y0; y < src.y1; ++y) {
    RunCursor run = RunsFrom(y, src.x0);
    if (run.kind() != kOpaque || run.end() < src.x1) return false;
  }
  return true;
}

PixelBox PixelBox::Intersect(const PixelBox& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

SoftRaster::SoftRaster() { cmds_.reserve(4096); }

SoftRaster::~SoftRaster() {
  Discard();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void SoftRaster::SetTarget(uint32_t* pixels, int w, int h, int pitch) {
  Discard();
  pixels_ = pixels;
  w_ = w;
  h_ = h;
  pitch_ = pitch;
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
  Push(cmd, c.a == 255 && cmd.box == PixelBox{0, 0, w_, h_});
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
  if (cmd.box.empty()) return;
  // An opaque picture over the whole frame (a stage's backdrop) hides all drawn before it, as
  // an opaque fill does: every pixel gets an opaque texel, whatever the tint's colour.
  Push(cmd, mod.a == 255 && cmd.box == PixelBox{0, 0, w_, h_} && tex->Opaque(src));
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
  Push(cmd, false);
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

// Fields are copied to locals before the loops: the stores into the picture could otherwise
// alias them (int and uint32_t may), and they would be read again for every pixel.
void SoftRaster::DrawBlit(const Cmd& c, int y0, int y1) const {
  const SoftTexture& tex = *c.tex;
  const PixelBox src = c.src, dst = c.dst, box = c.box;
  const Rgba8 mod = c.color;
  const bool flipX = c.flipX, flipY = c.flipY;
  const int sw = src.x1 - src.x0, sh = src.y1 - src.y0;
  const int dw = dst.x1 - dst.x0, dh = dst.y1 - dst.y0;
  // Nearest sampling with 16.16 steps from the middle of the first step, as SDL's scaled blits.
  const int64_t incx = (static_cast<int64_t>(sw) << 16) / dw, incy = (static_cast<int64_t>(sh) << 16) / dh;
  const bool tinted = !mod.white();
  const bool scaled = sw != dw || sh != dh;
  const bool divide = scaled && dst.x0 >= 0 && dst.y0 >= 0 && dst.x1 <= w_ && dst.y1 <= h_;
  const int n = box.x1 - box.x0;
  const int firstI = box.x0 - dst.x0;
  uint8_t* const pixels = reinterpret_cast<uint8_t*>(pixels_);
  const size_t pitch = static_cast<size_t>(pitch_);
  // Texel a pixel of the row reads: mirrored reads run backwards from the right edge.
  auto texelX = [&](int k) { return flipX ? src.x1 - 1 - k : src.x0 + k; };
  for (int y = y0; y < y1; ++y) {
    int j = static_cast<int>((incy / 2 + static_cast<int64_t>(y - dst.y0) * incy) >> 16);
    int sy = flipY ? src.y1 - 1 - j : src.y0 + j;
    const uint32_t* srow = tex.Row(sy);
    uint32_t* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * pitch) + box.x0;
    if (!scaled) {
      // Texels [a, b) of the row, in runs: clear ones leave the picture as it is (the blend
      // would too), opaque ones are copied or tinted without tests, the rest blended.
      const int a = flipX ? src.x1 - firstI - n : src.x0 + firstI, b = a + n;
      for (SoftTexture::RunCursor run = tex.RunsFrom(sy, a); run.start() < b; run.Next()) {
        const SoftTexture::Alpha kind = run.kind();
        if (kind == SoftTexture::kClear) continue;
        const int x = std::max(run.start(), a), end = std::min(run.end(), b);
        // The pixels [i0, i0 + len) of the row show texels [x, end).
        const int len = end - x, i0 = flipX ? b - end : x - a;
        const uint32_t* s = srow + x;
        uint32_t* d = row + i0;
        if (kind == SoftTexture::kOpaque) {
          if (tinted)
            TintOpaque(d, s, len, mod, flipX);
          else if (flipX)
            std::reverse_copy(s, s + len, d);
          else
            std::memcpy(d, s, static_cast<size_t>(len) * 4);
        } else {
          BlendRun(d, s, len, mod, tinted, flipX);
        }
      }
      continue;
    }
    int64_t pos = incx / 2 + static_cast<int64_t>(firstI) * incx;
    // A row whose texels all lie in one run is skipped (clear) or copied (opaque, untinted).
    const int kFirst = static_cast<int>(pos >> 16), kLast = static_cast<int>((pos + (n - 1) * incx) >> 16);
    const int lo = std::min(texelX(kFirst), texelX(kLast)), hi = std::max(texelX(kFirst), texelX(kLast)) + 1;
    const SoftTexture::RunCursor run = tex.RunsFrom(sy, lo);
    if (run.end() >= hi && run.kind() == SoftTexture::kClear) continue;
    if (run.end() >= hi && run.kind() == SoftTexture::kOpaque && !tinted) {
      for (int i = 0; i < n; ++i, pos += incx) row[i] = srow[texelX(static_cast<int>(pos >> 16))];
      continue;
    }
    for (int i = 0; i < n; ++i, pos += incx) {
      uint32_t s = srow[texelX(static_cast<int>(pos >> 16))];
      // SDL's scaled blits blend with divisions by 255 even untinted; its 1:1 blits (and
      // scaled ones across the picture's edge, stretched to a copy first) shift by 8.
      row[i] = tinted || divide ? OverTinted(row[i], s, mod) : Over(row[i], s);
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
  const Rgba8 mod = c.color;
  const uint32_t plain = Pack(mod);
  const float ox = c.ox, oy = c.oy, m00 = c.m00, m01 = c.m01, m10 = c.m10, m11 = c.m11;
  const float u0 = c.u0, du = c.du, v0 = c.v0, dv = c.dv;
  const int bx0 = c.box.x0, bx1 = c.box.x1;
  const int sx0 = c.src.x0, sy0 = c.src.y0, sx1 = c.src.x1 - 1, sy1 = c.src.y1 - 1;
  const uint32_t* const texels = c.tex ? c.tex->texels : nullptr;
  const size_t stride = c.tex ? static_cast<size_t>(c.tex->stride) : 0;
  uint8_t* const pixels = reinterpret_cast<uint8_t*>(pixels_);
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch_));
    const float qy = static_cast<float>(y) + 0.5f - oy;
    int lo = bx0, hi = bx1;
    SpanWhere(m00, m01 * qy, ox, lo, hi);
    SpanWhere(m10, m11 * qy, ox, lo, hi);
    const float sy = m01 * qy, ty = m11 * qy;
    // s and t are monotonic in x (float sums and products are), so the pixels inside the quad
    // are one run: trim the span's loose ends and the rest needs no test.
    auto inside = [&](int x) {
      const float qx = static_cast<float>(x) + 0.5f - ox;
      const float s = m00 * qx + sy, t = m10 * qx + ty;
      return s >= 0 && s < 1 && t >= 0 && t < 1;
    };
    while (lo < hi && !inside(lo)) ++lo;
    while (hi > lo && !inside(hi - 1)) --hi;
    int x = lo;
    if (texels) {
      // Four pixels at a time: the same float operations in the same order as below, so the
      // same texels.
      const __m128 vOx = _mm_set1_ps(ox), vHalf = _mm_set1_ps(0.5f), vM00 = _mm_set1_ps(m00),
                   vM10 = _mm_set1_ps(m10), vSy = _mm_set1_ps(sy), vTy = _mm_set1_ps(ty), vU0 = _mm_set1_ps(u0),
                   vDu = _mm_set1_ps(du), vV0 = _mm_set1_ps(v0), vDv = _mm_set1_ps(dv);
      const __m128i vSx0 = _mm_set1_epi32(sx0), vSx1 = _mm_set1_epi32(sx1), vSy0 = _mm_set1_epi32(sy0),
                    vSy1 = _mm_set1_epi32(sy1);
      // std::clamp on four lanes (SSE2 has no 32-bit min and max).
      auto clamp4 = [](__m128i v, __m128i lo, __m128i hi) {
        __m128i m = _mm_cmplt_epi32(v, lo);
        v = _mm_or_si128(_mm_andnot_si128(m, v), _mm_and_si128(m, lo));
        m = _mm_cmpgt_epi32(v, hi);
        return _mm_or_si128(_mm_andnot_si128(m, v), _mm_and_si128(m, hi));
      };
      const __m128i mul = TintLanes(mod);
      alignas(16) int txs[4], tys[4];
      for (; x + 4 <= hi; x += 4) {
        const __m128 qx = _mm_sub_ps(_mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(x, x + 1, x + 2, x + 3)), vHalf), vOx);
        const __m128 s4 = _mm_add_ps(_mm_mul_ps(vM00, qx), vSy), t4 = _mm_add_ps(_mm_mul_ps(vM10, qx), vTy);
        _mm_store_si128(reinterpret_cast<__m128i*>(txs),
                        clamp4(_mm_cvttps_epi32(_mm_add_ps(vU0, _mm_mul_ps(s4, vDu))), vSx0, vSx1));
        _mm_store_si128(reinterpret_cast<__m128i*>(tys),
                        clamp4(_mm_cvttps_epi32(_mm_add_ps(vV0, _mm_mul_ps(t4, vDv))), vSy0, vSy1));
        auto at = [&](int k) {
          return static_cast<int>(texels[static_cast<size_t>(tys[k]) * stride + static_cast<size_t>(txs[k])]);
        };
        const __m128i src4 = _mm_setr_epi32(at(0), at(1), at(2), at(3));
        const __m128i a = AlphaOf(src4);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xffff) continue;
        __m128i* out = reinterpret_cast<__m128i*>(row + x);
        if (!tinted && _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xffff) {
          _mm_storeu_si128(out, src4);
          continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        _mm_storeu_si128(out, tinted ? OverTinted4(d, src4, mul) : Over4(d, src4));
      }
    }
    for (; x < hi; ++x) {
      const float qx = static_cast<float>(x) + 0.5f - ox;
      const float s = m00 * qx + sy, t = m10 * qx + ty;
      if (!texels) {
        row[x] = OverTinted(row[x], plain, Rgba8{});
        continue;
      }
      // Texel coordinates below 0 clamp to the sprite's edge, so truncation serves as floor.
      int tx = static_cast<int>(u0 + s * du), ty2 = static_cast<int>(v0 + t * dv);
      tx = std::clamp(tx, sx0, sx1);
      ty2 = std::clamp(ty2, sy0, sy1);
      const uint32_t texel = texels[static_cast<size_t>(ty2) * stride + static_cast<size_t>(tx)];
      row[x] = tinted ? OverTinted(row[x], texel, mod) : Over(row[x], texel);
    }
  }
}

void SoftRaster::DrawCmd(const Cmd& c, int y0, int y1) const {
  const int a = std::max(y0, c.box.y0), b = std::min(y1, c.box.y1);
  if (a >= b) return;
  switch (c.kind) {
    case Kind::Fill: DrawFill(c, a, b); break;
    case Kind::Blit: DrawBlit(c, a, b); break;
    case Kind::Quad: DrawQuad(c, a, b); break;
  }
}

void SoftRaster::DrawBand(int y0, int y1) const {
  for (const Cmd& c : cmds_) DrawCmd(c, y0, y1);
}

namespace {
// Commands handed to the workers at a time: often enough that they keep up with recording,
// seldom enough that they do not fight over the counter's cache line.
constexpr size_t kPublishEvery = 32;
// Strips per worker: a worker the system holds up stalls only its strip, and whoever is free
// draws the rest.
constexpr int kStripsPerBand = 4;

int64_t NowNs() {
  using std::chrono::steady_clock;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void SoftRaster::Push(const Cmd& cmd, bool hidesAll) {
  // The workers read cmds_ in place, so it must not move: when full, what is there is drawn.
  if (cmds_.size() == cmds_.capacity()) {
    Execute();
    cmds_.reserve(cmds_.capacity() * 2);
  }
  if (hidesAll) {
    // What the workers have not been handed yet is forgotten; what they have, they may skip.
    const size_t handed = streaming_ ? published_.load(std::memory_order_relaxed) : 0;
    cmds_.resize(handed);
    if (handed > 0) skip_.store(handed, std::memory_order_relaxed);
  }
  cmds_.push_back(cmd);
  if (streaming_) {
    if (cmds_.size() - published_.load(std::memory_order_relaxed) >= kPublishEvery) Publish(false);
    return;
  }
  if (timing_ || cmds_.size() > 1) return;  // drawn at Execute
  const int n = pixels_ ? bands() : 1;
  if (n <= 1) return;  // drawn at Execute on this thread
  // The frame's first command.
  timing_ = true;
  frameStart_ = NowNs();
  overlapping_ = ChooseOverlap();
  if (overlapping_) StartJob(n, false);
}

void SoftRaster::StartJob(int n, bool whole) {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return remaining_ == 0; });  // the last job's workers are out
  while (static_cast<int>(workers_.size()) < n) {
    const int index = static_cast<int>(workers_.size());
    workers_.emplace_back([this, index] { WorkerLoop(index); });
  }
  const int strips = std::min(h_, n * kStripsPerBand);
  if (static_cast<int>(strips_.size()) < strips) strips_ = std::vector<Strip>(static_cast<size_t>(strips));
  for (int k = 0; k < strips; ++k) {
    strips_[k].y0 = static_cast<int>(static_cast<int64_t>(h_) * k / strips);
    strips_[k].y1 = static_cast<int>(static_cast<int64_t>(h_) * (k + 1) / strips);
    strips_[k].done.store(0, std::memory_order_relaxed);
    strips_[k].busy.store(false, std::memory_order_relaxed);
  }
  published_.store(whole ? cmds_.size() : 0, std::memory_order_relaxed);
  skip_.store(0, std::memory_order_relaxed);
  closed_.store(whole, std::memory_order_relaxed);
  jobCmds_ = cmds_.data();
  jobBands_ = n;
  jobStrips_ = strips;
  remaining_ = n;
  ++job_;
  streaming_ = true;
  wake_.notify_all();
}

void SoftRaster::Times::Add(int64_t v) {
  ns[next] = v;
  next = (next + 1) % 5;
  count = std::min(count + 1, 5);
}

int64_t SoftRaster::Times::Median() const {
  int64_t v[5];
  std::copy(ns, ns + count, v);
  std::nth_element(v, v + count / 2, v + count);
  return v[count / 2];
}

bool SoftRaster::ChooseOverlap() {
  if (overlapWanted_ != Overlap::Auto) return overlapWanted_ == Overlap::Always;
  ++frames_;
  if (wholeTimes_.count < 3) return false;  // each way is tried a few times first
  if (overlapTimes_.count < 3) return true;
  // Drawing early must win clearly: when the two are close, the machine is busy, and drawing
  // once recorded is the way that holds up when it gets busier.
  const bool overlapQuicker = overlapTimes_.Median() * 8 < wholeTimes_.Median() * 7;
  // Now and then the slower way again: the load may have changed since it was last timed.
  return frames_ % 64 == 0 ? !overlapQuicker : overlapQuicker;
}

void SoftRaster::Timed(bool overlapped, int64_t ns) { (overlapped ? overlapTimes_ : wholeTimes_).Add(ns); }

void SoftRaster::Publish(bool last) {
  published_.store(cmds_.size(), std::memory_order_seq_cst);
  if (last) closed_.store(true, std::memory_order_seq_cst);
  // A worker counts itself a sleeper before it looks at the counts a last time, so one of the
  // two sees the other.
  if (sleepers_.load(std::memory_order_seq_cst) > 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    more_.notify_all();
  }
}

void SoftRaster::Finish(bool draw) {
  if (!streaming_ && draw && timing_ && pixels_ && !cmds_.empty()) {
    const int n = bands();
    if (n > 1) StartJob(n, true);  // recorded whole: every strip can be drawn at once
  }
  if (streaming_) {
    if (!draw) {
      skip_.store(published_.load(std::memory_order_relaxed), std::memory_order_relaxed);
      cmds_.resize(published_.load(std::memory_order_relaxed));
    }
    Publish(true);
    DrawStrips(jobCmds_, jobStrips_, 0, true);  // rather than wait, draw what is left
    streaming_ = false;
  } else if (draw && pixels_ && !cmds_.empty()) {
    DrawBand(0, h_);
  }
  if (timing_ && draw) Timed(overlapping_, NowNs() - frameStart_);
  timing_ = false;
  cmds_.clear();
}

void SoftRaster::Execute() { Finish(true); }

void SoftRaster::Discard() {
  Finish(false);
  // Workers may still be looking for strips to draw; the picture may go once they are out.
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return remaining_ == 0; });
}

void SoftRaster::DrawStrips(const Cmd* cmds, int strips, int first, bool caller) {
  for (;;) {
    // Closed first: the count read after it is the last one.
    const bool closed = closed_.load(std::memory_order_acquire);
    const size_t end = published_.load(std::memory_order_acquire);
    // Read before the strips: a strip let go of after this changes it.
    const uint32_t released = released_.load(std::memory_order_seq_cst);
    bool finished = true, drew = false;
    for (int i = 0; i < strips; ++i) {
      Strip& st = strips_[(first + i) % strips];
      if (st.done.load(std::memory_order_acquire) >= end) continue;
      finished = false;
      // Whoever takes a strip sees all its previous holders drew there.
      if (st.busy.exchange(true, std::memory_order_acquire)) continue;
      size_t pos = std::max(st.done.load(std::memory_order_relaxed), skip_.load(std::memory_order_relaxed));
      for (; pos < end; ++pos) DrawCmd(cmds[pos], st.y0, st.y1);
      st.done.store(std::max(pos, end), std::memory_order_release);
      st.busy.store(false, std::memory_order_release);
      released_.fetch_add(1, std::memory_order_seq_cst);
      if (callerWaits_.load(std::memory_order_seq_cst)) released_.notify_all();
      drew = true;
    }
    if (closed && finished) return;
    if (drew) continue;
    if (!closed) {
      WaitForMore(end);
      continue;
    }
    // Only strips others are drawing are left. A worker is done; the caller sleeps until one
    // is let go of: spinning here would take the core from the thread it waits for, on a
    // machine with none to spare.
    if (!caller) return;
    callerWaits_.store(true, std::memory_order_seq_cst);
    released_.wait(released, std::memory_order_seq_cst);
    callerWaits_.store(false, std::memory_order_relaxed);
  }
}

void SoftRaster::WaitForMore(size_t pos) {
  // Recording hands out commands every few microseconds: spin a little, then give the core to
  // whoever wants it (the recording thread, on a busy machine) for up to a millisecond, a whole
  // frame's recording, rather than sleep and be woken late; then sleep.
  const auto start = std::chrono::steady_clock::now();
  for (int spin = 1;; ++spin) {
    if (published_.load(std::memory_order_acquire) > pos || closed_.load(std::memory_order_acquire)) return;
    if (spin < 256) {
      _mm_pause();
      continue;
    }
    std::this_thread::yield();
    if (spin % 16 == 0 && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(1)) break;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  sleepers_.fetch_add(1, std::memory_order_seq_cst);
  more_.wait(lock, [&] {
    return published_.load(std::memory_order_seq_cst) > pos || closed_.load(std::memory_order_seq_cst);
  });
  sleepers_.fetch_sub(1, std::memory_order_relaxed);
}

void SoftRaster::WorkerLoop(int index) {
  uint64_t seen = 0;
  for (;;) {
    int n = 0, strips = 0;
    const Cmd* cmds = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return quit_ || job_ != seen; });
      if (quit_) return;
      seen = job_;
      n = jobBands_;
      strips = jobStrips_;
      cmds = jobCmds_;
    }
    if (index >= n) continue;
    // Starting at its own strips, so that each worker mostly keeps the same rows.
    DrawStrips(cmds, strips, strips * index / n, false);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (--remaining_ == 0) done_.notify_all();
    }
  }
}

}  // namespace eng
