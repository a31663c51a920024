// Enemy behaviour: the pattern chooser and the walk patterns, facing and band, hit-stop, and a
// seeded run that pins what an enemy chooses.
#include <vector>

#include "test_enemy_fixture.h"

namespace enemytest {
namespace {

// The pattern running after one step, for each value the chooser draws (1 .. 50): 3 and 4
// hand over to 5 and 6 at once, 9 and 10 to 11 and 12; the others start nothing.
TEST_F(EnemyTest, CommonChooserStartsEightPatternsInFifty) {
  const int expected[][2] = {{1, 1},  {2, 2},   {3, 5},  {4, 6},  {5, 0},  {6, 0},
                             {7, 7},  {8, 8},   {9, 11}, {10, 12}, {11, 0}, {50, 0}};
  for (const auto& c : expected) {
    SCOPED_TRACE("drawn " + std::to_string(c[0]));
    PlaceFighter(-200, -105);
    ASSERT_TRUE(Init(0, 100, 1, 0, 100, -105));
    QueueInts({c[0] - 1, 0, 0});
    Steps(1);
    EXPECT_EQ(e->m_iPattern, c[1]);
  }
}

TEST_F(EnemyTest, EnemyBesideTheViewWalksBack) {
  struct Case {
    int kind;
    float x;
    int pattern;
  };
  for (const Case& c : {Case{0, -250, 2}, Case{0, 250, 8}, Case{6, -250, 3}, Case{6, 250, 2}}) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " at " + std::to_string(c.x));
    PlaceFighter(c.x > 0 ? -200 : 200, -105);
    ASSERT_TRUE(Init(c.kind, 100, 1, 0, c.x, -105));
    QueueInts({4, 0, 0});  // a draw that starts nothing by itself
    Steps(1);
    EXPECT_EQ(e->m_iPattern, c.pattern);
    EXPECT_TRUE(e->m_bPattern);
  }
  // The view keeps every active enemy within 200 + its width of the camera.
  PlaceFighter(0, -105);
  ASSERT_TRUE(Init(0, 100, 1, 0, -400, -105));
  Steps(1);
  EXPECT_LE(X(), 0 - 200 - 10 + 2.0f);
}

TEST_F(EnemyTest, BossesDrawFromTheirOwnRanges) {
  PlaceFighter(-300, -105);
  ASSERT_TRUE(Init(11, 100, 1, 0, 100, -105));
  QueueInts({49, 0});  // kept to what the kind draws: 1 .. 5
  Steps(1);
  EXPECT_EQ(e->m_iPattern, 5);
  ASSERT_TRUE(Init(12, 100, 1, 0, 100, -105));
  QueueInts({49, 0});  // 1 .. 11
  Steps(1);
  EXPECT_EQ(e->m_iPattern, 11);
}

TEST_F(EnemyTest, ClassTwoBossIsFasterBelowHalfHp) {
  struct Case {
    int hp, hpMax;
    float dx;
  };
  for (const Case& c : {Case{49, 101, 4}, Case{50, 101, 1}, Case{50, 100, 1}, Case{49, 100, 4}}) {
    SCOPED_TRACE(std::to_string(c.hp) + " of " + std::to_string(c.hpMax));
    PlaceFighter(-300, -105);
    ASSERT_TRUE(Init(11, 100, 1, 0, 0, -105));
    e->m_iHP = c.hp;
    e->m_iHPMAX = c.hpMax;
    e->StartPattern(2);
    Steps(1);
    EXPECT_FLOAT_EQ(X(), c.dx);
  }
}

TEST_F(EnemyTest, BossChasePatternsEndOnTheFightersLine) {
  PlaceFighter(-300, -100);
  ASSERT_TRUE(Init(12, 100, 1, 0, 0, -120));
  e->m_iDir = 2;
  e->StartPattern(16);
  Steps(1);
  EXPECT_FLOAT_EQ(X(), -4);   // advances along its facing
  EXPECT_FLOAT_EQ(Y(), -117);  // and closes in on the line
  Steps(4);
  EXPECT_TRUE(e->m_bPattern);
  Steps(1);  // at -105: 5 from the line is not within
  EXPECT_TRUE(e->m_bPattern);
  Steps(1);  // at -102
  EXPECT_FALSE(e->m_bPattern);
}

TEST_F(EnemyTest, PatternCountAndTheUncountedHandOvers) {
  PlaceFighter(-300, -105);
  ASSERT_TRUE(Init(0, 100, 1, 0, 100, -105));
  QueueInts({0});
  e->StartPattern(2);  // count 30
  Steps(31);
  EXPECT_TRUE(e->m_bPattern);
  Steps(1);  // the 32nd counted step ends it
  EXPECT_FALSE(e->m_bPattern);

  QueueInts({5});
  e->StartPattern(9);  // count 35
  QueueInts({7});      // the hand-over's count, 37, not counted down in that step
  Steps(1);
  EXPECT_EQ(e->m_iPattern, 11);
  EXPECT_EQ(e->m_iPatternCount, 37);
}

TEST_F(EnemyTest, TrackerClosesInOnTheFightersLine) {
  PlaceFighter(-300, -100);
  ASSERT_TRUE(Init(6, 100, 1, 0, 0, -120));
  e->StartPattern(1);
  Steps(1);
  EXPECT_FLOAT_EQ(X(), -2);
  EXPECT_FLOAT_EQ(Y(), -118);
  for (int i = 0; i < 20 && e->m_bPattern; ++i) Steps(1);
  EXPECT_FALSE(e->m_bPattern);
  EXPECT_GT(e->m_iBADAKY, -109);  // the fighter's line lies within -9 .. +4 of its own
}

TEST_F(EnemyTest, FacingAndBandAtTheEndOfTheStep) {
  PlaceFighter(-300, -105);
  ASSERT_TRUE(Init(0, 100, 1, 0, 100, -105));
  e->m_iMoveClass = -1;  // no patterns
  e->m_iDir = 1;
  e->gameObject()->localPosition.y = -160;
  Steps(1);
  EXPECT_EQ(e->m_iDir, 2);
  EXPECT_FLOAT_EQ(Y(), -148);
  e->gameObject()->localPosition.y = -30;
  Steps(1);
  EXPECT_FLOAT_EQ(Y(), -59);
  // Attacking: the facing and the band are left alone.
  e->SetAction(Enemy::_ACTION_ATTACK1);
  e->m_iDir = 1;
  e->gameObject()->localPosition.y = -160;
  Steps(1);
  EXPECT_EQ(e->m_iDir, 1);
  EXPECT_FLOAT_EQ(Y(), -160);
}

TEST_F(EnemyTest, GuardAndDodgeAreDrawnOnlyWhileTheFighterAttacks) {
  PlaceFighter(-300, -105);
  ASSERT_TRUE(Init(1, 100, 1, 0, 100, -105));
  e->m_iMoveClass = -1;
  QueueInts({1, 1});
  Steps(1);
  EXPECT_FALSE(e->m_bShieldFlag);  // not attacking: nothing drawn
  eng::Random::Shared().ClearQueues();
  u->m_iMove = User::kAttack;
  QueueInts({1, 1});
  Steps(1);
  EXPECT_TRUE(e->m_bShieldFlag);
  EXPECT_FALSE(e->m_bPihagiFlag);  // kind 1 cannot dodge
  ASSERT_TRUE(Init(8, 100, 1, 0, 100, -105));
  e->m_iMoveClass = -1;
  QueueInts({0, 1});
  Steps(1);
  EXPECT_FALSE(e->m_bShieldFlag);
  EXPECT_TRUE(e->m_bPihagiFlag);
}

TEST_F(EnemyTest, HitStopFreezesTheLogic) {
  PlaceFighter(-300, -105);
  ASSERT_TRUE(Init(0, 100, 1, 0, 100, -105));
  e->StartPattern(2);
  e->m_bHitStop = true;
  e->m_fHitStop = 0.1f;
  Steps(5);
  EXPECT_FLOAT_EQ(X(), 100);
  EXPECT_FALSE(e->m_bHitStop);
  Steps(1);
  EXPECT_FLOAT_EQ(X(), 101);
}

TEST_F(EnemyTest, MovementHelpers) {
  ASSERT_TRUE(Init(0, 100, 1, 0, 0, -105));
  e->m_fSpeed = 0.5f;
  e->MoveBy(2, -1);
  EXPECT_FLOAT_EQ(X(), 2.5f);
  EXPECT_FLOAT_EQ(Y(), -106.5f);
  e->MoveBy(0, 0);
  EXPECT_FLOAT_EQ(X(), 2.5f);
  e->m_iDir = 2;
  e->MoveForward(3);
  EXPECT_FLOAT_EQ(X(), -0.5f);
  e->PushBack(3);
  EXPECT_FLOAT_EQ(X(), 2.5f);
  // A lunge moves on the ground only and decays to 0.
  e->m_fLunge = 0.15f;
  e->m_fLungeDecay = 0.1f;
  e->StepLunge();
  EXPECT_FLOAT_EQ(X(), 2.35f);
  e->StepLunge();
  EXPECT_FLOAT_EQ(e->m_fLunge, 0);
  // A jump lands on the ground line once falling below it.
  e->m_iY = e->m_iBADAKY = -105;
  e->gameObject()->localPosition.y = -105;
  e->m_fJumpSpeed = 1;
  int landedOn = 0;
  for (int i = 1; i <= 10 && !landedOn; ++i) {
    e->m_iY = Y();  // as the drawing step reads it
    if (e->StepJump(1)) landedOn = i;
  }
  // Up 1, then down; it lands on the step that starts below the line.
  EXPECT_EQ(landedOn, 5);
  EXPECT_FLOAT_EQ(Y(), -105);
}

// A seeded run around an idle fighter: the patterns started and the attacks (100 + action)
// in the order the enemy chose them.
TEST_F(EnemyTest, SeededRunPinsPatternAndAttackChoices) {
  auto run = [&](uint64_t seed) {
    // The fighter takes the blows but never steps: each run starts it afresh.
    u->SetInfo(0, -105, -2, 1, 0, 1, 0);
    u->m_iDamageCount = u->m_iAniNumber = u->m_iSpecialCount = 0;
    u->m_iLifeTime = 0;
    u->m_bHitStop = false;
    u->m_fHP = 1000;
    eng::Random::Shared().Seed(seed);
    EXPECT_TRUE(Init(2, 100, 1, 0, 150, -120));
    std::vector<int> starts;
    int last = -1;
    bool running = false, attacking = false;
    for (int i = 0; i < 600; ++i) {
      Steps(1);
      if (e->m_bPattern && (!running || e->m_iPattern != last)) starts.push_back(e->m_iPattern);
      if (e->m_bAttack && !attacking) starts.push_back(100 + e->m_iAction);
      running = e->m_bPattern;
      attacking = e->m_bAttack;
      last = e->m_iPattern;
    }
    return starts;
  };
  const std::vector<int> first = run(7);
  EXPECT_EQ(first, run(7));
  EXPECT_NE(first, run(8));
  ASSERT_GE(first.size(), 20u);
  // Patterns 3 and 9 show as the 5 and 11 they hand over to in the same step.
  const std::vector<int> pinned{5, 5, 1, 5, 6, 5, 103, 102, 11, 8, 103, 8, 102, 2, 103, 5, 102, 11, 11, 5};
  EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + static_cast<long>(pinned.size())), pinned);
}

}  // namespace
}  // namespace enemytest

namespace enemytest {
namespace {

// Whatever action a dead enemy is in, it falls, lies and finishes; a hold or a catch ends when
// the fighter lets go, changes its animation or is gone.
TEST_F(EnemyTest, NoActionKeepsADeadEnemyAlive) {
  const int actions[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                         17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 100, 110};
  for (int kind : {0, 7}) {
    for (int a : actions) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " action " + std::to_string(a));
      PlaceFighter(-300, -105);
      ASSERT_TRUE(Init(kind, 100, 1, 0, 100, -105));
      e->SetAction(a);
      e->m_iHP = 0;
      int steps = 0;
      while (e->m_cLife != 0 && steps < 1000) {
        Steps(1);
        ++steps;
      }
      EXPECT_EQ(e->m_cLife, 0);
    }
  }
}

TEST_F(EnemyTest, CatchEndsWhenTheFighterMovesOnOrIsGone) {
  PlaceFighter(90, -105);
  ASSERT_TRUE(Init(0, 100, 1, 0, 100, -105));
  u->m_iAniNumber = 21;
  e->SetAction(Enemy::_ACTION_JAPKI);
  Steps(3);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_JAPKI);
  u->m_iAniNumber = 7;  // knocked out of the throw
  Steps(1);
  EXPECT_NE(e->m_iAction, Enemy::_ACTION_JAPKI);

  for (int a : {Enemy::_ACTION_JAPKI, Enemy::_ACTION_DAMAGE_HOLD, Enemy::_ACTION_HOLDING}) {
    SCOPED_TRACE(a);
    ASSERT_TRUE(Init(0, 100, 1, 0, 100, -105));
    pm->m_sMyUser = u;
    u->m_bHoldingFlag = true;
    u->m_iAniNumber = 13;
    e->SetAction(a);
    Steps(1);
    pm->m_sMyUser.reset();
    Steps(2);
    EXPECT_NE(e->m_iAction, a);
    pm->m_sMyUser = u;
  }
}

}  // namespace
}  // namespace enemytest

namespace enemytest {
namespace {

// One blow in five that meets every condition misses; a seeded run pins which ones.
TEST_F(EnemyTest, SeededBlowsPinTheMissChance) {
  PlaceFighter(90, -105);
  ASSERT_TRUE(Init(0, 100000, 1, 0, 100, -105));
  eng::Random::Shared().Seed(3);
  std::vector<int> firstMisses;
  int hits = 0;
  for (int i = 0; i < 500; ++i) {
    e->m_bDamageFlag = true;
    e->m_iHitCount = 4;
    if (e->CheckCrash(90, -40, 110, -100, 7, 1, u))
      ++hits;
    else if (firstMisses.size() < 5)
      firstMisses.push_back(i);
  }
  EXPECT_EQ(hits, 418);  // about four in five
  EXPECT_EQ(firstMisses, (std::vector<int>{3, 4, 9, 12, 15}));
  EXPECT_EQ(e->m_iHP, 100000 - hits);
}

}  // namespace
}  // namespace enemytest
