// The enemy list: adding and refusing, taking finished enemies off, counts and boss HP, the
// hit tests over every enemy, and which enemy the fighter's grab and throw choose.
#include "test_enemy_hits_fixture.h"

namespace enemytest {
namespace {

using fight::EnemyManager;
using fight::PManager;

// Fixture for the list tests: it empties the list that HitTest filled and gives PManager a pool,
// so AddEnemy draws its enemies and shadows from pooled copies. Tests then set life, action,
// distance or lane by hand and call the manager directly, since no enemy is stepped here to work
// those fields out.
class ListTest : public HitTest {
 protected:
  void SetUp() override {
    HitTest::SetUp();
    // HitTest has already listed its own enemy; left in, it would shift the counts and list
    // positions checked below.
    em->EnemyList.clear();
    // Pools whose copies are real enemies (8..21) and shadows (22), as the fight scene has.
    eng::World& w = h->world();
    eng::World::BuildScope scope(w);
    eng::ObjectPool* pool = fightkit::AddPools(w, "Pools", "Q", true);
    PManager::Instance()->m_pPool = pool;
  }
  // The 1 after the starting level is the move flag: the enemy is active from the start. Tests
  // that need a waiting one call AddEnemy themselves with 0 there.
  Enemy* Add(int kind, int x = 100, int y = -105, int hp = 100) { return em->AddEnemy(kind, x, y, hp, 1, 0, 2, 0); }
  int ActiveShadows() {
    int n = 0;
    // Returned copies stay in the world as inactive objects, so the name alone would count them
    // too.
    for (const auto& o : h->world().objects()) n += o->name == "Q22" && o->activeSelf() ? 1 : 0;
    return n;
  }
};

TEST_F(ListTest, AddingRefusesBadKindsAndFailedSetUps) {
  // Kinds run from 0 to 13, so these are one below, one above and far outside.
  for (int kind : {-1, 14, 99}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(Add(kind), nullptr);
  }
  EXPECT_TRUE(em->EnemyList.empty());
  std::filesystem::remove(root_ / (Enemy::AniPath(3) + "_col"));
  EXPECT_EQ(Add(3), nullptr) << "no hit boxes: it could never be hit";
  EXPECT_TRUE(em->EnemyList.empty());
  // A refused enemy must not leave a shadow active, as nothing in the list would ever return it.
  EXPECT_EQ(ActiveShadows(), 0);

  Enemy* a = Add(0);
  Enemy* b = Add(5);
  ASSERT_TRUE(a && b);
  // Refused adds use up no index: after four of them the first accepted enemy still gets 0.
  EXPECT_EQ(a->m_iIndex, 0);
  EXPECT_EQ(b->m_iIndex, 1);
  EXPECT_EQ(b->m_iType, 5);
  EXPECT_EQ(em->m_iEnemyIndex, 2);
  EXPECT_EQ(ActiveShadows(), 2);
}

TEST_F(ListTest, ReleaseReturnsEnemiesWithTheirShadowsAndRestartsTheIndex) {
  Enemy* a = Add(0);
  Add(1);
  ASSERT_EQ(ActiveShadows(), 2);
  em->Release();
  EXPECT_TRUE(em->EnemyList.empty());
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(ActiveShadows(), 0) << "a shadow left behind would stay on the ground";
  EXPECT_EQ(Add(2)->m_iIndex, 0);
  EXPECT_EQ(ActiveShadows(), 1);
}

TEST_F(ListTest, FinishedEnemiesLeaveOneAFrameInListOrder) {
  Enemy* a = Add(0);
  Enemy* b = Add(0);
  Enemy* c = Add(0);
  b->m_cLife = 0;
  c->m_cLife = 0;
  // Two enemies are finished, but one Update takes off only b; c moves up to slot 1 and goes with
  // the next call.
  em->Update();
  ASSERT_EQ(em->EnemyList.size(), 2u);
  EXPECT_EQ(em->EnemyList[1].get(), c);
  EXPECT_FALSE(b->gameObject()->activeSelf());
  em->Update();
  ASSERT_EQ(em->EnemyList.size(), 1u);
  EXPECT_EQ(em->EnemyList[0].get(), a);
  em->Remove(77);  // nobody has it
  EXPECT_EQ(em->EnemyList.size(), 1u);
}

TEST_F(ListTest, CountsTheStageEndAndBossHP) {
  // Despite its name, IsEnemy answers true when nothing holds the stage open, as with this empty
  // list.
  EXPECT_TRUE(em->IsEnemy());
  Enemy* waiting = em->AddEnemy(0, 300, -105, 100, 0, 0, 2, 0);
  EXPECT_FALSE(em->IsEnemy()) << "a waiting enemy holds the stage's end";
  bg->m_bScrollStop = true;
  EXPECT_TRUE(em->IsEnemy()) << "but not a scroll stop";
  Enemy* dying = Add(0);
  dying->m_cLife = 2;
  EXPECT_FALSE(em->IsEnemy()) << "a dying enemy counts until it is finished";
  EXPECT_EQ(em->GetEnemyCount(), 1);  // the waiting one is fighting (life 1)
  waiting->m_cLife = 0;
  dying->m_cLife = 0;
  // Both are still listed, as no Update has run; life 0 alone stops them counting.
  EXPECT_TRUE(em->IsEnemy());
  bg->m_bScrollStop = false;

  // Boss HP: the first listed boss below half decides.
  Enemy* b1 = Add(9, 100, -105, 90);
  Enemy* b2 = Add(10, 100, -105, 90);
  struct Case {
    int hp1, hp2, per;
  };
  // With a full 90 HP, 1 means below half (45) and 2 below a third (30). Both limits are strict:
  // 45 still gives 0 and 30 still gives 1.
  for (const Case& c : {Case{90, 90, 0}, Case{44, 90, 1}, Case{29, 10, 2}, Case{90, 29, 2}, Case{90, 30, 1},
                        Case{45, 90, 0}}) {
    b1->m_iHP = c.hp1;
    b2->m_iHP = c.hp2;
    EXPECT_EQ(em->GetHPBossPer(), c.per) << c.hp1 << " " << c.hp2;
  }
  // The last case left b1 at 45 and b2 at 90: this gives the first listed boss's HP, while GetHP
  // looks up by kind and gives 0 for a kind not listed.
  EXPECT_EQ(em->GetHPwithBoss(), 45);
  EXPECT_EQ(em->GetHP(10), 90);
  EXPECT_EQ(em->GetHP(12), 0);
}

TEST_F(ListTest, EveryFightingEnemyIsAskedAndAnyHitCounts) {
  Enemy* a = Add(0, 100);
  Enemy* b = Add(0, 104);
  Enemy* lying = Add(0, 100);
  lying->m_cLife = 2;
  // One roll for each enemy that is asked; the lying one takes none.
  QueueInts({9999, 9999});  // neither misses
  EXPECT_TRUE(em->CheckEnemy(90, -40, 110, -100, 2, 5, u));
  EXPECT_EQ(a->m_iHP, 95);
  EXPECT_EQ(b->m_iHP, 95);
  EXPECT_EQ(lying->m_iHP, 100) << "only fighting enemies are asked";
  eng::Random::Shared().ClearQueues();
  EXPECT_FALSE(em->CheckEnemy(90, -40, 110, -100, 2, 5, u)) << "both spent";
  // A hit clears the enemy's damage flag, so the same blow cannot land twice; setting it again
  // readies the whole list for the next one.
  em->SetDamageFlag(true);
  EXPECT_TRUE(a->m_bDamageFlag && b->m_bDamageFlag);
  a->m_bShieldFlag = b->m_bShieldFlag = true;
  em->RemoveShield();
  EXPECT_FALSE(a->m_bShieldFlag || b->m_bShieldFlag);
}

TEST_F(ListTest, GrabAndThrowChooseByActionDistanceFacingLaneAndMove) {
  struct Case {
    const char* what;
    int action;
    int distance;
    int dir;  // the fighter faces 1
    float line;
    int move;
    bool holding, thrown;  // CheckHolding; CheckEnemyThrow(80)
  };
  // Holding needs a distance of at most 20 and an enemy facing the fighter; throwing reaches 80
  // and ignores facing. Both need a lane less than 10 from the fighter's -105, so -95 fails and
  // -95.1 passes, and both need the move flag.
  const Case cases[] = {
      {"standing, facing it", 0, 20, 2, -105, 1, true, true},
      {"walking", 1, 20, 2, -105, 1, true, true},
      {"dashing", 7, 20, 2, -105, 1, true, true},
      {"flinching", 8, 20, 2, -105, 1, true, true},
      {"flinching 2", 25, 20, 2, -105, 1, true, true},
      {"guard action", 26, 20, 2, -105, 1, true, true},
      {"attacking", 2, 20, 2, -105, 1, false, false},
      {"falling", 10, 20, 2, -105, 1, false, false},
      {"guard stance", 19, 20, 2, -105, 1, false, false},
      {"held", 23, 20, 2, -105, 1, false, true},
      {"21 away", 0, 21, 2, -105, 1, false, true},
      {"80 away", 0, 80, 2, -105, 1, false, true},
      {"81 away", 0, 81, 2, -105, 1, false, false},
      {"its back turned", 0, 20, 1, -105, 1, false, true},
      {"lane edge +10", 0, 20, 2, -95, 1, false, false},
      {"lane +9.9", 0, 20, 2, -95.1f, 1, true, true},
      {"lane edge -10", 0, 20, 2, -115, 1, false, false},
      {"lane -9.9", 0, 20, 2, -114.9f, 1, true, true},
      {"still waiting", 0, 20, 2, -105, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool throwing : {false, true}) {
      // A fresh enemy for each half of each case, as a successful grab or throw changes its
      // action, facing and place.
      em->Release();
      Enemy* x = Add(0, 100);
      x->SetAction(c.action);
      x->m_iDistance1 = c.distance;
      x->m_iDir = c.dir;
      x->m_iBADAKY = c.line;
      x->m_iMove = c.move;
      u->m_iHoldingEnemyIndex = -1;
      if (!throwing) {
        EXPECT_EQ(em->CheckHolding(), c.holding);
        if (c.holding) {
          EXPECT_EQ(x->m_iAction, Enemy::_ACTION_HOLDING);
          EXPECT_EQ(x->m_iDir, 2) << "faces the fighter";
          EXPECT_FLOAT_EQ(x->gameObject()->localPosition.x, 30) << "30 in front of the fighter";
          EXPECT_EQ(u->m_iHoldingEnemyIndex, x->m_iIndex);
        }
      } else {
        // CheckThrow only asks, and leaves out an enemy already held; CheckEnemyThrow carries the
        // throw out. The question has to come first, because the throw changes the action it looks
        // at.
        EXPECT_EQ(em->CheckThrow(80), c.thrown && c.action != Enemy::_ACTION_HOLDING);
        EXPECT_EQ(em->CheckEnemyThrow(80), c.thrown);
        if (c.thrown) {
          EXPECT_EQ(x->m_iAction, Enemy::_ACTION_JAPKI);
          EXPECT_EQ(x->m_iDir, 1) << "the fighter's facing";
          // The thrown enemy is moved onto the fighter, who stands at x 0.
          EXPECT_FLOAT_EQ(x->gameObject()->localPosition.x, 0);
        }
      }
    }
  }
}

TEST_F(ListTest, HoldQuestions) {
  Enemy* a = Add(0, 30);
  EXPECT_FALSE(em->CheckEnemyHoldingAtt());
  EXPECT_FALSE(em->CheckEnemyThrowWithHolding());
  a->SetAction(Enemy::_ACTION_HOLDING);
  EXPECT_FALSE(em->CheckEnemyHoldingCrash(a->m_iIndex));
  // More than a question: it strikes the held enemy, which moves from the hold to its held-damage
  // action.
  EXPECT_TRUE(em->CheckEnemyHoldingAtt());
  EXPECT_EQ(a->m_iAction, Enemy::_ACTION_DAMAGE_HOLD);
  // True means the enemy with this index is no longer in the holding action.
  EXPECT_TRUE(em->CheckEnemyHoldingCrash(a->m_iIndex)) << "out of the hold";
  // The strike ended the holding action, and this throw works only from it.
  a->SetAction(Enemy::_ACTION_HOLDING);
  u->m_iDir = 2;
  EXPECT_TRUE(em->CheckEnemyThrowWithHolding());
  EXPECT_EQ(a->m_iAction, Enemy::_ACTION_JAPKI);
  EXPECT_EQ(a->m_iDir, 2);
  EXPECT_TRUE(em->CheckEnemyHoldingCrash(12345)) << "an enemy gone from the list has left the hold";

  a->m_iDistance1 = 60;
  // The enemy is in its thrown action here, and the limit itself counts as near: 60 passes, 61
  // does not.
  EXPECT_TRUE(em->CheckEnemyDistance(60)) << "any action";
  a->m_iDistance1 = 61;
  EXPECT_FALSE(em->CheckEnemyDistance(60));
}

TEST_F(ListTest, ABeatenBossDownsEveryActiveEnemy) {
  Enemy* a = Add(0);
  // Move flag 0: an enemy that has not joined the fight keeps its HP when the boss falls.
  Enemy* waiting = em->AddEnemy(0, 300, -105, 100, 0, 0, 2, 0);
  em->SetDead();
  EXPECT_EQ(a->m_iHP, 0);
  EXPECT_EQ(a->m_iAction, Enemy::_ACTION_DAMAGE2);
  EXPECT_EQ(waiting->m_iHP, 100);
}

TEST_F(ListTest, TheFightersProjectileAsksTheList) {
  Enemy* a = Add(0, 100);
  fight::Jang* j = nullptr;
  {
    eng::World::BuildScope scope(h->world());
    j = h->world().CreateObject("J")->AddScript<fight::Jang>();
  }
  // The enemy's body spans 95..105 by -105..-35, so the boxes overlap, and the lane set next
  // equals the enemy's.
  j->gameObject()->localPosition = {105, -60, 0};  // its box: 95..115 by -70..-50
  j->m_iBADAKY = -105;
  j->m_fLifeTime = 1;
  j->m_bJangLife = true;
  j->FixedUpdate();
  EXPECT_EQ(a->m_iHP, 100 - fight::Jang::kDefaultDamage);
  // The hit uses the projectile up in the same step, well before its lifetime of 1 runs out.
  EXPECT_FALSE(j->m_bJangLife);
}

}  // namespace
}  // namespace enemytest
