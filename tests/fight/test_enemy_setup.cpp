// Enemy set-up: the kind table on every difficulty, the wait types, the fade-in, refusing an
// enemy without resources, and a pooled enemy coming back fresh.
#include "fight/enemy/enemy_templates.h"
#include "test_enemy_fixture.h"

namespace enemytest {
namespace {

struct KindCase {
  int kind;
  int power, moveClass, range1, range2, range3, range4;
  // Waits at difficulty 1; `scaled` marks the ones multiplied by the difficulty.
  int w1, w2, w3, w4;
  bool s1, s2, s3, s4;
  bool guard, dodge, boss;
  float lunge2;
};

// clang-format off
const KindCase kKinds[] = {
    {0, 3, 0, 80, 0, 0, 0,      30, 30, 30, 30,  false, false, false, false, false, false, false, 0},
    {1, 10, 0, 80, 80, 0, 0,    30, 30, 30, 30,  false, false, false, false, true, false, false, 0},
    {2, 3, 0, 80, 130, 0, 0,    30, 30, 30, 30,  false, false, false, false, false, false, false, 5},
    {3, 3, 0, 80, 170, 0, 0,    30, 30, 30, 30,  false, false, false, false, false, false, false, 4},
    {4, 5, 0, 61, 190, 0, 0,    20, 60, 30, 30,  true, true, false, false,   false, false, false, 0},
    {5, 5, 0, 61, 100, 200, 310, 20, 40, 50, 30, true, true, true, true,     false, false, false, 0},
    {6, 2, 1, 80, 0, 0, 0,      30, 30, 30, 30,  false, false, false, false, false, false, false, 0},
    {7, 10, 0, 61, 100, 190, 71, 30, 40, 50, 20, true, true, true, true,     false, false, false, 0},
    {8, 7, 0, 80, 220, 0, 0,    30, 30, 30, 30,  false, false, false, false, false, true, false, 2},
    {9, 10, 0, 61, 100, 0, 0,   30, 40, 30, 30,  true, true, false, false,   false, false, true, 0},
    {10, 2, 0, 150, 250, 0, 0,  20, 30, 30, 30,  true, true, false, false,   false, false, true, 0},
    {11, 12, 2, 80, 350, 0, 0,  5, 5, 30, 30,    true, true, false, false,   false, false, true, 0},
    {12, 15, 2, 80, 110, 350, 0, 5, 6, 125, 30,  true, true, true, false,    false, false, true, 0},
    {13, 20, 0, 80, 150, 120, 150, 15, 26, 20, 35, true, true, true, true,   false, false, true, 0},
};
// clang-format on

TEST_F(EnemyTest, KindTableOnEveryDifficulty) {
  for (const KindCase& k : kKinds) {
    for (int d = 1; d <= 4; ++d) {
      SCOPED_TRACE("kind " + std::to_string(k.kind) + " difficulty " + std::to_string(d));
      core::GameMain::Instance()->m_iDifficult = d;
      ASSERT_TRUE(Init(k.kind, 100));
      EXPECT_EQ(e->m_iHP, 100 / d);
      EXPECT_EQ(e->m_iHPMAX, 100 / d);
      EXPECT_EQ(e->m_iAttackWaitMax, k.s1 ? k.w1 * d : k.w1);
      EXPECT_EQ(e->m_iAttackWaitMax2, k.s2 ? k.w2 * d : k.w2);
      EXPECT_EQ(e->m_iAttackWaitMax3, k.s3 ? k.w3 * d : k.w3);
      EXPECT_EQ(e->m_iAttackWaitMax4, k.s4 ? k.w4 * d : k.w4);
      EXPECT_EQ(e->m_iAttackPower, k.power);
      EXPECT_EQ(e->m_iMoveClass, k.moveClass);
      EXPECT_EQ(e->m_iAttackRange, k.range1);
      EXPECT_EQ(e->m_iAttackRange2, k.range2);
      if (k.range3) {
        EXPECT_EQ(e->m_iAttackRange3, k.range3);
      }
      if (k.range4) {
        EXPECT_EQ(e->m_iAttackRange4, k.range4);
      }
      if (k.lunge2 > 0) {
        EXPECT_FLOAT_EQ(e->m_fLungeSpeed2, k.lunge2);
      }
      EXPECT_EQ(e->m_bEnemyDefenseFlag, k.guard);
      EXPECT_EQ(e->m_bEnemyPihagiFlag, k.dodge);
      EXPECT_EQ(e->m_bBoss, k.boss);
    }
  }
}

TEST_F(EnemyTest, SurvivalScalesNothingAndHpNeverRoundsToZero) {
  core::GameMain::Instance()->m_iDifficult = 4;
  g->m_bSurvivalMode = true;
  ASSERT_TRUE(Init(5, 100));
  EXPECT_EQ(e->m_iHP, 100);
  EXPECT_EQ(e->m_iAttackWaitMax3, 50);
  g->m_bSurvivalMode = false;
  ASSERT_TRUE(Init(5, 100));  // easy: the example of the table
  EXPECT_EQ(e->m_iHP, 25);
  EXPECT_EQ(e->m_iAttackWaitMax, 80);
  EXPECT_EQ(e->m_iAttackWaitMax2, 160);
  EXPECT_EQ(e->m_iAttackWaitMax3, 200);
  EXPECT_EQ(e->m_iAttackWaitMax4, 120);
  // 3 HP on easy would be 0: such an enemy would die without a blow.
  ASSERT_TRUE(Init(0, 3));
  EXPECT_EQ(e->m_iHP, 1);
  EXPECT_EQ(e->m_iHPMAX, 1);
  // A difficulty outside 1..4 (a damaged preference) scales as the nearest setting.
  core::GameMain::Instance()->m_iDifficult = 0;
  EXPECT_EQ(core::GameMain::DifficultFactor(), 1);
  EXPECT_FLOAT_EQ(core::GameMain::DivideByDifficult(16), 16.0f);
  core::GameMain::Instance()->m_iDifficult = 3;
  EXPECT_FLOAT_EQ(core::GameMain::DivideByDifficult(16), 16.0f / 3.0f);
}

TEST_F(EnemyTest, DeathCries) {
  QueueInts({2});
  ASSERT_TRUE(Init(0));
  EXPECT_EQ(e->m_szDeathSound, "u_ak3");
  QueueInts({2});
  ASSERT_TRUE(Init(8));
  EXPECT_EQ(e->m_szDeathSound, "womanak");
  QueueInts({3});
  ASSERT_TRUE(Init(10));
  EXPECT_EQ(e->m_szDeathSound, "u_ak");
  QueueInts({3});
  ASSERT_TRUE(Init(13));
  EXPECT_EQ(e->m_szDeathSound, "u_ak4");
}

TEST_F(EnemyTest, InitRefusesAnEnemyWithoutResources) {
  std::filesystem::remove(root_ / (Enemy::AniPath(3) + "_col"));
  EXPECT_FALSE(Init(3));
  EXPECT_TRUE(h->Logged("kind 3 has no hit boxes"));
  EXPECT_EQ(e->m_cLife, 0);
  std::filesystem::remove(root_ / Enemy::AniPath(4));
  EXPECT_FALSE(Init(4));
  EXPECT_TRUE(h->Logged("kind 4 has no animation"));
  EXPECT_FALSE(Init(14));
  EXPECT_FALSE(Init(-1));
  EXPECT_EQ(e->m_iAttackPower, 10);
  ASSERT_TRUE(Init(0));
  EXPECT_EQ(e->m_cLife, 1);
}

TEST_F(EnemyTest, SetUpKeepsTheSlotOnTheBandButThePlacementWhereItIs) {
  ASSERT_TRUE(Init(0, 100, 1, 0, 100, -40));
  EXPECT_FLOAT_EQ(e->m_iY, -69);
  EXPECT_FLOAT_EQ(e->m_iBADAKY, -69);
  EXPECT_FLOAT_EQ(Y(), -40);
  Steps(1);
  EXPECT_FLOAT_EQ(e->m_iY, -40);
  EXPECT_FLOAT_EQ(Y(), -59);  // the band rule puts it back on the far edge
}

struct WaitCase {
  int wait;
  bool shown;        // visible and with a shadow at set-up
  int moveAfter;     // m_iMove after set-up with move 0
  int activateAt;    // distance at which it becomes active or starts to appear; -1: never
  int appearAction;  // action while appearing (0: none, it fades in standing or just wakes)
  float delay;       // seconds before the fade starts
};

TEST_F(EnemyTest, WaitTypes) {
  const WaitCase cases[] = {
      {0, true, 0, 189, 0, 0},    {1, false, 0, 49, 100, 0},  {2, false, 0, 49, 110, 0},
      {4, true, 1, -1, 0, 0},     {5, true, 1, -1, 0, 0},     {11, false, 0, 49, 100, 1},
      {20, false, 0, 49, 100, 10}, {21, false, 0, 49, 110, 11}, {25, false, 0, 49, 110, 15},
      {40, true, 1, -1, 0, 0},    {41, true, 1, -1, 0, 0},    {7, false, 0, -1, 0, 0},
      {31, false, 0, -1, 0, 0},   {50, false, 0, -1, 0, 0},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE("wait type " + std::to_string(c.wait));
    e->RemoveShadow();
    PlaceFighter(-500, -105);
    ASSERT_TRUE(Init(9, 100, 0, c.wait, 0, -105));
    EXPECT_FLOAT_EQ(Alpha(), c.shown ? 1.0f : 0.0f);
    EXPECT_EQ(static_cast<bool>(e->m_pShadow), c.shown);
    EXPECT_EQ(e->m_iMove, c.moveAfter);
    // Joining at once: never a boss.
    EXPECT_EQ(e->m_bBoss, c.moveAfter == 0);
    if (c.moveAfter == 1) {
      EXPECT_EQ(e->m_iWaitType, 0);
      continue;
    }
    // Far away nothing happens; the enemy stands.
    Steps(3);
    EXPECT_EQ(e->m_iMove, 0);
    if (c.activateAt < 0) {
      PlaceFighter(0, -105);
      Steps(3);
      EXPECT_EQ(e->m_iMove, 0);
      continue;
    }
    PlaceFighter(static_cast<float>(-(c.activateAt + 1)), -105);
    Steps(1);
    EXPECT_EQ(e->m_iMove, 0) << "one unit too far";
    PlaceFighter(static_cast<float>(-c.activateAt), -105);
    Steps(1);
    if (c.wait == 0) {
      EXPECT_EQ(e->m_iMove, 1);
      EXPECT_EQ(e->m_iWaitType, 0);
      continue;
    }
    EXPECT_EQ(e->m_iWaitType, 100);
    EXPECT_EQ(e->m_iAction, c.appearAction);
    EXPECT_TRUE(e->m_bAlphaFlag);
    // The delay runs in game time, then the fade takes 20 steps and ends with a shadow.
    const int delaySteps = static_cast<int>(c.delay / 0.02f + 0.5f);
    Steps(delaySteps);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    Steps(19);
    EXPECT_EQ(e->m_iWaitType, 100) << "still fading";
    EXPECT_FALSE(e->m_pShadow);
    Steps(3);
    EXPECT_EQ(e->m_iWaitType, 0);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(e->m_pShadow);
    EXPECT_EQ(e->m_iMove, 1);
  }
}

// A slot to appear later that the table marks active still waits and appears: unseen it could
// not be hurt, and the stage could not end.
TEST_F(EnemyTest, HiddenWaitTypeMarkedActiveStillAppears) {
  for (int wait : {1, 2, 3, 11, 30}) {
    SCOPED_TRACE(wait);
    PlaceFighter(-500, -105);
    ASSERT_TRUE(Init(0, 100, 1, wait, 0, -105));
    EXPECT_EQ(e->m_iMove, 0);
    PlaceFighter(wait == 3 ? 251 : 0, -105);
    Steps(1);
    EXPECT_EQ(e->m_iWaitType, 100);
    EXPECT_TRUE(e->m_bAlphaFlag);
  }
}

TEST_F(EnemyTest, WaitTypeThreeAppearsOncePassedBy) {
  ASSERT_TRUE(Init(0, 100, 0, 3, 0, -105));
  PlaceFighter(250, -105);
  Steps(1);
  EXPECT_EQ(e->m_iWaitType, 3);
  PlaceFighter(251, -105);
  Steps(1);
  EXPECT_EQ(e->m_iWaitType, 100);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_STAND);  // fades in standing
  EXPECT_TRUE(e->m_bAlphaFlag);
}

TEST_F(EnemyTest, EntryWalkLastsASecondThenStands) {
  ASSERT_TRUE(Init(0, 100, 0, 2, 0, -105));
  PlaceFighter(0, -105);
  Steps(1);
  ASSERT_EQ(e->m_iAction, Enemy::_ACTION_DN_TO_UP);
  const float y0 = Y();
  Steps(10);
  EXPECT_FLOAT_EQ(Y(), y0 + 20);  // up the band 2 a step
  Steps(45);
  EXPECT_NE(e->m_iAction, Enemy::_ACTION_DN_TO_UP);
}

TEST_F(EnemyTest, WaitingEnemyOnlyStands) {
  ASSERT_TRUE(Init(0, 100, 0, 0, 0, -105));
  PlaceFighter(-1000, -105);
  e->m_bFaceUpdate = true;
  pm->m_iFaceRequest = 100;  // a request would be granted at once
  Steps(5);
  EXPECT_TRUE(e->m_bFaceUpdate);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_STAND);
  EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(EnemyTest, RealBossArmsTheReinforcementsAndAJoiningOneDoesNot) {
  bg->m_iBossHPFlag = 0;
  ASSERT_TRUE(Init(12, 100, 0, 4));
  EXPECT_EQ(bg->m_iBossHPFlag, 0);
  ASSERT_TRUE(Init(12, 100, 0, 0));
  EXPECT_EQ(bg->m_iBossHPFlag, 2);
}

TEST_F(EnemyTest, PooledEnemyComesBackFresh) {
  ASSERT_TRUE(Init(8));
  e->m_bPihagiFlag = true;
  e->m_bShieldFlag = true;
  e->m_bHitStop = true;
  e->m_fHitStop = 5;
  e->m_iAttackWait = 99;
  e->m_iAttackWait4 = 99;
  e->m_fThrowDelay = 0.2f;
  e->m_bDamageFlag = false;
  e->m_iPatternDelay = 40;
  e->m_bFaceUpdate = true;
  ASSERT_TRUE(Init(8));
  EXPECT_FALSE(e->m_bPihagiFlag);
  EXPECT_FALSE(e->m_bShieldFlag);
  EXPECT_FALSE(e->m_bHitStop);
  EXPECT_EQ(e->m_iAttackWait, 0);
  EXPECT_EQ(e->m_iAttackWait4, 0);
  EXPECT_FLOAT_EQ(e->m_fThrowDelay, 0);
  EXPECT_TRUE(e->m_bDamageFlag);
  EXPECT_EQ(e->m_iPatternDelay, 0);
  EXPECT_FALSE(e->m_bFaceUpdate);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_STAND);
}

TEST_F(EnemyTest, ShadowFollowsAndGoesBackWithTheEnemy) {
  ASSERT_TRUE(Init(0, 100, 1, 0, 50, -100));
  ASSERT_TRUE(e->m_pShadow);
  fight::Shadow* s = e->m_pShadow.get();
  Steps(1);
  EXPECT_FLOAT_EQ(s->m_fBadak, -100);
  e->m_bJump = true;
  e->m_iBADAKY = -110;
  Steps(1);
  EXPECT_FLOAT_EQ(s->m_fBadak, -110);  // in the air: its ground line
  EXPECT_EQ(view->m_pSpr->sortingOrder, 110);
  e->RemoveShadow();
  EXPECT_FALSE(e->m_pShadow);
  EXPECT_FALSE(s->gameObject()->activeSelf());
}

TEST_F(EnemyTest, DyingOrBlinkingEnemyBlinksInRealTime) {
  ASSERT_TRUE(Init(9));
  e->m_cLife = 5;
  float last = Alpha();
  int flips = 0;
  for (int i = 0; i < 20; ++i) {
    e->m_bHitStop = true;  // frozen logic still blinks
    e->m_fHitStop = 1;
    Steps(1);
    if (Alpha() != last) ++flips;
    last = Alpha();
  }
  EXPECT_GE(flips, 5);  // a phase of 0.05 s: a flip every two or three steps
}

// The fight scene's enemy pools build each kind from its template, without the art.
TEST_F(EnemyTest, TemplatesPerKind) {
  fight::RegisterEnemyTemplates();
  for (int k = 0; k < Enemy::kKindCount; ++k) {
    SCOPED_TRACE(k);
    const std::string path = fight::EnemyTemplatePath(k);
    ASSERT_TRUE(eng::Resources::HasTemplate(path));
    eng::GameObject* o = eng::Resources::Instantiate(h->world(), path);
    ASSERT_NE(o, nullptr);
    Enemy* en = o->GetScript<Enemy>();
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(en->idName, "Enemy" + std::to_string(k));
    EXPECT_EQ(o->name, en->idName);
    ASSERT_TRUE(en->m_pSpr);
    EXPECT_EQ(en->m_pSpr->gameObject()->parent(), o);
  }
  EXPECT_EQ(Enemy::AtlasName(0), "Enemies/enemy0");
  EXPECT_EQ(Enemy::AtlasName(8), "Enemies/enemy8");
  EXPECT_EQ(Enemy::AtlasName(9), "Enemies/boss1");
  EXPECT_EQ(Enemy::AtlasName(13), "Enemies/boss5");
  EXPECT_EQ(Enemy::AniPath(12), "Enemy/boss4/boss4");
  EXPECT_EQ(fight::EnemyTemplatePath(14), "");
  eng::Resources::ClearTemplates();
}

}  // namespace
}  // namespace enemytest
