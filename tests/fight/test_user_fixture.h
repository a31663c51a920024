#pragma once
// A fighter on a small hand-made animation and hit-box table, with the enemy and prop lists
// present (their test hooks stand in for enemies), stepped one fixed step at a time.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_main.h"
#include "core/global.h"
#include "engine/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "fight/anim/anim_writer.h"
#include "fight/anim/user_ani.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/object/object_item_manager.h"
#include "fight/user/user.h"
#include "harness/harness.h"
#include "support/fight_kit.h"

namespace usertest {

using fight::User;

constexpr int kSeqs = 32;
constexpr int kCells = 4;

// Every sequence `frames` frames long, each frame shown for dur + 1 steps.
inline fight::AniSpec Ani(int frames = 3, int dur = 1) { return fightkit::EvenAni(kSeqs, kCells, frames, dur); }

// A live blow box on every frame of the attack sequences, 30 to 70 above the feet, 0 to 40 ahead.
inline fight::ColSpec Col() {
  fight::ColSpec c(kSeqs, kCells);
  for (int r : {11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 25, 27})
    for (int k = 0; k < kCells; ++k) c.Box(r, k) = fight::ColRecord{1, 0, -30, 40, -70, "0"};
  return c;
}

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
    h = std::make_unique<test::Harness>();
    g = core::Global::Instance();
  }
  void TearDown() override {
    h.reset();
    eng::Prefs::SetShared(nullptr);
  }

  User* Make(int fighter, const fight::AniSpec& ani = Ani(), const fight::ColSpec& col = Col()) {
    eng::World& w = h->world();
    {
      eng::World::BuildScope scope(w);
      // One enemy list and prop list per scene, as the fight has; a new fighter starts with no hooks.
      if (!fight::EnemyManager::Instance()) w.CreateObject("EM")->AddScript<fight::EnemyManager>();
      if (!fight::ObjectItemManager::Instance()) w.CreateObject("OM")->AddScript<fight::ObjectItemManager>();
      u = fightkit::MakeFighter(w);
      view = u->m_pUserSpr.get();
    }
    em = fight::EnemyManager::Instance();
    om = fight::ObjectItemManager::Instance();
    em->m_TestHooks = {};
    om->m_TestHooks = {};
    EXPECT_TRUE(u->SetInfo(-137, -105, -2, 1, fighter, 1, 0));
    EXPECT_TRUE(u->m_pAni->LoadBytes(fight::WriteFrameAni(ani), "ani_"));
    EXPECT_TRUE(u->m_pCol->LoadBytes(fight::WriteColTable(col)));
    return u;
  }

  // n fixed steps of the fighter, game and real time moving 0.02 s each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      h->time().time += 0.02;
      h->time().unscaledDeltaTime = 0.02f;
      u->FixedUpdate();
    }
  }
  // Steps until the fighter stands again; the count, or -1 after `limit`.
  int StepsUntilStand(int limit = 400) {
    for (int i = 1; i <= limit; ++i) {
      Steps(1);
      if (u->m_iMove == User::kStand) return i;
    }
    return -1;
  }
  float X() const { return u->gameObject()->localPosition.x; }
  float Y() const { return u->gameObject()->localPosition.y; }
  void Place(float x, float y) { u->gameObject()->localPosition = {x, y, -2}; }
  // The enemies answer "hit" to every blow.
  void EnemiesGetHit(bool on = true) {
    em->m_TestHooks.checkEnemy = [on](int, int, int, int, int, int, User*) { return on; };
  }
  void HoldUp(bool on) { g->m_fJoystickUp = on ? 1.0f : 0.0f; }
  void HoldDown(bool on) { g->m_fJoystickUp = on ? -1.0f : 0.0f; }

  std::unique_ptr<test::Harness> h;
  core::Global* g = nullptr;
  User* u = nullptr;
  fight::UserAni* view = nullptr;
  fight::EnemyManager* em = nullptr;
  fight::ObjectItemManager* om = nullptr;
};

}  // namespace usertest
