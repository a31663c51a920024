// The offscreen rasteriser's shortcuts (copying opaque runs, skipping clear ones, dropping what
// an opaque full-frame picture covers) draw exactly what blending every texel draws.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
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
