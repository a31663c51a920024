#pragma once
// One enemy against one fighter on a hand-made animation and hit-box table for every kind,
// written to a scratch resource folder, with the battle loop, the stage runner's camera and
// the pools (shadows, enemy projectiles) present. Everything is stepped one fixed step at a
// time; the fighter only stands where the test puts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/game_main.h"
#include "core/global.h"
#include "engine/file_io.h"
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
#include "harness/harness.h"
#include "harness/scratch_data_dir.h"
#include "support/fight_kit.h"

namespace enemytest {

using fight::Enemy;
using fight::User;

constexpr int kSeqs = 23;   // sequences 0 .. _ANI_PIHAGI
constexpr int kRows = 30;   // hit-box rows, one per action
constexpr int kCells = 6;

// Every sequence `frames` frames long, each frame shown for dur + 1 steps.
inline fight::AniSpec Ani(int frames = 3, int dur = 1) { return fightkit::EvenAni(kSeqs, kCells, frames, dur); }

// A live box of `value` on every frame of the attack actions 2 to 5: 0 to 60 ahead, 10 to 60
// above the feet.
inline fight::ColSpec Col(int value = 1) {
  fight::ColSpec c(kRows, kCells);
  for (int r = 2; r <= 5; ++r)
    for (int k = 0; k < kCells; ++k) c.Box(r, k) = fight::ColRecord{value, 0, -60, 60, -10, "0"};
  return c;
}

class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = eng::Resources::Root();
    root_ = data_.path() / "res";
    eng::Resources::SetRoot(root_);
    for (int k = 0; k < Enemy::kKindCount; ++k) WriteKind(k, Ani(), Col());
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
    h = std::make_unique<test::Harness>();
    g = core::Global::Instance();
    g->m_bSurvivalMode = false;
    core::GameMain::Instance()->m_iDifficult = 1;
    eng::Random::Shared().ClearQueues();
    eng::Random::Shared().Seed(1);
    Build();
  }
  void TearDown() override {
    eng::Random::Shared().ClearQueues();
    h.reset();
    eng::Prefs::SetShared(nullptr);
    eng::Resources::SetRoot(previousRoot_);
  }

  // The resources of one kind, replaced.
  void WriteKind(int kind, const fight::AniSpec& ani, const fight::ColSpec& col) {
    ASSERT_TRUE(fightkit::WriteEnemyKind(root_, kind, ani, col));
  }

  void Build() {
    eng::World& w = h->world();
    eng::World::BuildScope scope(w);
    eng::GameObject* cam = w.CreateObject("Camera");
    camera = cam;
    bg = w.CreateObject("BackGround")->AddScript<fight::BackGround>();
    bg->m_pCamera = cam;
    fightkit::AddPools(w, "PManager", "P")->gameObject()->AddScript<fight::PManager>();
    pm = w.CreateObject("PlayManager")->AddScript<fight::PlayManager>();
    u = fightkit::MakeFighter(w);
    pm->m_sMyUser = u;
    e = fightkit::MakeEnemy(w, "Enemy0");
    view = e->m_pSpr.get();
    PlaceFighter(0, -105);
    u->m_iDir = 1;
    u->m_iMove = User::kStand;
  }

  // Sets the enemy up as Init would from a table slot (facing 2), answering Init's result.
  bool Init(int kind, int hp = 100, int move = 1, int wait = 0, float x = 100, float y = -105) {
    e->gameObject()->localPosition = {x, y, -2};
    return e->Init(0, static_cast<int>(x), static_cast<int>(y), kind, hp, move, wait, 2, 0);
  }
  void PlaceFighter(float x, float y) {
    u->gameObject()->localPosition = {x, y, -2};
    u->m_fPX = x;
    u->m_fPY = y;
    u->m_iBADAKY = y;
  }
  // n fixed steps of the enemy (only), 0.02 s of game and real time each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      eng::Time& t = h->time();
      t.time += 0.02;
      t.deltaTime = t.fixedDeltaTime = t.unscaledDeltaTime = 0.02f;
      e->FixedUpdate();
    }
  }
  float X() const { return e->gameObject()->localPosition.x; }
  float Y() const { return e->gameObject()->localPosition.y; }
  float Alpha() const { return view->m_pSpr->color().a; }
  // Replaces what is queued: the next draws answer these values, in order.
  void QueueInts(std::initializer_list<int> v) {
    eng::Random::Shared().ClearQueues();
    for (int i : v) eng::Random::Shared().QueueInt(i);
  }

  test::ScratchDataDir data_;
  std::filesystem::path root_, previousRoot_;
  std::unique_ptr<test::Harness> h;
  core::Global* g = nullptr;
  eng::Handle<eng::GameObject> camera;
  fight::BackGround* bg = nullptr;
  fight::PlayManager* pm = nullptr;
  User* u = nullptr;
  Enemy* e = nullptr;
  fight::UserAni* view = nullptr;
};

}  // namespace enemytest
