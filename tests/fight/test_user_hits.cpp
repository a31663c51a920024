// Enemy blows on the fighter: the box and lane, value to damage type and series count, the
// grab, the knock-down chain with its sounds and meter, and the grabbed state's enemy.
#include "engine/audio/null_audio_backend.h"
#include "test_enemy_hits_fixture.h"
#include "test_user_fixture.h"

namespace usertest {
namespace {

using Op = eng::AudioRequest::Op;

// A blow that covers the fighter standing at (-137, -105) on its own lane.
bool Hit(User* u, int value, int damage = 5, int ground = -105, int enemyDir = 2) {
  // With the default arguments the box lies wholly inside the body and lane that the edge test
  // below measures, so a caller that varies only the value or the fighter's state cannot miss by
  // position.
  return u->CheckCrash_Enemy(-150, -100, -120, -60, ground, enemyDir, value, damage);
}

TEST_F(UserTest, ValueGivesDamageTypeAndSeriesCount) {
  struct Case {
    const char* what;
    int value;
    // A light blow on the ground adds 1 to the series, while a knock-down, slam, blow away or
    // launch adds 2. With 5 already counted, a light blow would make 6, so it turns into a
    // knock-down and adds 2: 5 becomes 7. A grab leaves the count alone.
    int countBefore;
    bool airborne;
    int move, type, countAfter;
    // All rows strike with damage 5. Value 6 leaves the fighter standing and costs 5, and a grab
    // takes nothing when it catches.
    float hpLoss;
  };
  const Case cases[] = {
      {"light on the ground", 1, 0, false, User::kDamage, 0, 1, 10},
      {"light in the air", 1, 0, true, User::kDamage, 1, 2, 10},
      {"knock-down", 2, 0, false, User::kDamage, 1, 2, 10},
      {"slam", 3, 0, false, User::kDamage, 3, 2, 10},
      {"blown away", 4, 0, false, User::kDamage, 4, 2, 10},
      {"launched", 5, 3, false, User::kDamage, 5, 5, 10},
      {"sixth point knocks down", 1, 5, false, User::kDamage, 1, 7, 10},
      {"no reaction", 6, 0, false, User::kStand, 0, 1, 5},
      {"grab", 20, 2, false, User::kGrabbed, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fighter for each row, since the count, health and damage state left by one blow would
    // change the next result.
    Make(0);
    u->m_iDamageCount = c.countBefore;
    u->m_bJumpFlag = c.airborne;
    const float hp = u->m_fHP;
    EXPECT_TRUE(Hit(u, c.value, 5));
    EXPECT_EQ(u->m_iMove, c.move);
    // The type is compared only after a reaction; in the stand and grab rows the 0 is just a
    // filler.
    if (c.move == User::kDamage) {
      EXPECT_EQ(u->m_cDamageType, c.type);
    }
    EXPECT_EQ(u->m_iDamageCount, c.countAfter);
    // Kept as the game has it: a blow that reaches the reaction costs its damage twice.
    EXPECT_FLOAT_EQ(hp - u->m_fHP, c.hpLoss);
    EXPECT_EQ(u->m_iDir, 1) << "turned to the enemy, who faces left";
  }
}

TEST_F(UserTest, EnemyBlowBoxAndLaneEdgesAreStrict) {
  // Body: x -157 .. -117, y -105 .. -35; lane: strictly within 10 of -105.
  struct Case {
    int x1, y1, x2, y2, ground;
    bool hit;
  };
  // The rows come in pairs: the first box only touches an edge and misses, the second reaches one
  // unit further and hits. A right edge at -157 misses and -156 hits; ground -95 is 10 off the
  // lane and misses, -96 is 9 off and hits.
  const Case cases[] = {
      {-200, -100, -157, -60, -105, false}, {-200, -100, -156, -60, -105, true},
      {-117, -100, -80, -60, -105, false},  {-118, -100, -80, -60, -105, true},
      {-150, -35, -120, 0, -105, false},    {-150, -36, -120, 0, -105, true},
      {-150, -140, -120, -105, -105, false}, {-150, -140, -120, -104, -105, true},
      {-150, -100, -120, -60, -95, false},  {-150, -100, -120, -60, -96, true},
      {-150, -100, -120, -60, -115, false}, {-150, -100, -120, -60, -114, true},
      {-120, -60, -150, -100, -105, true},  // edges the other way round
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + " " + std::to_string(c.y1) + " " + std::to_string(c.x2) + " " +
                 std::to_string(c.y2) + " g" + std::to_string(c.ground));
    Make(1);
    EXPECT_EQ(u->CheckCrash_Enemy(c.x1, c.y1, c.x2, c.y2, c.ground, 2, 2, 5), c.hit);
  }
}

TEST_F(UserTest, NotHitWhileDownBlinkingOrPastTheSeriesLimit) {
  struct Case {
    const char* what;
    // Takes the fighter as an argument because each row makes its own; a lambda without captures
    // converts to this plain pointer.
    void (*set)(User&);
  };
  const Case cases[] = {
      {"bouncing", [](User& x) { x.m_cDamageType = 9; }},
      {"lying", [](User& x) { x.m_cDamageType = 10; }},
      {"past the limit", [](User& x) { x.m_iDamageCount = 29; }},
      {"blinking", [](User& x) { x.m_iLifeTime = 0.2f; }},
      {"super pending", [](User& x) { x.m_iSpecialCount = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Make(0);
    c.set(*u);
    EXPECT_FALSE(Hit(u, 2));
  }
  Make(0);
  // The other side of the limit row above: a count of 29 refuses the blow, 28 still takes it.
  u->m_iDamageCount = 28;
  EXPECT_TRUE(Hit(u, 1)) << "at the limit a blow still lands, and knocks down";
  EXPECT_EQ(u->m_cDamageType, 1);
}

TEST_F(UserTest, KnockDownChainLandsTwiceFillsTheMeterAndBlinksAfter) {
  Make(2);
  g->m_iSOUND = 1;
  u->m_iSpecialKi = 0;
  // The backend's count keeps growing, so only the difference from this point belongs to the
  // knock-down.
  const int koong = h->audio().Count(Op::Play, "koong");
  ASSERT_TRUE(Hit(u, 2));
  std::vector<int> types{u->m_cDamageType};
  int steps = 0;
  while (u->m_iMove == User::kDamage && steps < 600) {
    Steps(1);
    ++steps;
    // The move is checked again because the step may just have ended the reaction. A type is added
    // only when it differs from the last one, so many steps in one type leave a single entry.
    if (u->m_iMove == User::kDamage && u->m_cDamageType != types.back()) types.push_back(u->m_cDamageType);
  }
  ASSERT_LT(steps, 600) << "never got up";
  EXPECT_EQ(types, (std::vector<int>{1, 9, 10, 11}));
  EXPECT_EQ(h->audio().Count(Op::Play, "koong") - koong, 2);
  // The meter started at 0 and four types were entered (1, 9, 10, 11), so 4 x 3 = 12.
  EXPECT_FLOAT_EQ(u->m_iSpecialKi, 12) << "3 for each reaction entered";
  EXPECT_EQ(u->m_iDamageCount, 0);
  EXPECT_TRUE(u->m_bFlashFlag);
  EXPECT_FALSE(Hit(u, 2)) << "blows pass through while it blinks";
}

// Two fighters: `a` strikes with a jab whose box carries `value`; `b` stands in it.
struct Pair {
  User* a;
  User* b;
};

class VersusTest : public UserTest {
 protected:
  // Both fighters are set up on the same spot, which puts b inside a's box, 0 to 40 ahead. The
  // fixture's u is left pointing at b, so Steps() would move b alone.
  Pair Make2(int value) {
    fight::ColSpec col = Col();
    for (int k = 0; k < kCells; ++k) col.Box(14, k).attack = value;
    User* a = Make(0, Ani(), col);
    User* b = Make(1, Ani(), col);
    // The jab is put in place by hand on both the fighter and its animation, so its box is live
    // from the first frame without a step being run.
    a->m_iAniNumber = 14;
    a->m_pAni->m_iSeq = 14;
    a->m_pAni->Rewind();
    return {a, b};
  }
};

TEST_F(VersusTest, FighterAgainstFighterByValue) {
  struct Case {
    int value;
    int move, type, count;
  };
  const Case cases[] = {
      {1, User::kDamage, 0, 1}, {2, User::kDamage, 1, 2}, {5, User::kDamage, 5, 2}, {3, User::kStand, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Pair p = Make2(c.value);
    const float hp = p.b->m_fHP;
    // The miss is tried first on the same fighter: had it any effect, the count and health checked
    // below would come out wrong.
    EXPECT_FALSE(p.b->CheckCrash(p.a, -125, 2, 0)) << "20 off the lane";
    EXPECT_TRUE(p.b->CheckCrash(p.a, -106, 2, 0));
    EXPECT_EQ(p.b->m_iMove, c.move);
    EXPECT_EQ(p.b->m_cDamageType, c.type);
    EXPECT_EQ(p.b->m_iDamageCount, c.count);
    EXPECT_FLOAT_EQ(hp - p.b->m_fHP, c.move == User::kDamage ? 2.0f : 0.0f);
  }
}

TEST_F(VersusTest, ContactSpendsTheBoxGuardsAndStopsBoth) {
  Pair p = Make2(3);
  // Called on the one struck, with the striker as argument. Value 3 gives type 2 on this path,
  // while CheckCrash in the test above leaves type 0 for it.
  EXPECT_TRUE(p.b->CheckUserCrash(p.a));
  EXPECT_EQ(p.b->m_cDamageType, 2) << "values 2 to 9 give types 1 to 8";
  EXPECT_TRUE(p.a->m_bHitStop && p.b->m_bHitStop);
  EXPECT_FLOAT_EQ(p.b->m_fHitStop, 0.15f);
  // Cleared so that a type left from the first contact plays no part in the refusal.
  p.b->m_cDamageType = 0;
  EXPECT_FALSE(p.b->CheckUserCrash(p.a)) << "the box is spent";

  // A fresh pair, because the first box is spent. A guarded contact still returns true, but it
  // adds 2 to the meter and takes no health.
  p = Make2(3);
  p.b->SetMove(User::kGuard);
  p.b->m_iDir = 2;  // facing the attacker, who faces right
  const float ki = p.b->m_iSpecialKi;
  const float hp = p.b->m_fHP;
  EXPECT_TRUE(p.b->CheckUserCrash(p.a));
  EXPECT_EQ(p.b->m_iMove, User::kGuard);
  EXPECT_FLOAT_EQ(p.b->m_iSpecialKi, ki + 2);
  EXPECT_FLOAT_EQ(p.b->m_fHP, hp);
}

}  // namespace
}  // namespace usertest

namespace enemytest {
namespace {

// The grabbed fighter against a real grabbing enemy.
class GrabTest : public HitTest {
 protected:
  void SetUp() override {
    HitTest::SetUp();
    LoadFighterAni(3, 1);
    ASSERT_TRUE(Init(0, 100, 1, 0, 60));
    e->m_iPatternDelay = 100000;
    // A known health tells the two endings apart: a throw costs 50, a broken grab nothing.
    u->m_fHP = 100;
    u->SetMove(User::kGrabbed);
    pm->m_pEnemy = e;
    e->SetAction(Enemy::_ACTION_JAPKI_ATTACK);
  }
};

TEST_F(GrabTest, TheGrabPlaysInStepAndEndsInAThrow) {
  StepBoth(3);
  EXPECT_EQ(u->m_iMove, User::kGrabbed);
  EXPECT_EQ(u->m_pAni->m_iFrame, e->m_pAni->m_iFrame);
  // Equal frames alone would also pass if both animations stood still at frame 0.
  EXPECT_GT(e->m_pAni->m_iFrame, 0);
  int steps = 0;
  while (u->m_iMove == User::kGrabbed && steps < 100) StepBoth(1), ++steps;
  EXPECT_EQ(u->m_iMove, User::kDamage);
  EXPECT_EQ(u->m_cDamageType, 2);
  EXPECT_FLOAT_EQ(u->m_fHP, 50);
  EXPECT_FALSE(pm->m_pEnemy);
}

TEST_F(GrabTest, ABrokenGrabLetsGo) {
  struct Case {
    const char* what;
    void (*breakIt)(Enemy&);
  };
  const Case cases[] = {
      {"hit", [](Enemy& x) { x.SetAction(Enemy::_ACTION_DAMAGE1); }},
      {"dying", [](Enemy& x) { x.m_cLife = 3; }},
      {"returned", [](Enemy& x) { x.gameObject()->SetActive(false); }},
      {"another animation", [](Enemy& x) { x.SetAction(Enemy::_ACTION_STAND); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The "returned" row switches the enemy's object off, so it has to be on again before the next
    // row sets it up.
    e->gameObject()->SetActive(true);
    ASSERT_TRUE(Init(0, 100, 1, 0, 60));
    u->SetMove(User::kGrabbed);
    pm->m_pEnemy = e;
    e->SetAction(Enemy::_ACTION_JAPKI_ATTACK);
    // One step with the grab in force, so each row breaks a running grab and not one that never
    // began.
    StepBoth(1);
    c.breakIt(*e);
    // Only the fighter is stepped: it has to notice the break within one step, before the enemy
    // moves on from the state just set.
    u->FixedUpdate();
    EXPECT_EQ(u->m_iMove, User::kStand);
    // Health is not reset between rows, so a throw in one row would also fail the rows after it.
    EXPECT_FLOAT_EQ(u->m_fHP, 100) << "let go, not thrown";
    EXPECT_FALSE(pm->m_pEnemy);
  }
}

}  // namespace
}  // namespace enemytest
