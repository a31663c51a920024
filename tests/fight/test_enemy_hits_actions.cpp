// The damage actions an enemy goes through after a hit, being held, caught and thrown by the
// fighter, death and the kill reward; every run has a step limit so a hang fails.
#include <vector>

#include "test_enemy_hits_fixture.h"

namespace enemytest {
namespace {

TEST_F(HitTest, KnockDownChainsLandWithTheirSounds) {
  struct Case {
    int type;
    std::vector<int> chain;
    int koongs;
  };
  const Case cases[] = {
      {1, {8, 0}, 0},
      {2, {10, 14, 16, 17, 0}, 1},
      {3, {11, 15, 16, 17, 0}, 1},
      {4, {12, 14, 16, 17, 0}, 1},
      {5, {29, 14, 16, 17, 0}, 1},
      {10, {25, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(Init(0));
    PlaceFighter(-100, -105);  // out of reach of its own attacks
    ASSERT_TRUE(Blow(c.type));
    e->m_iPatternDelay = 100000;  // no walk pattern once it stands
    const int koong = Plays("koong");
    EXPECT_EQ(Chain(), c.chain);
    EXPECT_EQ(Plays("koong") - koong, c.koongs);
    Steps(1);
    EXPECT_EQ(e->m_iHitCount, 4);
    EXPECT_EQ(e->m_cLife, 1);
  }
}

TEST_F(HitTest, AFlinchEndsInGuardOrDodgeForThoseKinds) {
  ASSERT_TRUE(Init(1));
  PlaceFighter(-100, -105);
  ASSERT_TRUE(Blow(1));
  e->m_bShieldFlag = true;
  EXPECT_GT(StepsUntil([&] { return e->m_iAction != Enemy::_ACTION_DAMAGE1; }), 0);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DEFENSE);
  // The stance ends on its 52nd step, pushed back during its first two frames.
  const float x = X();
  const int steps = StepsUntil([&] { return e->m_iAction != Enemy::_ACTION_DEFENSE; });
  EXPECT_EQ(steps, 52);
  EXPECT_GT(X(), x) << "facing left, pushed to the right";
  EXPECT_FALSE(e->m_bShieldFlag);

  ASSERT_TRUE(Init(8));  // the kind that dodges
  PlaceFighter(-100, -105);
  ASSERT_TRUE(Blow(1));
  e->m_bPihagiFlag = true;
  EXPECT_GT(StepsUntil([&] { return e->m_iAction != Enemy::_ACTION_DAMAGE1; }), 0);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_PIHAGI);
  EXPECT_GT(StepsUntil([&] { return e->m_iAction == Enemy::_ACTION_STAND; }), 0);
}

TEST_F(HitTest, DeathByDamageOnlyFallsDiesAndPaysOnce) {
  ASSERT_TRUE(Init(9, 10));  // a boss kind: killed this way it does not call the others' death
  Enemy* other = MakeEnemy(0, 300);
  PlaceFighter(-100, -105);
  const int coin = g->GetCoin();
  ASSERT_TRUE(Blow(7, 10));  // damage only
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_STAND);
  EXPECT_EQ(pm->m_iSlowMotion, 1) << "a beaten boss freezes the fight";
  EndSlowMotion();
  Steps(1);
  EXPECT_EQ(e->m_cLife, 3) << "the death check of the next step";
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DAMAGE2);
  EXPECT_GT(StepsUntil([&] { return e->m_cLife == 2; }), 0);
  EXPECT_EQ(other->m_iHP, 100);
  EXPECT_GT(StepsUntil([&] { return e->m_cLife == 0; }), 100);
  EXPECT_EQ(g->GetCoin(), coin + 10);
  EXPECT_EQ(em->m_iKillCount, 1);
  Steps(20);
  EXPECT_EQ(g->GetCoin(), coin + 10) << "paid once";

  // The list takes it off in a frame, shadow and all.
  ASSERT_TRUE(e->m_pShadow);
  eng::GameObject* shadow = e->m_pShadow->gameObject();
  em->Update();
  EXPECT_EQ(em->EnemyList.size(), 1u);
  EXPECT_FALSE(e->gameObject()->activeSelf());
  EXPECT_FALSE(shadow->activeSelf());
}

TEST_F(HitTest, ABossKnockedDownDeadTakesTheOthersAlong) {
  ASSERT_TRUE(Init(9, 5));
  Enemy* other = MakeEnemy(0, 300);
  Enemy* waiting = MakeEnemy(0, 600, 2);
  waiting->m_iMove = 0;
  PlaceFighter(-100, -105);
  ASSERT_TRUE(Blow(2, 5));
  EndSlowMotion();
  EXPECT_GT(StepsUntil([&] { return e->m_cLife == 2; }), 0);
  EXPECT_EQ(other->m_iHP, 0);
  EXPECT_EQ(other->m_iAction, Enemy::_ACTION_DAMAGE2);
  EXPECT_EQ(waiting->m_iHP, 100) << "an enemy still waiting is spared";

  // Not in stage 14.
  bg->m_iStage = 14;
  ASSERT_TRUE(Init(9, 5));
  ASSERT_TRUE(other->Init(1, 300, -105, 0, 100, 1, 0, 2, 0));
  ASSERT_TRUE(Blow(2, 5));
  EndSlowMotion();
  EXPECT_GT(StepsUntil([&] { return e->m_cLife == 2; }), 0);
  EXPECT_EQ(other->m_iHP, 100);
}

TEST_F(HitTest, ABossThatGetsUpBlinksAndCannotBeHurt) {
  ASSERT_TRUE(Init(10));
  PlaceFighter(-300, -105);  // beyond its dash
  ASSERT_TRUE(Blow(2));
  e->m_iPatternDelay = 100000;  // it stands where the blows reach

  EXPECT_GT(StepsUntil([&] { return e->m_cLife == 5; }), 0);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_STAND);
  e->m_bDamageFlag = true;  // the fighter's next attack
  EXPECT_FALSE(BlowAtEnemy(2));
  EXPECT_EQ(StepsUntil([&] { return e->m_cLife == 1; }), 52);
  EXPECT_TRUE(BlowAtEnemy(2));
  EXPECT_EQ(pm->m_iSlowMotion, 0) << "a boss hit but not beaten: no slow motion";
}

// ---------------------------------------------------------------- held, caught, thrown

TEST_F(HitTest, AHeldEnemyTakesKneesAndLeavesWithTheHold) {
  LoadFighterAni();
  ASSERT_TRUE(Init(0));
  u->m_bHoldingFlag = true;
  u->m_iHoldingAttackCount = 2;
  e->m_iPatternDelay = 100000;
  e->SetAction(Enemy::_ACTION_HOLDING);
  Steps(3);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_HOLDING);
  EXPECT_EQ(e->m_iHitCount, 4);

  // A knee: the enemy follows the fighter's frames and takes 14 on the last.
  e->SetAction(Enemy::_ACTION_DAMAGE_HOLD);
  u->m_iAniNumber = 13;
  u->m_pAni->m_iSeq = 13;
  u->m_pAni->m_iFrame = 1;
  Steps(1);
  EXPECT_EQ(e->m_pAni->m_iFrame, 1);
  EXPECT_EQ(e->m_iHP, 100);
  u->m_pAni->m_iFrame = 2;
  const int sound = Plays("holdattack");
  Steps(1);
  EXPECT_EQ(e->m_iHP, 86);
  EXPECT_EQ(Plays("holdattack"), sound + 1);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_HOLDING) << "knees are left";

  // The last knee knocks down.
  u->m_iHoldingAttackCount = 0;
  e->SetAction(Enemy::_ACTION_DAMAGE_HOLD);
  Steps(1);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DAMAGE2);

  // A knee cut short (the fighter plays something else) goes back to the hold or lets go.
  e->SetAction(Enemy::_ACTION_DAMAGE_HOLD);
  u->m_iAniNumber = 6;
  Steps(1);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_HOLDING);
  u->m_bHoldingFlag = false;
  Steps(1);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_STAND);

  // A fighter that is gone holds nothing.
  e->SetAction(Enemy::_ACTION_HOLDING);
  u->m_bHoldingFlag = true;
  pm->m_sMyUser.reset();
  e->ProcDamageAction();
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_STAND);
}

TEST_F(HitTest, CaughtByFightersZeroAndOneThenThrownAndLanding) {
  LoadFighterAni();
  for (int fighter : {0, 1}) {
    SCOPED_TRACE(fighter);
    g->m_iSelectCharacter = fighter;
    ASSERT_TRUE(Init(0));
    e->m_bDamageFlag = false;
    u->m_iAniNumber = 11;
    u->m_pAni->m_iSeq = 11;
    u->m_pAni->m_iFrame = 0;
    e->SetAction(Enemy::_ACTION_JAPKI);
    Steps(1);
    EXPECT_EQ(e->m_iAction, Enemy::_ACTION_JAPKI);
    EXPECT_EQ(e->m_pAni->m_iSeq, Enemy::_ANI_THROW_BRASK);
    u->m_pAni->m_iFrame = 2;
    Steps(1);
    EXPECT_EQ(e->m_iAction, Enemy::_ACTION_THROW);
    EXPECT_TRUE(e->m_bDamageFlag) << "the throw re-arms the others";
    const int koong = Plays("koong");
    EXPECT_GT(StepsUntil([&] { return e->m_iAction != Enemy::_ACTION_THROW; }), 0);
    EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DAMAGE3);
    EXPECT_EQ(e->m_iHP, 80);
    EXPECT_EQ(Plays("koong"), koong + 1);
  }
}

TEST_F(HitTest, FighterTwosSlamArmsTheThrownBodyTestOnce) {
  LoadFighterAni();
  g->m_iSelectCharacter = 2;
  ASSERT_TRUE(Init(0));
  int arms = 0;
  em->m_TestHooks.setDamageFlag = [&](bool on) { arms += on ? 1 : 0; };
  u->m_iAniNumber = 11;
  u->m_pAni->m_iSeq = 11;
  u->m_pAni->m_iFrame = 0;
  e->SetAction(Enemy::_ACTION_JAPKI);
  Steps(1);
  u->m_pAni->m_iFrame = 1;
  Steps(4);  // frame 1 lasts several steps
  EXPECT_EQ(arms, 1);
  EXPECT_EQ(e->m_pAni->m_iSeq, Enemy::_ANI_THROW_HALVO);
  u->m_pAni->m_iFrame = 2;
  Steps(1);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DAMAGE3);
  EXPECT_EQ(e->m_iHP, 80);
}

TEST_F(HitTest, ACatchNeverHangs) {
  LoadFighterAni();
  // The fighter leaves its throw (hit meanwhile): the enemy drops.
  g->m_iSelectCharacter = 0;
  ASSERT_TRUE(Init(0));
  u->m_iAniNumber = 11;
  e->SetAction(Enemy::_ACTION_JAPKI);
  Steps(2);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_JAPKI);
  u->m_iAniNumber = 7;
  Steps(1);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DAMAGE2);

  // A fighter number the game does not have is refused at once.
  g->m_iSelectCharacter = 5;
  ASSERT_TRUE(Init(0));
  u->m_iAniNumber = 11;
  e->SetAction(Enemy::_ACTION_JAPKI);
  Steps(1);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DAMAGE2);

  // No fighter at all.
  g->m_iSelectCharacter = 0;
  ASSERT_TRUE(Init(0));
  e->SetAction(Enemy::_ACTION_JAPKI);
  pm->m_sMyUser.reset();
  EXPECT_TRUE(e->ProcDamageAction());
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DAMAGE2);
}

TEST_F(HitTest, AThrownEnemyKnocksDownWhatItMeets) {
  LoadFighterAni();
  ASSERT_TRUE(Init(0));
  Enemy* other = MakeEnemy(0, 40);
  PlaceFighter(0, -105);
  u->m_iDir = 1;
  e->m_iDir = 1;
  e->SetAction(Enemy::_ACTION_THROW);  // placed 50 behind the fighter, 10 up: at x -50
  EXPECT_FLOAT_EQ(X(), -50);
  // Fly it into the other.
  other->gameObject()->localPosition.x = -60;
  other->m_iX = -60;
  Steps(1);
  EXPECT_EQ(other->m_iAction, Enemy::_ACTION_DAMAGE2);
  EXPECT_EQ(other->m_iHP, 98);
  EXPECT_TRUE(e->m_bHitStop);
}

}  // namespace
}  // namespace enemytest
