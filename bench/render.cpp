// One frame of a busy scene drawn offscreen at 1280x720: 1,500 world sprites (a third
// mirrored, a fifth tinted, a seventh turned) from one atlas and 100 static labels on a canvas.
// The art is drawn at its own pixel size, as the game's art is. Goal: under 4 ms a frame.
// Time is wall-clock (UseRealTime): the bands are drawn on worker threads.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/file_io.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/png.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace fs = std::filesystem;

namespace {

// An atlas of 16 round sprites of n by n pixels at 100 pixels a unit, in a temporary folder.
fs::path MakeAtlas(int n) {
  fs::path root = fs::temp_directory_path() / ("brawler-bench-render-" + std::to_string(::getpid()));
  fs::create_directories(root / "Art");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4 * n, 4 * n, 32, SDL_PIXELFORMAT_RGBA32);
  std::string json = R"({"image": "bench.png", "pixelsPerUnit": 100, "sprites": [)";
  const float c = static_cast<float>(n) * 0.5f - 0.5f, r2 = (c - 0.5f) * (c - 0.5f);
  for (int i = 0; i < 16; ++i) {
    int ox = (i % 4) * n, oy = (i / 4) * n;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        auto* p = static_cast<Uint8*>(s->pixels) + (oy + y) * s->pitch + (ox + x) * 4;
        float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
        p[0] = static_cast<Uint8>(40 + i * 13);
        p[1] = static_cast<Uint8>(200 - i * 9);
        p[2] = static_cast<Uint8>(x * 255 / n);
        p[3] = dx * dx + dy * dy < r2 ? 255 : 0;
      }
    json += (i ? "," : "") + std::string(R"({"name": "s)") + std::to_string(i) + R"(", "x": )" +
            std::to_string(ox) + R"(, "y": )" + std::to_string(oy) + R"(, "w": )" + std::to_string(n) +
            R"(, "h": )" + std::to_string(n) + "}";
  }
  json += "]}";
  eng::SavePng(s, root / "Art" / "bench.png");
  SDL_FreeSurface(s);
  eng::WriteFileAtomic(root / "Art" / "bench.json", json);
  return root;
}

// Args: sprite size in pixels; 1 to draw with the offscreen rasteriser (the default), 0 to send
// everything to SDL's software renderer as batched triangles (SDL_RenderGeometry); bands drawn
// in parallel (0: one per core, at most 8).
void BM_RenderFrame1500Sprites100Labels(benchmark::State& state) {
  fs::path root = MakeAtlas(static_cast<int>(state.range(0)));
  eng::Resources::SetRoot(root);
  eng::SpriteAtlas::ClearCache();
  auto out = eng::OffscreenRenderer::Create(1280, 720);
  if (!out) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  out->SetUprightBlits(state.range(1) != 0);
  out->SetBands(static_cast<int>(state.range(2)));
  {
    eng::World world;
    world.SetService<eng::Renderer>(out);
    // 720 pixels over 7.2 units: 100 pixels a unit, the art's own size.
    world.CreateObject("Camera")->AddScript<eng::Camera>()->orthographicSize = 3.6f;
    uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 1500; ++i) {
      auto* o = world.CreateObject("S" + std::to_string(i));
      o->localPosition = {next() * 12.8f - 6.4f, next() * 7.2f - 3.6f, 0};
      auto* sr = o->AddScript<eng::SpriteRenderer>();
      sr->SetSprite("Art/bench", "s" + std::to_string(i % 16));
      sr->sortingOrder = static_cast<int>(next() * 100);
      sr->flipX = i % 3 == 0;
      if (i % 5 == 0) sr->SetColor({1, 0.6f, 0.6f, 0.8f});
      if (i % 7 == 0) o->localRotation = next() * 360;
    }
    auto* canvas = world.CreateObject("Canvas");
    canvas->AddScript<eng::Canvas>();
    for (int i = 0; i < 100; ++i) {
      auto* o = world.CreateObject("L" + std::to_string(i), canvas);
      o->localPosition = {-800.0f + static_cast<float>(i % 5) * 400.0f, 480.0f - static_cast<float>(i / 5) * 48.0f, 0};
      auto* t = o->AddScript<eng::Text>();
      t->size = {380, 44};
      t->fontSize = 28;
      t->text = "Label " + std::to_string(i) + ": 1250 coins";
    }
    eng::SceneRenderer scene;
    scene.RenderFrame(world, *out);  // warm: textures and text runs are made once
    // The frame's two halves: the scene walk that records the commands, and their drawing.
    using Clock = std::chrono::steady_clock;
    Clock::duration recording{}, drawing{};
    for (auto _ : state) {
      const auto t0 = Clock::now();
      out->BeginFrame();
      scene.Draw(world, *out);
      const auto t1 = Clock::now();
      out->EndFrame();
      recording += t1 - t0;
      drawing += Clock::now() - t1;
      benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["record_us"] = std::chrono::duration<double, std::micro>(recording).count() / frames;
    state.counters["draw_us"] = std::chrono::duration<double, std::micro>(drawing).count() / frames;
    state.counters["quads"] = out->stats().quads;
    state.counters["submits"] = out->stats().batches;
    if (state.range(1) != 0) state.counters["bands"] = out->bands();
    world.SetService<eng::Renderer>(nullptr);
  }
  eng::SpriteAtlas::ClearCache();
  eng::Resources::SetRoot({});
  std::error_code ec;
  fs::remove_all(root, ec);
}
BENCHMARK(BM_RenderFrame1500Sprites100Labels)
    ->ArgNames({"px", "blits", "bands"})
    ->Args({32, 1, 0})
    ->Args({32, 1, 1})
    ->Args({32, 0, 0})
    ->Args({64, 1, 0})
    ->Args({64, 1, 1})
    ->Args({64, 0, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
