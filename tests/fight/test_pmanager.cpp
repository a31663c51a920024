// The fight's pool front: registration, typed spawns, draw order, returns and set-up errors.
#include <gtest/gtest.h>

#include <string>

#include "engine/pool.h"
#include "engine/render/sprite_renderer.h"
#include "fight/pool/delay_effect.h"
#include "fight/pool/p_manager.h"
#include "fight/pool/shadow.h"
#include "harness/harness.h"

using fight::DelayEffect;
using fight::PManager;
using fight::Shadow;

namespace {

// The fight's pool table: effects (with a picture at order 5) where the table has them, the
// enemy shadow at 22, empty stand-ins for the kinds not built here.
class PManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::World& w = h.world();
    eng::World::BuildScope scope(w);
    eng::GameObject* o = w.CreateObject("Pools");
    pool = o->AddScript<eng::ObjectPool>();
    pm = o->AddScript<PManager>();
    // A pool's index is its place in the order of the AddPool calls, so this loop must run upward
    // from 0 for the kPool constants to find their kinds: kPoolSuper yields "pool2".
    for (int i = 0; i < PManager::kPoolCount; ++i) {
      const std::string name = "pool" + std::to_string(i);
      const bool effect = i <= 2 || i == 7 || i == 23;
      const bool shadow = i == PManager::kPoolEnemyShadow;
      // The name and flags are captured by value because the pool can call this factory after the
      // loop pass, and its locals, are gone.
      pool->AddPool({name, [name, effect, shadow](eng::World& w, eng::GameObject* parent) {
                       eng::GameObject* e = w.CreateObject(name, parent);
                       if (effect) {
                         auto* d = e->AddScript<DelayEffect>();
                         // Return looks up the home pool by idName, so it must equal the name
                         // given to AddPool.
                         d->idName = name;
                         d->m_fDelay = 0.5f;
                         // The root's 5 and the glow's 6 differ so that a test can tell kept
                         // orders from one order written over both.
                         e->AddScript<eng::SpriteRenderer>()->sortingOrder = 5;
                         w.CreateObject("glow", e)->AddScript<eng::SpriteRenderer>()->sortingOrder = 6;
                       } else if (shadow) {
                         e->AddScript<Shadow>()->idName = name;
                       }
                       return e;
                     }});
    }
  }

  // The harness owns the world, so the raw pointers below are good only while it lives.
  test::Harness h;
  eng::ObjectPool* pool = nullptr;
  PManager* pm = nullptr;
};

TEST_F(PManagerTest, RegistersUnderItsClassNameAndTakesThePool) {
  EXPECT_EQ(PManager::Instance(), pm);
  // The object was created as "Pools"; registering renamed it. The second manager further down is
  // not registered, so its object keeps the name "Other".
  EXPECT_EQ(pm->gameObject()->name, "PManager");
  EXPECT_EQ(pm->m_pPool.get(), pool);

  // A second one keeps the first registered but still finds its own pool.
  eng::GameObject* other = h.world().CreateObject("Other");
  auto* otherPool = other->AddScript<eng::ObjectPool>();
  auto* second = other->AddScript<PManager>();
  EXPECT_EQ(PManager::Instance(), pm);
  EXPECT_EQ(other->name, "Other");
  EXPECT_EQ(second->m_pPool.get(), otherPool);
}

TEST_F(PManagerTest, TypedSpawnsPlaceAndReturnTheirScript) {
  DelayEffect* ret = pm->SpawnRet(PManager::kPoolSuper, 10, 20, -10);
  ASSERT_NE(ret, nullptr);
  EXPECT_TRUE(ret->gameObject()->activeSelf());
  EXPECT_EQ(ret->gameObject()->localPosition, eng::Vec3(10, 20, -10));
  EXPECT_EQ(ret->idName, "pool2");

  Shadow* s = pm->SpawnEnemyShadow(PManager::kPoolEnemyShadow, 0, 0, -1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->gameObject()->localPosition, eng::Vec3(0, 0, -1));
  EXPECT_EQ(pool->activeCount(PManager::kPoolEnemyShadow), 1);
}

TEST_F(PManagerTest, SpawnOrderBelowMinus999KeepsTheTemplatesDrawOrder) {
  struct Case {
    float order;
    int main, child;
  };
  // The limit is strict: -999.5 leaves 5 and 6 alone, while -999 already overwrites root and child
  // alike. Both -999 and -100 give 150, so the number passed is not used as the sorting order as
  // it stands.
  for (Case c : {Case{-1000, 5, 6}, Case{-999.5f, 5, 6}, Case{-999, 150, 150}, Case{-100, 150, 150}}) {
    SCOPED_TRACE(c.order);
    pm->Spawn(PManager::kPoolHit0, 3, 4, -20, c.order);
    ASSERT_EQ(pool->activeCount(PManager::kPoolHit0), 1);
    eng::GameObject* spawned = nullptr;
    // The spawned object is looked up among the manager's children, and only an active one counts,
    // since returned objects are kept inactive.
    for (eng::GameObject* child : pm->gameObject()->children())
      if (child->name == "pool0" && child->activeSelf()) spawned = child;
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->localPosition, eng::Vec3(3, 4, -20));
    EXPECT_EQ(spawned->GetScript<eng::SpriteRenderer>()->sortingOrder, c.main);
    EXPECT_EQ(spawned->FindChild("glow")->GetScript<eng::SpriteRenderer>()->sortingOrder, c.child);
    // Put the template's orders back before the next case reuses the object.
    spawned->GetScript<eng::SpriteRenderer>()->sortingOrder = 5;
    spawned->FindChild("glow")->GetScript<eng::SpriteRenderer>()->sortingOrder = 6;
    // Without this return the next case would find two active objects and fail its count of 1.
    pm->ReturnPool(spawned->GetScript<DelayEffect>());
  }
}

TEST_F(PManagerTest, ReturnedObjectsAreReusedByTheirPool) {
  DelayEffect* a = pm->SpawnRet(PManager::kPoolSuper2, 0, 0, 0);
  Shadow* s = pm->SpawnEnemyShadow(PManager::kPoolEnemyShadow, 0, 0, -1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(s, nullptr);
  // Two ways back are covered: through the manager, and through the object's own Return. Either
  // must deactivate the object and keep it for the next spawn.
  pm->ReturnPool(a);
  s->Return();
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_FALSE(s->gameObject()->activeSelf());
  EXPECT_EQ(pm->SpawnRet(PManager::kPoolSuper2, 1, 1, 1), a);
  EXPECT_EQ(pm->SpawnEnemyShadow(PManager::kPoolEnemyShadow, 0, 0, -1), s);
  // Two spawns with a return between them leave one object in the pool, so the second made no new
  // one.
  EXPECT_EQ(pool->size(PManager::kPoolSuper2), 1);
}

TEST_F(PManagerTest, SetUpErrorsAreLoggedAndLeaveNothingInPlay) {
  // Valid indices run from 0 to kPoolCount - 1, so this is the first one past the end, and the one
  // the log names as 24.
  EXPECT_EQ(pm->SpawnRet(PManager::kPoolCount, 0, 0, 0), nullptr);
  EXPECT_EQ(pm->SpawnRet(-1, 0, 0, 0), nullptr);
  pm->Spawn(99, 0, 0, 0, 0);
  EXPECT_TRUE(h.Logged("no object pool with index 24"));

  // Pool 3's stand-in has no DelayEffect: the object goes straight back out of play.
  h.ClearLog();
  // The log was cleared first so that messages from the bad indices cannot satisfy the next check.
  // The pool exists here, but a typed spawn must not hand out an object without its script, nor
  // leave it active.
  EXPECT_EQ(pm->SpawnRet(PManager::kPoolJang, 0, 0, 0), nullptr);
  EXPECT_TRUE(h.Logged("lacks the expected script"));
  EXPECT_EQ(pool->activeCount(PManager::kPoolJang), 0);

  // An idName naming no pool: logged, and the object still leaves the screen.
  DelayEffect* d = pm->SpawnRet(PManager::kPoolSuper, 0, 0, 0);
  ASSERT_NE(d, nullptr);
  // A wrong idName means no pool takes the object back, so Return itself has to deactivate it.
  d->idName = "nowhere";
  h.ClearLog();
  d->Return();
  EXPECT_TRUE(h.Logged("no object pool named 'nowhere'"));
  EXPECT_FALSE(d->gameObject()->activeSelf());
  h.Step(2);  // nothing left to crash on
}

TEST_F(PManagerTest, ShadowStandsWhereItsOwnerSaysKeepingItsDepth) {
  Shadow* s = pm->SpawnEnemyShadow(PManager::kPoolEnemyShadow, 0, 0, -1);
  ASSERT_NE(s, nullptr);
  s->m_fPX = 120;
  s->m_fBadak = -100;
  // Writing the fields does not move the shadow; it takes them over during a step. Only x and y
  // follow, and the z of -1 from the spawn stays.
  h.Step(1);
  EXPECT_EQ(s->gameObject()->localPosition, eng::Vec3(120, -100, -1));
  s->m_fPX = 125;
  h.Step(1);
  EXPECT_EQ(s->gameObject()->localPosition.x, 125);
}

TEST(PManagerNoScene, InstanceIsNullWithoutOneAndPoolessSpawnIsSafe) {
  test::Harness h;
  // Asked before any manager is added, so a manager left registered by an earlier test would show
  // up here.
  EXPECT_EQ(PManager::Instance(), nullptr);
  auto* pm = h.world().CreateObject("X")->AddScript<PManager>();
  EXPECT_TRUE(h.Logged("no object pool"));
  // Index 0 would be valid with a pool, so the null comes from the missing pool and not from a
  // range check.
  EXPECT_EQ(pm->SpawnRet(0, 0, 0, 0), nullptr);
  pm->Spawn(0, 0, 0, 0, 0);
}

}  // namespace
