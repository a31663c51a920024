// One progress save as the game does it after every coin or level change: all 401 progress
// values enciphered into the store, then the store's snapshot handed to its writer thread,
// which replaces the real file atomically. Timed: what the game thread spends. Goal: < 0.3 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/game_settings.h"
#include "core/global.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace {

struct TempDir {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("brawler-bench-save-" + std::to_string(getpid()));
  TempDir() { std::filesystem::create_directories(path); }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

// withSkins: a store that also holds the 2,550 skin values, as a player's store does once any
// skin was bought or worn; every save snapshots the whole store, so they cost on each save.
void SaveOption(benchmark::State& state, bool withSkins) {
  TempDir dir;
  core::GameSettings::SetShared(core::GameSettings{});
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>(dir.path / "prefs.json"));
  {
    eng::World world;
    world.MakeCurrent();
    core::Global* g = core::Global::Instance();
    if (withSkins) g->SaveOptionSkin();
    int n = 0;
    for (auto _ : state) {
      g->m_iCoin = g->Mask(++n);  // a real change each time, as after a kill
      if (!g->SaveOption()) state.SkipWithError("save failed");
    }
  }
  eng::Prefs::SetShared(nullptr);
  core::GameSettings::ResetShared();
}

// The cipher half alone (no file), to tell it apart from the flush.
void EncipherOnly(benchmark::State& state) {
  core::GameSettings::SetShared(core::GameSettings{});
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>());  // in memory: Save writes nothing
  {
    eng::World world;
    world.MakeCurrent();
    core::Global* g = core::Global::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(g->SaveOption());
  }
  eng::Prefs::SetShared(nullptr);
  core::GameSettings::ResetShared();
}

}  // namespace

BENCHMARK_CAPTURE(SaveOption, progress_only, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SaveOption, with_skins, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(EncipherOnly)->Unit(benchmark::kMicrosecond);
