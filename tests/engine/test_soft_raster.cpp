// The offscreen rasteriser's shortcuts (copying opaque runs, skipping clear ones, dropping what
// an opaque full-frame picture covers) draw exactly what blending every texel draws.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "engine/render/offscreen_renderer.h"
#include "engine/render/soft_raster.h"
#include "engine/render/sprite_atlas.h"

namespace {

using eng::PixelBox;
using eng::Rgba8;
using eng::SoftRaster;
using eng::SoftTexture;

// Rows of long clear, opaque and soft runs, short ones between, and some rows all opaque.
SDL_Surface* RunsPicture(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  std::mt19937 rng(7);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    int x = 0;
    while (x < w) {
      const int len = y % 5 == 4 ? w : static_cast<int>(rng() % 14) + 1;
      const int kind = y % 5 == 4 ? 1 : static_cast<int>(rng() % 3);
      for (int i = 0; i < len && x < w; ++i, ++x) {
        const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + rng() % 254;
        row[x] = (a << 24) | (rng() & 0xffffffu);
      }
    }
  }
  return s;
}

struct Draw {
  PixelBox src, dst;
  bool flipX, flipY;
  Rgba8 mod;
};

std::vector<uint32_t> Picture(const SoftTexture* tex, const std::vector<Draw>& draws, int w, int h, int bands,
                              PixelBox clip) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  std::mt19937 rng(3);
  for (auto& p : px) p = rng();  // a busy, partly translucent picture below
  SoftRaster r;
  r.SetTarget(px.data(), w, h, w * 4);
  r.SetBands(bands);
  for (const Draw& d : draws) r.Blit(tex, d.src, d.dst, d.flipX, d.flipY, d.mod, clip);
  r.Execute();
  return px;
}

TEST(SoftRaster, RunsDrawExactlyWhatBlendingEveryTexelDraws) {
  SDL_Surface* s = RunsPicture(64, 40);
  auto runs = SoftTexture::FromSurface(s);
  auto plain = SoftTexture::FromSurface(s, false);
  SDL_FreeSurface(s);
  ASSERT_TRUE(runs && plain);
  const int W = 157, H = 83;
  std::vector<Draw> draws;
  const Rgba8 mods[] = {{}, {255, 255, 255, 128}, {200, 90, 255, 255}, {30, 200, 100, 60}};
  int k = 0;
  for (PixelBox src : {PixelBox{0, 0, 64, 40}, PixelBox{5, 3, 50, 37}, PixelBox{17, 10, 18, 11}})
    for (int scale : {0, 1, 2})  // 1:1, enlarged, shrunk
      for (int flip = 0; flip < 4; ++flip) {
        const int sw = src.x1 - src.x0, sh = src.y1 - src.y0;
        const int dw = scale == 0 ? sw : scale == 1 ? sw * 3 / 2 + 1 : std::max(1, sw * 2 / 3);
        const int dh = scale == 0 ? sh : scale == 1 ? sh * 3 / 2 + 1 : std::max(1, sh * 2 / 3);
        const int x = (k * 37) % (W + 40) - 30, y = (k * 23) % (H + 30) - 20;  // some across the edges
        draws.push_back({src, {x, y, x + dw, y + dh}, (flip & 1) != 0, (flip & 2) != 0, mods[(k + k / 4) % 4]});
        ++k;
      }
  for (PixelBox clip : {PixelBox{0, 0, W, H}, PixelBox{11, 7, 120, 70}})
    for (int bands : {1, 3}) {
      SCOPED_TRACE(testing::Message() << bands << " bands, clip x0 " << clip.x0);
      EXPECT_TRUE(Picture(runs.get(), draws, W, H, bands, clip) == Picture(plain.get(), draws, W, H, bands, clip));
    }
}

TEST(SoftRaster, OpaqueFullFramePictureDropsWhatItCovers) {
  SDL_Surface* s = RunsPicture(64, 40);
  // An opaque backdrop: row 4 of every five is opaque all along.
  SDL_Rect solid{0, 4, 64, 1};
  auto tex = SoftTexture::FromSurface(s);
  auto plain = SoftTexture::FromSurface(s, false);
  SDL_FreeSurface(s);
  ASSERT_TRUE(tex && plain);
  EXPECT_TRUE(tex->Opaque({solid.x, solid.y, solid.x + solid.w, solid.y + solid.h}));
  EXPECT_FALSE(tex->Opaque({0, 3, 64, 5}));
  const int W = 90, H = 50;
  const PixelBox all{0, 0, W, H};
  SoftRaster r;
  std::vector<uint32_t> px(W * H, 0x12345678u);
  r.SetTarget(px.data(), W, H, W * 4);
  r.Blit(tex.get(), {0, 0, 64, 40}, {3, 3, 67, 43}, false, false, {}, all);
  r.Fill({0, 0, 10, 10}, {255, 0, 0, 255}, all);
  EXPECT_TRUE(r.pending());
  // Stretched over the whole frame, tinted opaque: what lay below cannot show.
  r.Blit(tex.get(), {0, 4, 64, 5}, all, true, false, {255, 128, 64, 255}, all);
  r.Execute();
  std::vector<uint32_t> want(W * H, 0);
  SoftRaster alone;
  alone.SetTarget(want.data(), W, H, W * 4);
  alone.Blit(plain.get(), {0, 4, 64, 5}, all, true, false, {255, 128, 64, 255}, all);
  alone.Execute();
  EXPECT_TRUE(px == want);
}

// Workers draw the commands while they are still being recorded: a long recording with pauses
// (the workers run dry and sleep), more commands than fit at once, and an opaque full-frame
// fill once some of what it hides was handed out, must draw what one band draws; and so must
// the workers drawing only the whole recording, and frames that go one way or the other as
// their timings fall.
TEST(SoftRaster, DrawingWhileRecordingKeepsTheRecordOrder) {
  SDL_Surface* s = RunsPicture(64, 40);
  auto tex = SoftTexture::FromSurface(s);
  SDL_FreeSurface(s);
  ASSERT_TRUE(tex);
  const int W = 211, H = 97;
  const PixelBox all{0, 0, W, H};
  using Overlap = SoftRaster::Overlap;
  std::vector<uint32_t> px(static_cast<size_t>(W) * H);
  // The frames' pictures, each drawn over the same picture below.
  auto pictures = [&](int bands, Overlap overlap, int frames) {
    std::vector<std::vector<uint32_t>> out;
    SoftRaster r;
    r.SetTarget(px.data(), W, H, W * 4);
    r.SetBands(bands);
    r.SetOverlap(overlap);
    for (int frame = 0; frame < frames; ++frame) {
      std::fill(px.begin(), px.end(), 0x80402010u);
      for (int k = 0; k < 6000; ++k) {
        const int x = (k * 37) % (W + 40) - 30, y = (k * 23) % (H + 30) - 20;
        const Rgba8 tint{static_cast<uint8_t>(k * 7), static_cast<uint8_t>(k * 13), 200, static_cast<uint8_t>(40 + k % 200)};
        if (k == 700)
          r.Fill(all, {9, 8, 7, 255}, all);
        else if (k % 3 == 0)
          r.Fill({x, y, x + 6, y + 4}, tint, all);
        else  // small and translucent, so that what lay below still shows at the end
          r.Blit(tex.get(), {k % 20, k % 30, k % 20 + 8, k % 30 + 6}, {x, y, x + 8 + k % 3, y + 6}, k % 2 == 0, false,
                 tint, all);
        if (k % 2500 == 100) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      r.Execute();
      out.push_back(px);
    }
    return out;
  };
  const std::vector<uint32_t> one = pictures(1, Overlap::Auto, 1)[0];
  for (auto [overlap, frames] : {std::pair{Overlap::Always, 1}, {Overlap::Never, 1}, {Overlap::Auto, 8}})
    for (int bands : {2, 3, 8}) {
      const auto got = pictures(bands, overlap, frames);
      for (size_t f = 0; f < got.size(); ++f)
        EXPECT_TRUE(got[f] == one) << bands << " bands, way " << static_cast<int>(overlap) << ", frame " << f;
    }
}

// A renderer let go of in the middle of a frame stops its workers before its picture goes.
TEST(SoftRaster, RendererLetGoMidFrameStopsItsWorkersFirst) {
  SDL_Surface* pic = RunsPicture(64, 40);
  auto atlas = eng::SpriteAtlas::FromMemory("Test/runs", R"({"sprites": [{"name": "a", "x": 0, "y": 0, "w": 64, "h": 40}]})",
                                            pic);
  ASSERT_TRUE(atlas);
  for (int frame = 0; frame < 3; ++frame) {
    auto out = eng::OffscreenRenderer::Create(640, 480);
    ASSERT_TRUE(out);
    out->SetBands(4);
    out->BeginFrame();
    const eng::TextureRef tex = out->AtlasTexture(*atlas);
    const eng::Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 2000; ++k) {
      const float x = static_cast<float>(k * 37 % 600), y = static_cast<float>(k * 23 % 440);
      const eng::Vec2 pos[4] = {{x, y}, {x + 64, y}, {x + 64, y + 40}, {x, y + 40}};
      out->DrawQuad(tex, pos, uv, {1, 1, 1, 0.5f});
    }
    EXPECT_EQ(out->stats().quads, 2000);
  }
}

// The blends written out plainly, one channel at a time: straight alpha, shifts by 8 when
// untinted, divisions by 255 when tinted (as SDL's blitters).
uint32_t OverByHand(uint32_t d, uint32_t s, Rgba8 m, bool tinted) {
  auto ch = [](uint32_t v, int k) { return (v >> (8 * k)) & 0xffu; };
  if (!tinted) {
    const uint32_t a = s >> 24, ia = 255 - a;
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = (((255 * a) >> 8) + ((ch(d, 3) * ia) >> 8)) << 24;
    for (int k = 0; k < 3; ++k) out |= (((ch(s, k) * a) >> 8) + ((ch(d, k) * ia) >> 8)) << (8 * k);
    return out;
  }
  const uint32_t mul[3] = {m.b, m.g, m.r};
  const uint32_t sa = ch(s, 3) * m.a / 255, ia = 255 - sa;
  if (sa == 0) return d;
  uint32_t out = (sa == 255 ? 255 : sa + ia * ch(d, 3) / 255) << 24;
  for (int k = 0; k < 3; ++k) {
    const uint32_t c = ch(s, k) * mul[k] / 255;
    out |= (sa == 255 ? c : c * sa / 255 + ia * ch(d, k) / 255) << (8 * k);
  }
  return out;
}

// Blits and a half-turned quad of a picture with every alpha, plain and tinted, against the
// blends done by hand: the drawing's four-pixels-at-a-time paths must not change a byte.
TEST(SoftRaster, BlendsMatchTheirFormulaPixelForPixel) {
  constexpr int TW = 37, TH = 9, W = 50, H = 20, OX = 5, OY = 3;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, TW, TH, 32, SDL_PIXELFORMAT_ARGB8888);
  std::mt19937 rng(11);
  for (int y = 0; y < TH; ++y)
    for (int x = 0; x < TW; ++x) {
      const uint32_t a = x % 9 == 0 ? 0 : x % 9 == 1 ? 255 : rng() % 256;
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = (a << 24) | (rng() & 0xffffffu);
    }
  auto tex = SoftTexture::FromSurface(s, false);  // every texel through the blend
  SDL_FreeSurface(s);
  ASSERT_TRUE(tex);
  std::vector<uint32_t> below(W * H);
  for (auto& p : below) p = rng();
  const PixelBox all{0, 0, W, H};
  for (const Rgba8 mod : {Rgba8{}, Rgba8{200, 90, 255, 255}, Rgba8{30, 200, 100, 60}})
    for (int shape = 0; shape < 3; ++shape) {  // blit, mirrored blit, quad turned half a circle
      SCOPED_TRACE(testing::Message() << "shape " << shape << ", tint alpha " << int{mod.a});
      std::vector<uint32_t> px = below, want = below;
      SoftRaster r;
      r.SetTarget(px.data(), W, H, W * 4);
      if (shape < 2)
        r.Blit(tex.get(), {0, 0, TW, TH}, {OX, OY, OX + TW, OY + TH}, shape == 1, false, mod, all);
      else
        r.Quad(tex.get(), {OX + TW, OY + TH}, {OX, OY + TH}, {OX + TW, OY}, {0, 0}, {TW, 0}, {0, TH}, {0, 0, TW, TH}, mod,
               all);
      r.Execute();
      for (int y = 0; y < TH; ++y)
        for (int x = 0; x < TW; ++x) {
          const int tx = shape == 0 ? x : TW - 1 - x, ty = shape == 2 ? TH - 1 - y : y;
          uint32_t& d = want[(OY + y) * W + OX + x];
          d = OverByHand(d, tex->Row(ty)[tx], mod, !mod.white());
        }
      EXPECT_TRUE(px == want);
    }
}

// The offscreen back-end reads an atlas in place; what its own drawing cannot do (texture
// coordinates turned against the quad) SDL draws from a texture made then, as it always did.
TEST(OffscreenAtlas, ShapesOnlySdlDrawsStillDrawFromTheAtlas) {
  SDL_Surface* pic = RunsPicture(64, 40);
  auto atlas = eng::SpriteAtlas::FromMemory("Test/runs", R"({"sprites": [{"name": "a", "x": 0, "y": 0, "w": 64, "h": 40}]})",
                                            pic);
  ASSERT_TRUE(atlas);
  const eng::Vec2 pos[4] = {{10, 5}, {70, 8}, {66, 50}, {8, 45}};
  const eng::Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};  // turned a quarter against the quad
  auto picture = [&](bool ownDrawing) {
    auto out = eng::OffscreenRenderer::Create(80, 60);
    out->SetUprightBlits(ownDrawing);
    out->BeginFrame();
    eng::TextureRef tex = out->AtlasTexture(*atlas);
    EXPECT_TRUE(tex);
    EXPECT_EQ(tex.w, 64);
    out->DrawQuad(tex, pos, uv, {1, 1, 1, 1});
    out->EndFrame();
    const SDL_Surface* s = out->surface();
    return std::vector<uint8_t>(static_cast<const uint8_t*>(s->pixels),
                                static_cast<const uint8_t*>(s->pixels) + s->pitch * s->h);
  };
  const auto own = picture(true), sdl = picture(false);
  EXPECT_TRUE(own == sdl);
  EXPECT_NE(std::count(own.begin(), own.end(), 0), static_cast<long>(own.size()) * 3 / 4) << "something was drawn";
}

}  // namespace
