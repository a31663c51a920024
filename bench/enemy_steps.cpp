// 30 enemies of every kind around a standing fighter, 1,000 fixed steps a run: walk patterns,
// attack decisions and steps, blow tests against the fighter, launches, drawing and shadows.
// One benchmark iteration is one fixed step of all 30 enemies and the fighter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "core/game_main.h"
#include "core/global.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "fight/anim/anim_writer.h"
#include "fight/enemy/enemy.h"
#include "fight/play/play_manager.h"
#include "fight/pool/p_manager.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"
#include "support/fight_kit.h"

namespace {

constexpr int kEnemies = 30;
constexpr int kSteps = 1000;
// The hit box table has its own row count, 30, apart from the animation's 23 sequences.
constexpr int kSeqs = 23, kRows = 30, kFrames = 4;

// Writes the same animation and hit boxes for each enemy kind, so kinds differ in the run by their
// code and not by their art. False as soon as one kind cannot be written.
bool WriteResources(const std::filesystem::path& root) {
  fight::AniSpec ani(kSeqs, kFrames);
  for (int q = 0; q < kSeqs; ++q) {
    for (int f = 0; f < kFrames; ++f) ani.Cell(q, f) = fight::AniCell{q * kFrames + f, 0, 0, 0, 2};
    ani.lastFrames[static_cast<std::size_t>(q)] = kFrames - 1;
  }
  fight::ColSpec col(kRows, kFrames);
  // Only rows 2 to 5 get boxes, and not on frame 0. The first field cycles through 1 to 4: row 2
  // has 4, 1, 2 on frames 1, 2, 3.
  for (int r = 2; r <= 5; ++r)
    for (int f = 1; f < kFrames; ++f) col.Box(r, f) = fight::ColRecord{1 + (r + f) % 4, 0, -60, 60, -10, "0"};
  for (int k = 0; k < fight::Enemy::kKindCount; ++k)
    if (!fightkit::WriteEnemyKind(root, k, ani, col)) return false;
  return true;
}

void BM_EnemySteps(benchmark::State& state) {
  eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("brawler-bench-enemy-" + std::to_string(::getpid()));
  if (!WriteResources(root)) {
    state.SkipWithError("cannot write the enemies' resources to the temporary folder");
    return;
  }
  // Kept so the root can be put back at the end for benchmarks that run later in this process.
  const std::filesystem::path previousRoot = eng::Resources::Root();
  eng::Resources::SetRoot(root);
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
  // A fixed seed, set again on each call, starts every repetition from the same random sequence.
  eng::Random::Shared().Seed(12);
  {
    // The inner block destroys the world before the shared settings and the resource root are
    // taken away below.
    eng::World world;
    world.MakeCurrent();
    core::GameMain::Instance()->m_iDifficult = 2;
    fight::User* u = nullptr;
    std::vector<fight::Enemy*> enemies;
    {
      eng::World::BuildScope scope(world);
      eng::GameObject* cam = world.CreateObject("Camera");
      world.CreateObject("BackGround")->AddScript<fight::BackGround>()->m_pCamera = cam;
      fightkit::AddPools(world, "PManager", "P")->gameObject()->AddScript<fight::PManager>();
      auto* pm = world.CreateObject("PlayManager")->AddScript<fight::PlayManager>();
      u = fightkit::MakeFighter(world);
      pm->m_sMyUser = u;
      for (int i = 0; i < kEnemies; ++i) enemies.push_back(fightkit::MakeEnemy(world, "Enemy"));
    }
    u->SetInfo(0, -105, -2, 1, 0, 1, 0);
    // Set once, before the loop, and not refilled there: the damage counter is the health lost
    // from this value.
    u->m_fHP = 1e6f;
    // Spreads the enemies on both sides of the fighter, who stands at 0, -105. x runs from -190 to
    // 187 in steps of 13; y stays within -140 to -77 and repeats every ten enemies. Enemy 12 lands
    // at -34, -126.
    for (int i = 0; i < kEnemies; ++i) {
      const int x = -190 + 13 * i;
      const int y = -140 + (i * 7) % 70;
      enemies[static_cast<size_t>(i)]->gameObject()->localPosition = {static_cast<float>(x), static_cast<float>(y), -2};
      enemies[static_cast<size_t>(i)]->Init(i, x, y, i % fight::Enemy::kKindCount, 100000, 1, 0, 2, 0);
    }
    eng::Time& t = world.time();
    // The loop calls FixedUpdate directly and not through World::Frame, so the clock is set by
    // hand here and advanced at the top of each step.
    t.deltaTime = t.unscaledDeltaTime = t.fixedDeltaTime;

    double attacking = 0, hpBefore = u->m_fHP;
    for (auto _ : state) {
      t.time += t.fixedDeltaTime;
      for (fight::Enemy* e : enemies) {
        // All enemies step before the fighter, so the fighter's own step comes after the blows of
        // the same step.
        e->FixedUpdate();
        attacking += e->m_bAttack ? 1 : 0;
      }
      u->FixedUpdate();
      // The fighter stays on its feet and in range, so the enemies keep deciding and striking.
      if (u->m_iMove != fight::User::kStand && u->m_iMove != fight::User::kGrabbed) u->SetMove(fight::User::kStand);
      // Cleared after the fighter's step, not before it, so that step still sees what the enemies
      // left; the next one starts with no damage pending.
      u->m_cDamageType = u->m_iDamageCount = 0;
      u->m_iLifeTime = 0;
    }
    benchmark::DoNotOptimize(enemies.front()->m_iX);
    // How busy the run was: enemies attacking per step, and the damage they dealt.
    state.counters["attacking"] = attacking / kSteps;
    state.counters["damage"] = hpBefore - u->m_fHP;
  }
  eng::Prefs::SetShared(nullptr);
  eng::Resources::SetRoot(previousRoot);
  std::error_code ec;
  // The error_code overload reports a failure in ec and does not throw, so a leftover folder
  // cannot abort the benchmarks.
  std::filesystem::remove_all(root, ec);
}
// The iteration count is pinned to kSteps because the attacking counter divides by it; a count
// chosen by the library would make that average wrong. Each repetition calls the function anew,
// with a fresh world.
BENCHMARK(BM_EnemySteps)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kSteps)
    ->Repetitions(15)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

}  // namespace
