// The scripted player against the gunman, who shoots along his lane from out of reach: each
// shot knocks the fighter back, so walking straight at him along his lane could last as long
// as a boosted fighter's HP. It must get to him without drawing his fire and then beat him,
// wherever in the band he stands.
#include <gtest/gtest.h>

#include <cmath>

#include "fight/enemy/enemy.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/object/object_item_manager.h"
#include "fight/play/play_manager.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"
#include "fight_run_fixture.h"
#include "frontend/repro/autoplay.h"
#include "frontend/repro/repro_options.h"

namespace {

class AutoplayGunmanTest : public test::FightRunFixture {
 protected:
  void SetUp() override {
    FightRunFixture::SetUp();
    frontend::ReproOptions o;
    o.fighter = 0;
    o.seed = 2;
    o.hasSeed = true;
    ASSERT_NO_FATAL_FAILURE(StartFight(o));
    em = fight::EnemyManager::Instance();
    em->Release();
    fight::ObjectItemManager::Instance()->Release();
    pm = fight::PlayManager::Instance();
    u = pm->m_sMyUser.get();
  }
  // One frame of the fight with only the gunman in it: the stage's stops send no one else and
  // hold no view.
  void Frame(frontend::Autoplay& player, const fight::Enemy* gunman) {
    h->Step();
    for (const auto& e : em->EnemyList)
      if (e && e.get() != gunman && e->m_cLife != 0) e->m_cLife = 0;
    if (fight::BackGround* bg = fight::BackGround::Instance()) {
      bg->m_bScrollStop = false;
      bg->m_fLimitX1 = -100000;
      bg->m_fLimitX2 = 100000;
    }
    player.Step();
  }
  fight::EnemyManager* em = nullptr;
  fight::PlayManager* pm = nullptr;
  fight::User* u = nullptr;
};

TEST_F(AutoplayGunmanTest, ReachesHimUnshotAndBeatsHimAnywhereInTheBand) {
  // His lane: the fighter's own, and the band's near and far edges, where the way off his line
  // is on one side only.
  for (const float lane : {-105.0f, -148.0f, -59.0f}) {
    SCOPED_TRACE(lane);
    u->m_fHP = fight::PlayManager::FullHP();
    eng::Vec3& p = u->gameObject()->localPosition;
    p.y = u->m_fPY = u->m_iBADAKY = -105;
    fight::Enemy* gunman =
        em->AddEnemy(fight::Enemy::_BOSS_03, static_cast<int>(p.x) + 220, static_cast<int>(lane), 120, 1, 0, 2, 0);
    ASSERT_TRUE(gunman);
    frontend::Autoplay player(h->world());
    int frames = 0, shots = 0;
    size_t flying = pm->EnemyJangList.size();
    // Walking up: he fires at most the shot he was already aiming when the walk began.
    while (std::fabs(gunman->m_iX - p.x) >= 80 && ++frames < 1200) {
      Frame(player, gunman);
      if (pm->EnemyJangList.size() > flying) ++shots;
      flying = pm->EnemyJangList.size();
    }
    EXPECT_LT(frames, 1200) << "never got to him";
    EXPECT_LE(shots, 1);
    while (gunman->m_cLife == 1 && ++frames < 6000) Frame(player, gunman);
    EXPECT_NE(gunman->m_cLife, 1) << "not beaten in " << frames << " frames; " << gunman->m_iHP << " HP left";
    EXPECT_GT(u->m_fHP, 0) << "the fighter fell";
    player.ReleaseAll();
    em->Release();
    h->Step(5);
  }
}

}  // namespace
