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
#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/pool.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "fight/anim/anim_writer.h"
#include "fight/anim/user_ani.h"
#include "fight/enemy/enemy.h"
#include "fight/jang/enemy_jang.h"
#include "fight/play/play_manager.h"
#include "fight/pool/p_manager.h"
#include "fight/pool/shadow.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"

namespace {

constexpr int kEnemies = 30;
constexpr int kSteps = 1000;
constexpr int kSeqs = 23, kRows = 30, kFrames = 4;

void WriteResources(const std::filesystem::path& root) {
  fight::AniSpec ani(kSeqs, kFrames);
  for (int q = 0; q < kSeqs; ++q) {
    for (int f = 0; f < kFrames; ++f) ani.Cell(q, f) = fight::AniCell{q * kFrames + f, 0, 0, 0, 2};
    ani.lastFrames[static_cast<std::size_t>(q)] = kFrames - 1;
  }
  fight::ColSpec col(kRows, kFrames);
  for (int r = 2; r <= 5; ++r)
    for (int f = 1; f < kFrames; ++f) col.Box(r, f) = fight::ColRecord{1 + (r + f) % 4, 0, -60, 60, -10, "0"};
  const auto a = fight::WriteFrameAni(ani);
  const auto c = fight::WriteColTable(col);
  for (int k = 0; k < fight::Enemy::kKindCount; ++k) {
    const std::filesystem::path p = root / fight::Enemy::AniPath(k);
    std::filesystem::create_directories(p.parent_path());
    eng::WriteFileAtomic(p, std::string(a.begin(), a.end()));
    eng::WriteFileAtomic(p.string() + "_col", std::string(c.begin(), c.end()));
  }
}

void BM_EnemySteps(benchmark::State& state) {
  eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("brawler-bench-enemy-" + std::to_string(::getpid()));
  WriteResources(root);
  const std::filesystem::path previousRoot = eng::Resources::Root();
  eng::Resources::SetRoot(root);
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
  eng::Random::Shared().Seed(12);
  {
    eng::World world;
    world.MakeCurrent();
    core::GameMain::Instance()->m_iDifficult = 2;
    fight::User* u = nullptr;
    std::vector<fight::Enemy*> enemies;
    {
      eng::World::BuildScope scope(world);
      eng::GameObject* cam = world.CreateObject("Camera");
      world.CreateObject("BackGround")->AddScript<fight::BackGround>()->m_pCamera = cam;
      eng::GameObject* pools = world.CreateObject("PManager");
      auto* pool = pools->AddScript<eng::ObjectPool>();
      for (int i = 0; i < fight::PManager::kPoolCount; ++i) {
        const std::string name = "P" + std::to_string(i);
        pool->AddPool({name, [i, name](eng::World& w, eng::GameObject* parent) {
                         eng::GameObject* o = w.CreateObject(name, parent);
                         if (i == fight::PManager::kPoolEnemyShadow) o->AddScript<fight::Shadow>()->idName = name;
                         if (i >= fight::PManager::kPoolKnife && i <= fight::PManager::kPoolBomb)
                           o->AddScript<fight::EnemyJang>()->idName = name;
                         return o;
                       }});
      }
      pools->AddScript<fight::PManager>();
      auto* pm = world.CreateObject("PlayManager")->AddScript<fight::PlayManager>();
      eng::GameObject* f = world.CreateObject("Fighter");
      u = f->AddScript<fight::User>();
      eng::GameObject* fs = world.CreateObject("Sprite", f);
      auto* fv = fs->AddScript<fight::UserAni>();
      fv->m_pSpr = fs->AddScript<eng::SpriteRenderer>();
      u->m_pUserSpr = fv;
      pm->m_sMyUser = u;
      for (int i = 0; i < kEnemies; ++i) {
        eng::GameObject* o = world.CreateObject("Enemy");
        auto* e = o->AddScript<fight::Enemy>();
        e->idName = "Enemy";
        eng::GameObject* s = world.CreateObject("Sprite", o);
        auto* v = s->AddScript<fight::UserAni>();
        v->m_pSpr = s->AddScript<eng::SpriteRenderer>();
        e->m_pSpr = v;
        enemies.push_back(e);
      }
    }
    u->SetInfo(0, -105, -2, 1, 0, 1, 0);
    u->m_fHP = 1e6f;
    for (int i = 0; i < kEnemies; ++i) {
      const int x = -190 + 13 * i;
      const int y = -140 + (i * 7) % 70;
      enemies[static_cast<size_t>(i)]->gameObject()->localPosition = {static_cast<float>(x), static_cast<float>(y), -2};
      enemies[static_cast<size_t>(i)]->Init(i, x, y, i % fight::Enemy::kKindCount, 100000, 1, 0, 2, 0);
    }
    eng::Time& t = world.time();
    t.deltaTime = t.unscaledDeltaTime = t.fixedDeltaTime;

    double attacking = 0, hpBefore = u->m_fHP;
    for (auto _ : state) {
      t.time += t.fixedDeltaTime;
      for (fight::Enemy* e : enemies) {
        e->FixedUpdate();
        attacking += e->m_bAttack ? 1 : 0;
      }
      u->FixedUpdate();
      // The fighter stays on its feet and in range, so the enemies keep deciding and striking.
      if (u->m_iMove != fight::User::kStand && u->m_iMove != fight::User::kGrabbed) u->SetMove(fight::User::kStand);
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
  std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_EnemySteps)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kSteps)
    ->Repetitions(15)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

}  // namespace
