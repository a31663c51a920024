// The fight scene as it plays, headless with the null renderer and the null audio back-end.
//
// BM_FightFrame: one 60 Hz frame of a busy arcade fight: the stage runner, the HUD, the stage's
// props, 30 enemies of the common kinds around the fighter, 20 knives and bullets in flight and
// about 60 hit effects (topped up every frame). Goal: under 0.17 ms a frame.
//
// BM_WholeStage: stage 0 of the shipped table played from the scene's load to stage 1 by the
// scripted player, reported as a multiple of real time (x_realtime: seconds of play per second
// of simulation). Goal: 200 times.
//
// Both report min, median and max over their repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/global.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/render/null_renderer.h"
#include "engine/world.h"
#include "fight/enemy/enemy.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/hud/game_manager.h"
#include "fight/jang/enemy_jang.h"
#include "fight/play/play_manager.h"
#include "fight/pool/delay_effect.h"
#include "fight/pool/p_manager.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"
#include "frontend/repro/autoplay.h"
#include "frontend/repro/repro_options.h"
#include "frontend/scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A world with the game's scenes, the null renderer and silent sound and logs, in the fight.
struct FightWorld {
  explicit FightWorld(bool strong = false) {
    eng::SetLogSink([](eng::LogLevel, std::string_view) {});
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
    world.MakeCurrent();
    eng::AudioSystem::Install(world, std::make_unique<eng::NullAudioBackend>());
    world.SetService<eng::Renderer>(std::make_shared<eng::NullRenderer>());
    frontend::RegisterGameScenes(world);
    frontend::ReproOptions o;
    o.fighter = 0;
    o.seed = 5;
    o.hasSeed = true;
    std::string error;
    ok = frontend::PrepareRun(world, o, "Game", error);
    // Strong enough to win, so a run measures the stage and not the player's luck.
    if (core::Global* g = core::Global::Instance(); g && strong) {
      g->m_iStatHP[0] = g->Mask(500);
      g->m_iStatPower[0] = g->Mask(300);
    }
    ok = ok && world.LoadScene("Game");
  }
  ~FightWorld() { eng::Prefs::SetShared(nullptr); }
  // Frames until play is live; false when it never is.
  bool Live() {
    for (int i = 0; i < 1200; ++i) {
      fight::GameManager* gm = fight::GameManager::Instance();
      if (gm && gm->m_bPlayGame && fight::PlayManager::Instance() && fight::PlayManager::Instance()->m_sMyUser)
        return true;
      world.Frame(kFrame);
    }
    return false;
  }
  eng::World world;
  bool ok = false;
};

// Min and max beside the mean, median and spread of the repetitions.
void MinMax(benchmark::internal::Benchmark* b) {
  b->Repetitions(5)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

void BM_FightFrame(benchmark::State& state) {
  FightWorld f(true);
  if (!f.ok || !f.Live()) {
    state.SkipWithError("the fight scene did not start");
    return;
  }
  fight::PlayManager* pm = fight::PlayManager::Instance();
  fight::EnemyManager* em = fight::EnemyManager::Instance();
  fight::PManager* pools = fight::PManager::Instance();
  fight::User* u = pm->m_sMyUser.get();
  em->Release();
  const float x0 = u->gameObject()->localPosition.x;
  static constexpr int kKinds[] = {0, 1, 2, 3, 4, 6, 7, 8};
  for (int i = 0; i < 30; ++i)
    em->AddEnemy(kKinds[i % 8], static_cast<int>(x0) - 150 + 10 * i, -75 - 2 * (i % 30), 1000000, 1, 0, 2, 0);
  auto topUpProjectiles = [&] {
    int n = static_cast<int>(pm->EnemyJangList.size());
    for (int i = 0; n < 20; ++i, ++n) {
      const bool knife = n % 3 != 0;
      // On a lane of their own, so they fly the whole way without meeting the fighter.
      pm->AddEnemyJang(0, x0 - 180 + 18 * static_cast<float>(n), -80, knife ? 1.0f : 1.5f, 0, -135, 5, n % 2 + 1,
                       knife ? fight::PManager::kPoolKnife : fight::PManager::kPoolBullet);
    }
  };
  int frame = 0;
  for (auto _ : state) {
    u->m_fHP = fight::PlayManager::FullHP();
    topUpProjectiles();
    // Hit effects live 0.3 s (18 frames): 10 every third frame keeps about 60 on screen.
    if (++frame % 3 == 0)
      for (int i = 0; i < 10; ++i)
        pools->Spawn(i % 2 ? fight::PManager::kPoolHit2 : fight::PManager::kPoolHit0, x0 - 100 + 20 * i, -60, 0, 100);
    f.world.Frame(kFrame);
  }
  state.counters["enemies"] = static_cast<double>(em->GetEnemyCount());
  state.counters["effects"] = static_cast<double>(f.world.FindScripts<fight::DelayEffect>().size());
  state.counters["projectiles"] = static_cast<double>(pm->EnemyJangList.size());
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond)->Apply(MinMax);

void BM_WholeStage(benchmark::State& state) {
  double played = 0, spent = 0;
  for (auto _ : state) {
    FightWorld f(true);
    if (!f.ok || !f.Live()) {
      state.SkipWithError("the fight scene did not start");
      return;
    }
    frontend::Autoplay player(f.world);
    fight::BackGround* bg = fight::BackGround::Instance();
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    for (; frames < 60 * 60 * 10 && bg->m_iStage == 0; ++frames) {
      f.world.Frame(kFrame);
      player.Step();
    }
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    played += frames * static_cast<double>(kFrame);
    if (bg->m_iStage == 0) {
      state.SkipWithError("stage 0 never ended");
      return;
    }
  }
  state.counters["x_realtime"] = played / spent;
  state.counters["played_s"] = benchmark::Counter(played, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeStage)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(MinMax);

}  // namespace
