// 1,000 fixed steps of a fighter punching through its chain against an enemy that is always
// hit: the movement, animation, blow test and meter of one player over 20 s of play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <string_view>

#include "core/global.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "fight/anim/anim_writer.h"
#include "fight/anim/user_ani.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/user/user.h"

namespace {

constexpr int kSeqs = 32;
constexpr int kFrames = 6;

void BM_FighterSteps(benchmark::State& state) {
  eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
  eng::World world;
  world.MakeCurrent();
  fight::User* u = nullptr;
  fight::EnemyManager* em = nullptr;
  {
    eng::World::BuildScope scope(world);
    em = world.CreateObject("EnemyManager")->AddScript<fight::EnemyManager>();
    eng::GameObject* o = world.CreateObject("Fighter");
    u = o->AddScript<fight::User>();
    eng::GameObject* s = world.CreateObject("Sprite", o);
    // The animation and the renderer it draws through sit on the same child object, not on the
    // fighter itself.
    s->AddScript<fight::UserAni>()->m_pSpr = s->AddScript<eng::SpriteRenderer>();
  }
  // The hook answers every blow test with a hit, so no enemy has to be created and none can die or
  // move out of range during the run.
  em->m_TestHooks.checkEnemy = [](int, int, int, int, int, int, fight::User*) { return true; };
  u->SetInfo(-137, -105, -2, 1, 0, 1, 0);
  fight::AniSpec ani(kSeqs, kFrames);
  fight::ColSpec col(kSeqs, kFrames);
  for (int q = 0; q < kSeqs; ++q) {
    for (int f = 0; f < kFrames; ++f) {
      ani.Cell(q, f) = fight::AniCell{q * kFrames + f, 0, 0, 0, 1};
      // Only sequences 14 to 16 carry a box, from frame 2 to frame 5. Their frames 0 and 1 have
      // none, so a blow has a lead-in before it can land.
      if (q >= 14 && q <= 16 && f >= 2) col.Box(q, f) = fight::ColRecord{1, 0, -30, 40, -70, "0"};
    }
    ani.lastFrames[static_cast<std::size_t>(q)] = kFrames - 1;
  }
  // Both tables come from memory, so this benchmark needs no resource folder and no file access.
  u->m_pAni->LoadBytes(fight::WriteFrameAni(ani), "ani_");
  u->m_pCol->LoadBytes(fight::WriteColTable(col));
  eng::Time& t = world.time();
  t.unscaledDeltaTime = t.fixedDeltaTime;

  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      // FixedUpdate is called directly, without World::Frame, so the clock has to be moved by
      // hand.
      t.time += t.fixedDeltaTime;
      // Pressed only when the fighter is back in its stand, which starts the next attack and keeps
      // the run from idling.
      if (u->m_iMove == fight::User::kStand) u->A_ButtonSkill();  // the hand key held
      u->FixedUpdate();
    }
    benchmark::DoNotOptimize(u->m_iSpecialKi);
    // Emptied after each batch of 1,000 steps so the meter does not build up from one iteration to
    // the next.
    u->m_iSpecialKi = 0;
  }
  eng::Prefs::SetShared(nullptr);
}
// One iteration is 1,000 steps, so a reported time of 500 microseconds means 0.5 a step. The
// iteration count is left to the library, since no counter here depends on it.
BENCHMARK(BM_FighterSteps)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

}  // namespace
