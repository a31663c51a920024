// The fighter's blows, projectiles and thrown bodies on an enemy: reactions by blow type, the
// box and depth edges, the miss chance, guard, and the refusals.
#include "test_enemy_hits_fixture.h"

namespace enemytest {
namespace {

// Each row starts from a fresh enemy with 100 HP, a count of 4 and one blow of 5 damage, so the HP
// check is the same for all types and only the reaction differs.
TEST_F(HitTest, EachBlowTypeReactsTurnsCountsAndStops) {
  struct Case {
    int type;
    int action;    // after the blow
    int dir;       // the enemy faced 1, as the fighter does
    int hitCount;  // from 4
    bool stop;     // hit-stop on both
  };
  // Types 3, 4 and 6 leave the facing at 1, while the rest turn the enemy to 2, towards the
  // fighter. Type 1 leaves the count at 4, types 3 and 5 set it to 10, and the others take one.
  // Types 7, 8, 9 and 11 only damage: the enemy stays standing and nobody freezes.
  const Case cases[] = {
      {1, Enemy::_ACTION_DAMAGE1, 2, 4, true},      {2, Enemy::_ACTION_DAMAGE2, 2, 3, true},
      {3, Enemy::_ACTION_DAMAGE2_2, 1, 10, true},   {4, Enemy::_ACTION_DAMAGE2_3, 1, 3, true},
      {5, Enemy::_ACTION_DAMAGE4, 2, 10, true},     {6, Enemy::_ACTION_JAPKI, 1, 3, true},
      {7, Enemy::_ACTION_STAND, 2, 3, false},       {8, Enemy::_ACTION_STAND, 2, 3, false},
      {9, Enemy::_ACTION_STAND, 2, 3, false},       {10, Enemy::_ACTION_DAMAGE_10, 2, 3, true},
      {11, Enemy::_ACTION_STAND, 2, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(Init(0));
    // Starting from 1 makes a turn to 2 visible in the dir column.
    e->m_iDir = 1;
    // The fighter is shared by all rows and Init sets up only the enemy. Without this reset, the
    // stop left by type 6 would still be set when type 7 expects none.
    u->m_bHitStop = false;
    // The play count runs on from row to row, so the check compares against the value just before
    // the blow.
    const int before = Plays("punch");
    ASSERT_TRUE(Blow(c.type, 5));
    EXPECT_EQ(e->m_iHP, 95);
    EXPECT_EQ(e->m_iAction, c.action);
    EXPECT_EQ(e->m_iDir, c.dir);
    EXPECT_EQ(e->m_iHitCount, c.hitCount);
    EXPECT_EQ(e->m_bHitStop, c.stop);
    EXPECT_EQ(u->m_bHitStop, c.stop);
    if (c.stop) {
      EXPECT_FLOAT_EQ(e->m_fHitStop, 0.1f);
    }
    EXPECT_FALSE(e->m_bDamageFlag);
    EXPECT_TRUE(e->m_bFaceUpdate);
    EXPECT_EQ(e->m_iPatternDelay, 40);
    EXPECT_EQ(Plays("punch"), before + 1) << "the fighter's hit sound";
  }
}

TEST_F(HitTest, LethalLightBlowKnocksDownAndTheJabStopsShorter) {
  ASSERT_TRUE(Init(0, 5));
  ASSERT_TRUE(Blow(1, 5));
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DAMAGE2) << "a finishing type 1 counts as type 2";

  ASSERT_TRUE(Init(0));
  u->m_bHitStop = false;
  // During fighter animation 14 the same type 1 blow freezes both sides for 0.05 instead of the
  // 0.1 checked in the table above.
  u->m_iAniNumber = 14;
  ASSERT_TRUE(Blow(1));
  EXPECT_FLOAT_EQ(e->m_fHitStop, 0.05f);
  EXPECT_FLOAT_EQ(u->m_fHitStop, 0.05f);

  // In the air a light blow knocks down, and every blow in action 10 uses up the count.
  ASSERT_TRUE(Init(0));
  e->SetAction(Enemy::_ACTION_DAMAGE2);
  // A blow is refused while this flag is down, so it is raised after the action change. The type 1
  // blow then takes the count from 4 to 3, which it does not do to a standing enemy.
  e->m_bDamageFlag = true;
  ASSERT_TRUE(Blow(1));
  EXPECT_EQ(e->m_iHitCount, 3);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DAMAGE2);
}

TEST_F(HitTest, BlowBoxIsOrderedAndBodyAndLaneEdgesAreStrict) {
  // The body: x 95..105, y -105..-35 (no picture drawn: width 10, the stand-in height 70).
  struct Case {
    int x1, y1, x2, y2;
    float fighterLine;
    bool hit;
  };
  // Touching is not enough. A box ending at x 95 only meets the body's left edge and misses, while
  // 96 overlaps by one and hits; likewise -35 and -36 at the head. The lines must be less than 10
  // apart: -115 is exactly 10 from -105 and misses, -114.9 hits.
  const Case cases[] = {
      {90, -40, 110, -100, -105, true},   // upper edge first
      {90, -20, 110, -60, -105, true},    // reaches above the head
      {90, -80, 110, -120, -105, true},   // reaches below the feet
      {90, -100, 110, -40, -105, true},   // lower edge first
      {80, -40, 95, -100, -105, false},   {80, -40, 96, -100, -105, true},
      {105, -40, 120, -100, -105, false}, {104, -40, 120, -100, -105, true},
      {90, 0, 110, -35, -105, false},     {90, 0, 110, -36, -105, true},
      {90, -105, 110, -140, -105, false}, {90, -104, 110, -140, -105, true},
      {90, -40, 110, -100, -115, false},  {90, -40, 110, -100, -114.9f, true},
      {90, -40, 110, -100, -95, false},   {90, -40, 110, -100, -95.1f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.y1) + " " + std::to_string(c.x2) + "," +
                 std::to_string(c.y2) + " line " + std::to_string(c.fighterLine));
    ASSERT_TRUE(Init(0));
    // Only the ground line moves, not the fighter's position, so the lane is tested apart from the
    // box, which is passed in explicitly.
    u->m_iBADAKY = c.fighterLine;
    EXPECT_EQ(Blow(2, 5, c.x1, c.y1, c.x2, c.y2), c.hit);
    EXPECT_EQ(e->m_iHP, c.hit ? 95 : 100);
  }
}

TEST_F(HitTest, OneBlowInFiveMissesAndMayLandLater) {
  ASSERT_TRUE(Init(0));
  QueueInts({1999});  // below 0.2 of 10000: the miss
  EXPECT_FALSE(e->CheckCrash(90, -40, 110, -100, 2, 5, u));
  EXPECT_EQ(e->m_iHP, 100);
  EXPECT_TRUE(e->m_bDamageFlag) << "the same blow may still land";
  EXPECT_EQ(e->m_iHitCount, 4);
  // 2000 is the first draw that no longer misses. The blow lands because the miss left both the
  // flag and the count untouched.
  QueueInts({2000});
  EXPECT_TRUE(e->CheckCrash(90, -40, 110, -100, 2, 5, u));
  EXPECT_FALSE(Blow(2)) << "once landed, the blow is spent";
}

TEST_F(HitTest, RefusedWhileLyingBlinkingHiddenOrSpent) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer. Each one spoils a single
    // condition on a fresh enemy, so the refusal can only come from that condition.
    void (*set)(Enemy&);
  };
  const Case cases[] = {
      {"bounce", [](Enemy& x) { x.SetAction(Enemy::_ACTION_DAMAGE3); }},
      {"bounce 2", [](Enemy& x) { x.SetAction(Enemy::_ACTION_DAMAGE3_2); }},
      {"lying", [](Enemy& x) { x.SetAction(Enemy::_ACTION_NOOPKI); }},
      {"getting up", [](Enemy& x) { x.SetAction(Enemy::_ACTION_STANDUP); }},
      {"blinking boss", [](Enemy& x) { x.m_cLife = 5; }},
      {"fading in", [](Enemy& x) { x.m_iWaitType = 100; }},
      {"flag spent", [](Enemy& x) { x.m_bDamageFlag = false; }},
      {"count spent", [](Enemy& x) { x.m_iHitCount = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Init(0));
    c.set(*e);
    EXPECT_FALSE(Blow(2));
    EXPECT_EQ(e->m_iHP, 100);
  }
  ASSERT_TRUE(Init(0));
  // Type 0 is refused even though this enemy could otherwise be hit.
  EXPECT_FALSE(Blow(0));
  // Actions without a step of their own still take blows: nothing leaves an enemy unkillable.
  for (int a : {Enemy::_ACTION_DASH_READY, Enemy::_ACTION_DAMAGE1_2, Enemy::_ACTION_GUARD, Enemy::_ACTION_ATTACK4,
                Enemy::_ACTION_HOLDING, Enemy::_ACTION_DAMAGE_HOLD}) {
    SCOPED_TRACE(a);
    ASSERT_TRUE(Init(7));
    e->SetAction(a);
    EXPECT_TRUE(Blow(2));
  }
}

TEST_F(HitTest, GuardingKindBlocksInItsLaneOnly) {
  ASSERT_TRUE(Init(1));  // the kind that can guard
  e->SetAction(Enemy::_ACTION_DEFENSE);
  u->m_iBADAKY = -125;  // another lane: neither blocked nor counted
  // The lane is checked before the guard, so a blow from 20 away does not use up the count.
  EXPECT_FALSE(Blow(2));
  EXPECT_EQ(e->m_iHitCount, 4);
  u->m_iBADAKY = -105;
  const int defense = Plays("defense");
  // A block also answers true, so the HP check below is what tells it from a hit. It sets the
  // count to 0, which is why the following blow is refused.
  EXPECT_TRUE(Blow(2)) << "blocked";
  EXPECT_EQ(e->m_iHitCount, 0);
  EXPECT_EQ(Plays("defense"), defense + 1);
  EXPECT_FALSE(Blow(2)) << "later blows are ignored";
  EXPECT_EQ(e->m_iHP, 100);

  // A raised guard turns the next blow into the stance, with no damage.
  ASSERT_TRUE(Init(1));
  e->m_bShieldFlag = true;
  EXPECT_TRUE(Blow(2));
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DEFENSE);
  EXPECT_EQ(e->m_iHitCount, 0);
  EXPECT_EQ(e->m_iHP, 100);

  // A kind that cannot guard takes the blow whatever its flags say.
  ASSERT_TRUE(Init(0));
  e->m_bShieldFlag = true;
  EXPECT_TRUE(Blow(2));
  EXPECT_EQ(e->m_iHP, 95);
}

// Adds one live projectile on the enemy's own ground line, facing 1, so that an enemy it hurts
// turns to 2.
class JangHitTest : public HitTest {
 protected:
  void SetUp() override {
    HitTest::SetUp();
    eng::World::BuildScope scope(h->world());
    jang = h->world().CreateObject("Jang")->AddScript<fight::Jang>();
    jang->m_iBADAKY = -105;
    jang->m_iDir = 1;
    jang->m_bJangLife = true;
  }
  // The box overlaps the body, x 95 to 105 and y -105 to -35. The answer is true only when the
  // enemy is hurt; a guarded shot answers false yet is still spent, so tests look at m_bJangLife
  // as well.
  bool Shot(int type = 1, int damage = 4) { return e->CheckCrashJang(95, -60, 115, -80, type, damage, jang); }
  fight::Jang* jang = nullptr;
};

TEST_F(JangHitTest, AProjectileHitsWithoutCountOrMissAndIsSpent) {
  ASSERT_TRUE(Init(0));
  e->m_iHitCount = 0;  // a projectile does not use the count
  // A draw of 0 would make a fighter's blow miss, as it is below 2000.
  QueueInts({0});      // nor the miss chance
  EXPECT_TRUE(Shot());
  EXPECT_EQ(e->m_iHP, 96);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DAMAGE1);
  EXPECT_EQ(e->m_iDir, 2);
  EXPECT_FALSE(jang->m_bJangLife);
  EXPECT_FALSE(u->m_bHitStop) << "no hit-stop for the thrower";

  ASSERT_TRUE(Init(0, 4));
  // The first shot spent the projectile, so it is revived before it is used again.
  jang->m_bJangLife = true;
  EXPECT_TRUE(Shot());
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DAMAGE2) << "a finishing shot knocks down";

  ASSERT_TRUE(Init(0));
  jang->m_iBADAKY = -95;  // out of the lane
  EXPECT_FALSE(Shot());
  EXPECT_EQ(e->m_iHP, 100);
}

TEST_F(JangHitTest, AGuardDestroysTheProjectileUnhurt) {
  ASSERT_TRUE(Init(1));
  e->m_bShieldFlag = true;
  EXPECT_FALSE(Shot());
  EXPECT_FALSE(jang->m_bJangLife);
  EXPECT_EQ(e->m_iHP, 100);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DEFENSE);
  EXPECT_FLOAT_EQ(e->m_fHitStop, 0.05f);

  // The raised guard has become the stance by now, so this second shot tests the stance itself,
  // with the projectile revived.
  jang->m_bJangLife = true;
  e->m_bHitStop = false;
  EXPECT_FALSE(Shot()) << "the stance blocks every projectile";
  EXPECT_FALSE(jang->m_bJangLife);
  EXPECT_EQ(e->m_iHP, 100);
}

TEST_F(HitTest, AThrownBodyKnocksDownOnlyStandingArmedEnemies) {
  // These include the knock-down chain 10, 14, 16, 17 that a type 2 blow starts: an enemy already
  // falling, bouncing, lying or getting up is not knocked down again.
  for (int a : {10, 11, 12, 14, 15, 16, 17, 18, 22, 29}) {
    SCOPED_TRACE(a);
    ASSERT_TRUE(Init(0));
    e->SetAction(a);
    EXPECT_FALSE(e->CheckCrashThrow(90, -110, 110, -90, 2, 2, 1, u));
  }
  ASSERT_TRUE(Init(0));
  e->m_bDamageFlag = false;
  EXPECT_FALSE(e->CheckCrashThrow(90, -110, 110, -90, 2, 2, 1, u)) << "cleared by the fighter's blow";
  e->m_bDamageFlag = true;
  // A count of 0 and a draw of 0 would each stop a fighter's blow. The thrown body still lands,
  // which shows that it consults neither.
  e->m_iHitCount = 0;
  QueueInts({0});
  const int sound = Plays("throw_damage");
  EXPECT_TRUE(e->CheckCrashThrow(90, -110, 110, -90, 2, 2, 1, u)) << "no count, no miss, no guard";
  EXPECT_EQ(e->m_iHP, 98);
  EXPECT_EQ(e->m_iAction, Enemy::_ACTION_DAMAGE2);
  EXPECT_EQ(e->m_iDir, 1) << "the facing the thrown body gives";
  EXPECT_TRUE(e->m_bHitStop);
  EXPECT_EQ(Plays("throw_damage"), sound + 1);
}

}  // namespace
}  // namespace enemytest

namespace enemytest {
namespace {

TEST_F(HitTest, AHitEnemyAsksForItsFaceUntilShown) {
  ASSERT_TRUE(Init(6));
  PlaceFighter(-100, -105);
  ASSERT_TRUE(Blow(7, 30));  // damage only: it stays on its feet
  // Holds back the walk patterns so that the enemy stays put while the steps are counted.
  e->m_iPatternDelay = 100000;
  // The enemy asks once per step while m_bFaceUpdate is set, and the limit of 50 ends the wait if
  // the request is never granted.
  const int steps = StepsUntil([&] { return pm->m_bFaceShow; }, 50);
  EXPECT_EQ(steps, 12) << "the twelfth request is granted";
  EXPECT_EQ(pm->m_iFaceEnemy, 6);
  // 100 less the blow's 30.
  EXPECT_FLOAT_EQ(pm->m_fFaceHP, 70);
  EXPECT_FLOAT_EQ(pm->m_fFaceHPMax, 100);
  // Being granted clears the request, so the enemy stops asking until something sets it again.
  EXPECT_FALSE(e->m_bFaceUpdate);
}

}  // namespace
}  // namespace enemytest
