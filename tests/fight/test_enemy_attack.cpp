// Enemy attacks: the decision by kind, range and line, the attack steps, the blow test against
// the fighter, grabs, launches, and the kinds whose attacks could have frozen the enemy.
#include <cmath>

#include "test_enemy_fixture.h"

namespace enemytest {
namespace {

class EnemyAttackTest : public EnemyTest {
 protected:
  // An enemy of `kind` at (100, -105) facing the fighter, with no walk patterns in the way.
  void SetUpKind(int kind, float fighterX, float fighterLine = -105) {
    ASSERT_TRUE(Init(kind, 1000, 1, 0, 100, -105));
    e->m_iMoveClass = -1;
    PlaceFighter(fighterX, -105);
    u->m_iBADAKY = fighterLine;
    u->m_fHP = 1000;
  }
  // Steps until the enemy starts an attack; the step count, or -1 after `limit`.
  int StepsUntilAttack(int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      Steps(1);
      if (e->m_bAttack) return i;
    }
    return -1;
  }
  void Ripen() { e->m_iAttackWait = e->m_iAttackWait2 = e->m_iAttackWait3 = e->m_iAttackWait4 = 10000; }
};

TEST_F(EnemyAttackTest, LineTestIsStrictAndTheWaitCountsEligibleSteps) {
  SetUpKind(0, 21, -85);  // 79 away, exactly 20 above its line
  EXPECT_EQ(StepsUntilAttack(100), -1);
  EXPECT_EQ(e->m_iAttackWait, 0);
  SetUpKind(0, 21, -85.1f);
  EXPECT_EQ(StepsUntilAttack(100), 32);  // wait 30: the 32nd eligible step
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_ATTACK1);
  EXPECT_EQ(e->m_iAttackWait, 0);
  EXPECT_FALSE(e->m_bPattern);
  SetUpKind(0, 20);  // 80 away: out of reach
  EXPECT_EQ(StepsUntilAttack(100), -1);
}

TEST_F(EnemyAttackTest, TwoAttackKindsFlipACoinEachStep) {
  for (int kind : {1, 2, 3, 8}) {
    SCOPED_TRACE(kind);
    SetUpKind(kind, 40);  // within both reaches
    QueueInts({0, 0});  // the pattern chooser draws first
    Steps(1);
    EXPECT_EQ(e->m_iAttackWait, 1);
    EXPECT_EQ(e->m_iAttackWait2, 0);
    QueueInts({0, 1});
    Steps(1);
    EXPECT_EQ(e->m_iAttackWait, 1);
    EXPECT_EQ(e->m_iAttackWait2, 1);
  }
}

TEST_F(EnemyAttackTest, KindFiveAndSevenLetTheLastRipeCheckWin) {
  SetUpKind(5, 40);
  Ripen();
  Steps(1);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_ATTACK4);  // the knife throw
  SetUpKind(7, 40);
  Ripen();
  Steps(1);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_ATTACK4);
  // Not while the fighter is grabbed: the dash (its attack 3) wins then.
  SetUpKind(7, 40);
  Ripen();
  u->m_iMove = User::kGrabbed;
  Steps(1);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DASH);
  EXPECT_EQ(e->m_iAttackWait4, 10000);
}

TEST_F(EnemyAttackTest, ChainedChecksAndBossDraws) {
  // Kind 4 within range 1 but out of its narrow line starts nothing, not even attack 2.
  SetUpKind(4, 40, -95);
  Ripen();
  Steps(1);
  EXPECT_FALSE(e->m_bAttack);
  // Kind 13 picks between two attacks with an even draw when one is ripe.
  SetUpKind(13, 40);
  Ripen();
  QueueInts({0});
  Steps(1);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_ATTACK1);
  SetUpKind(13, 40);
  Ripen();
  QueueInts({9999});
  Steps(1);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_ATTACK3);
  // Kind 12 below 200 HP waits 50 for its bombs, whatever the difficulty.
  core::GameMain::Instance()->m_iDifficult = 4;
  SetUpKind(12, -300);
  EXPECT_EQ(e->m_iAttackWaitMax3, 500);
  e->m_iHP = 199;
  Steps(1);
  EXPECT_EQ(e->m_iAttackWaitMax3, 50);
}

TEST_F(EnemyAttackTest, BlowSoundByValue) {
  const char* expected[] = {"damage1", "damage1", "damage2", "damage3", "damage3",
                            "damage2", "damage1", "damage1", "damage1", "damage1"};
  for (int v = 1; v <= 9; ++v)
    for (int kind : {0, 5, 9, 13}) EXPECT_STREQ(Enemy::BlowSound(kind, v, 0), expected[v]) << kind << " " << v;
  EXPECT_STREQ(Enemy::BlowSound(10, 4, 0), "sword_damage1");
  EXPECT_STREQ(Enemy::BlowSound(10, 4, 2), "sword_damage3");
}

TEST_F(EnemyAttackTest, BlowLandsOncePerAttack) {
  SetUpKind(0, 60);  // the fighter 40 to the left, inside the box
  e->SetAction(Enemy::_ACTION_ATTACK1);
  // Tested as each frame begins: frame 1 on the second step (frame 0 began with the attack).
  Steps(1);
  EXPECT_FLOAT_EQ(u->m_fHP, 1000);
  // Power 3, which the fighter pays twice over: on the hit and again in its reaction.
  Steps(1);
  EXPECT_FLOAT_EQ(u->m_fHP, 1000 - 6);
  EXPECT_LE(e->m_pCol->GetAttackType(Enemy::_ACTION_ATTACK1, 1), 0);  // spent
  Steps(1);
  EXPECT_FLOAT_EQ(u->m_fHP, 1000 - 6);
  Steps(1);  // frame 2 has a box of its own
  EXPECT_FLOAT_EQ(u->m_fHP, 1000 - 12);
  Steps(2);
  EXPECT_NE(e->m_iAction, Enemy::_ACTION_ATTACK1);  // done, walking pattern 1
  EXPECT_EQ(e->m_iPattern, 1);
  // The next attack re-arms the boxes.
  e->SetAction(Enemy::_ACTION_ATTACK1);
  EXPECT_EQ(e->m_pCol->GetAttackType(Enemy::_ACTION_ATTACK1, 1), 1);
}

TEST_F(EnemyAttackTest, NoBoxTestWhileTheFighterCannotBeHit) {
  struct Case {
    int move, ani;
  };
  for (const Case& c : {Case{User::kPickUp, 0}, Case{User::kGrabbed, 0}, Case{User::kStand, 11}}) {
    SetUpKind(0, 60);
    u->m_iMove = c.move;
    u->m_iAniNumber = c.ani;
    e->SetAction(Enemy::_ACTION_ATTACK1);
    Steps(6);
    EXPECT_FLOAT_EQ(u->m_fHP, 1000);
    EXPECT_EQ(e->m_pCol->GetAttackType(Enemy::_ACTION_ATTACK1, 1), 1);  // not spent
  }
}

TEST_F(EnemyAttackTest, GrabHoldsTheFighterBesideTheEnemy) {
  WriteKind(7, Ani(), Col(20));
  SetUpKind(7, 60);
  e->SetAction(Enemy::_ACTION_ATTACK4);
  Steps(2);
  EXPECT_EQ(u->m_iMove, User::kGrabbed);
  EXPECT_EQ(pm->m_pEnemy.get(), e);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_JAPKI_ATTACK);
  EXPECT_FLOAT_EQ(u->gameObject()->localPosition.x, 100 - 60);  // the fighter faces it from the left
  EXPECT_FLOAT_EQ(u->m_fHP, 1000);                              // a grab costs nothing by itself
  for (int i = 0; i < 20 && e->m_iAction == Enemy::_ACTION_JAPKI_ATTACK; ++i) Steps(1);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_STAND);
}

// Kind 7's attack 4 plays its sequence and ends like any blow; a resource without attack
// sequences ends every attack at once rather than holding the enemy in it.
TEST_F(EnemyAttackTest, NoAttackFreezesTheEnemy) {
  SetUpKind(7, -300);
  e->SetAction(Enemy::_ACTION_ATTACK4);
  Steps(7);
  EXPECT_NE(e->m_iAction, Enemy::_ACTION_ATTACK4);
  EXPECT_FALSE(e->m_bAttack && e->m_iAction == Enemy::_ACTION_ATTACK4);

  fight::AniSpec shortAni(2, 2);  // stand and walk only
  for (int q = 0; q < 2; ++q) shortAni.Cell(q, 0) = fight::AniCell{q, 0, 0, 0, 1};
  WriteKind(13, shortAni, Col());
  for (int a : {Enemy::_ACTION_ATTACK1, Enemy::_ACTION_ATTACK2, Enemy::_ACTION_ATTACK3, Enemy::_ACTION_ATTACK4,
                Enemy::_ACTION_JAPKI_ATTACK}) {
    SCOPED_TRACE(a);
    SetUpKind(13, -300);
    e->SetAction(a);
    for (int i = 0; i < 200 && e->m_iAction == a; ++i) Steps(1);
    EXPECT_NE(e->m_iAction, a);
  }
}

TEST_F(EnemyAttackTest, KindFiveLeapsFromWhereItStands) {
  SetUpKind(5, 0);
  u->gameObject()->localPosition = {0, -105, -2};
  e->SetAction(Enemy::_ACTION_ATTACK3);
  Steps(2);  // frame 0: the target is taken
  EXPECT_FLOAT_EQ(X(), 100);
  Steps(1);
  EXPECT_NEAR(X(), 95, 1e-3);  // 5 % of the way from its own place
  Steps(1);
  EXPECT_NEAR(X(), 90.25f, 1e-3);
  // Standing on the target: no move and no NaN.
  SetUpKind(5, 100);
  u->gameObject()->localPosition = {100, -105, -2};
  e->gameObject()->localPosition = {100, -105, 0};
  e->SetAction(Enemy::_ACTION_ATTACK3);
  Steps(4);
  EXPECT_FALSE(std::isnan(X()));
  EXPECT_FALSE(std::isnan(Y()));
  EXPECT_FLOAT_EQ(X(), 100);
}

TEST_F(EnemyAttackTest, Launches) {
  // Kind 11's shot on the first tick of frame 1, kind 5's knife on frame 2.
  SetUpKind(11, -300);
  e->SetAction(Enemy::_ACTION_ATTACK2);
  Steps(2);
  EXPECT_TRUE(pm->EnemyJangList.empty());
  Steps(1);
  ASSERT_EQ(pm->EnemyJangList.size(), 1u);
  fight::EnemyJang* j = pm->EnemyJangList[0].get();
  EXPECT_EQ(j->idName, "P5");
  EXPECT_FLOAT_EQ(j->gameObject()->localPosition.x, 100 - 30);
  EXPECT_FLOAT_EQ(j->gameObject()->localPosition.y, -105 + 41);
  Steps(4);
  EXPECT_EQ(pm->EnemyJangList.size(), 1u);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_STAND);

  pm->EnemyJangList.clear();
  SetUpKind(5, -300);
  e->SetAction(Enemy::_ACTION_ATTACK4);
  Steps(5);
  ASSERT_EQ(pm->EnemyJangList.size(), 1u);
  EXPECT_EQ(pm->EnemyJangList[0]->idName, "P4");

  // Kind 12's bombs: one at once, then every 0.3 s while in the air (jump 8, gravity 0.2).
  pm->EnemyJangList.clear();
  SetUpKind(12, -300);
  e->SetAction(Enemy::_ACTION_ATTACK3);
  int steps = 0;
  while (e->m_iAction == Enemy::_ACTION_ATTACK3 && steps < 200) {
    Steps(1);
    ++steps;
  }
  EXPECT_EQ(steps, 83);
  EXPECT_EQ(pm->EnemyJangList.size(), 6u);
  for (const auto& b : pm->EnemyJangList) EXPECT_EQ(b->idName, "P6");
}

TEST_F(EnemyAttackTest, DashClosesInAndTurnsIntoTheAttack) {
  SetUpKind(10, -100);  // 200 away: within its dash reach
  e->m_iAttackWait2 = 10000;
  Steps(1);
  ASSERT_EQ(e->m_iAction, Enemy::_ACTION_DASH);
  int steps = 0;
  while (e->m_iAction == Enemy::_ACTION_DASH && steps < 100) {
    Steps(1);
    ++steps;
  }
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_ATTACK2);  // the slash
  EXPECT_LE(e->m_iDistance, 99 + 7);
  // A dash that never gets close ends after a second.
  SetUpKind(7, -300);
  e->SetAction(Enemy::_ACTION_DASH);
  u->gameObject()->localPosition.x = -10000;
  u->m_fPX = -10000;
  steps = 0;
  while (e->m_iAction == Enemy::_ACTION_DASH && steps < 100) {
    Steps(1);
    ++steps;
  }
  EXPECT_EQ(steps, 51);
}

TEST_F(EnemyAttackTest, JumpAttackEndsOnLanding) {
  SetUpKind(3, -300);
  e->SetAction(Enemy::_ACTION_ATTACK2);  // jump 6, gravity 0.3, 4 forward a step
  ASSERT_TRUE(e->m_bJump);
  int steps = 0;
  while (e->m_bAttack && steps < 200) {
    Steps(1);
    ++steps;
  }
  EXPECT_EQ(steps, 42);
  EXPECT_FLOAT_EQ(Y(), -105);
  // 4 a step in the air, then pattern 1's first step of 2 once landed.
  EXPECT_FLOAT_EQ(X(), 100 - 4 * 42 - 2);
}

}  // namespace
}  // namespace enemytest
