// Hit effects through the pools, self-returning effects and flying debris.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/pool.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "fight/pool/delay_effect.h"
#include "fight/pool/effect2.h"
#include "fight/pool/effect_manager.h"
#include "fight/pool/p_manager.h"
#include "harness/harness.h"

using fight::DelayEffect;
using fight::Effect2;
using fight::EffectManager;
using fight::PManager;

namespace {

// Frames of 1/8 s: exact in binary, so a 0.5 s delay is exactly four frames.
constexpr float kDt = 0.125f;

// Pools 0 to 2 hold effects of 0.5 s, as the fight's spark and super-move pools do.
class EffectTest : public ::testing::Test {
 protected:
  // The pools are added in index order, so pool i is the one named "fx" plus i. The pool script
  // and PManager sit on the same object, under which ActiveOf looks for spawned effects.
  void SetUp() override {
    h.SetFrameTime(kDt);
    eng::World& w = h.world();
    eng::World::BuildScope scope(w);
    eng::GameObject* o = w.CreateObject("Pools");
    pool = o->AddScript<eng::ObjectPool>();
    pm = o->AddScript<PManager>();
    for (int i = 0; i < 3; ++i) {
      const std::string name = "fx" + std::to_string(i);
      // The name is captured by copy, because the loop's own string ends with each round while the
      // pool keeps the factory.
      pool->AddPool({name, [name](eng::World& w, eng::GameObject* parent) {
                       eng::GameObject* e = w.CreateObject(name, parent);
                       auto* d = e->AddScript<DelayEffect>();
                       d->idName = name;
                       d->m_fDelay = 0.5f;
                       // The starting order of 5 differs from the 150 expected after AddEffect, so
                       // the test can tell that the order was really set.
                       e->AddScript<eng::SpriteRenderer>()->sortingOrder = 5;
                       return e;
                     }});
    }
  }
  // Queued draws sit in the shared generator, outside the harness, so leftovers would feed the
  // next test.
  void TearDown() override { eng::Random::Shared().ClearQueues(); }

  // Returns the first active child with the pool's name, or null. Returned instances keep their
  // name but are inactive, hence the second condition.
  eng::GameObject* ActiveOf(int index) {
    for (eng::GameObject* c : pm->gameObject()->children())
      if (c->name == "fx" + std::to_string(index) && c->activeSelf()) return c;
    return nullptr;
  }

  test::Harness h;
  eng::ObjectPool* pool = nullptr;
  PManager* pm = nullptr;
};

TEST_F(EffectTest, AddEffectSpawnsOnlyKindsZeroAndTwo) {
  struct Case {
    int kind;
    int pool;  // -1: nothing spawned
  };
  for (Case c : {Case{0, 0}, Case{2, 1}, Case{1, -1}, Case{3, -1}, Case{-1, -1}, Case{7, -1}}) {
    SCOPED_TRACE(c.kind);
    EffectManager::Instance()->AddEffect(c.kind, 40, -100, -100);
    int spawned = 0;
    // Summing over the three pools also catches an effect taken from a wrong pool; ActiveOf then
    // checks that the right one supplied it.
    for (int i = 0; i < 3; ++i) spawned += pool->activeCount(i);
    if (c.pool < 0) {
      EXPECT_EQ(spawned, 0);
      continue;
    }
    EXPECT_EQ(spawned, 1);
    eng::GameObject* o = ActiveOf(c.pool);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->localPosition, eng::Vec3(40, -100, -20));
    EXPECT_EQ(o->GetScript<eng::SpriteRenderer>()->sortingOrder, 150);  // a ground line is above -999
    // Handing the effect back brings the active counts to zero, which the next case's sum relies
    // on.
    o->GetScript<DelayEffect>()->Return();
  }
}

TEST_F(EffectTest, EffectManagerInstanceIsFoundOrCreated) {
  EffectManager* made = EffectManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name, "EffectManager");
  EXPECT_EQ(EffectManager::Instance(), made);
  made->Release();  // a no-op between areas
}

TEST(EffectManagerScene, FindsTheOneInTheScene) {
  test::Harness h;
  auto* placed = h.world().CreateObject("Effects")->AddScript<EffectManager>();
  EXPECT_EQ(EffectManager::Instance(), placed);
  // No PManager in this scene: the request is logged and dropped.
  placed->AddEffect(0, 0, 0, 0);
  EXPECT_TRUE(h.Logged("no PManager"));
}

// Three frames use up 0.375 of the 0.5 s, so the effect is still shown; the fourth brings the rest
// to zero and returns it.
TEST_F(EffectTest, DelayEffectReturnsAfterItsDelayInGameTime) {
  DelayEffect* d = pm->SpawnRet(2, 0, 0, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->m_fRemain, 0.5f);
  h.Step(3);
  EXPECT_TRUE(d->gameObject()->activeSelf());
  h.Step(1);
  EXPECT_FALSE(d->gameObject()->activeSelf());
  EXPECT_EQ(pool->activeCount(2), 0);
}

TEST_F(EffectTest, DelayEffectHoldsWhileTimeIsStopped) {
  DelayEffect* d = pm->SpawnRet(2, 0, 0, 0);
  ASSERT_NE(d, nullptr);
  h.Step(2);
  h.world().SetTimeScale(0);
  // The two frames before left 0.25 s, and a hundred frames at time scale 0 must take nothing from
  // it.
  h.Step(100);
  EXPECT_TRUE(d->gameObject()->activeSelf());
  EXPECT_EQ(d->m_fRemain, 0.25f);
  h.world().SetTimeScale(0.5f);  // half speed: the last quarter second takes four frames
  h.Step(3);
  EXPECT_TRUE(d->gameObject()->activeSelf());
  h.Step(1);
  EXPECT_FALSE(d->gameObject()->activeSelf());
}

TEST_F(EffectTest, EarlyReturnAndRetakeStartsTheDelayAnew) {
  DelayEffect* d = pm->SpawnRet(2, 0, 0, 0);
  ASSERT_NE(d, nullptr);
  h.Step(3);
  d->Return();
  EXPECT_FALSE(d->gameObject()->activeSelf());
  // The pool hands out the same instance again, so the 0.125 s left from its first use must be
  // replaced by the full delay.
  ASSERT_EQ(pm->SpawnRet(2, 0, 0, 0), d);
  EXPECT_EQ(d->m_fRemain, 0.5f);
  h.Step(3);
  EXPECT_TRUE(d->gameObject()->activeSelf());
  h.Step(1);
  EXPECT_FALSE(d->gameObject()->activeSelf());
}

TEST(DelayEffectAlone, WithoutAPoolFrontItStillLeavesTheScreen) {
  test::Harness h;
  h.SetFrameTime(kDt);
  auto* d = h.world().CreateObject("Spark")->AddScript<DelayEffect>();
  d->idName = "fx0";
  // The remaining time is set directly to one frame's length, so a single step runs it out.
  d->m_fRemain = 0.125f;
  h.Step(1);
  EXPECT_FALSE(d->gameObject()->activeSelf());
  EXPECT_TRUE(h.Logged("no instance to take back 'fx0'"));
}

// Queues the draws Effect2 makes when enabled: the size 0..6, then the two signs.
void QueueDebris(int size, bool xPositive, bool yPositive) {
  eng::Random& r = eng::Random::Shared();
  r.QueueInt(size);
  r.QueueInt(xPositive ? 0 : 9999);  // GetProbabilty(0.5) draws 0..9999 and is true below 5000
  r.QueueInt(yPositive ? 0 : 9999);
}

TEST(Effect2Test, SpeedsTakeSizeAndSignsFromTheDraws) {
  struct Case {
    int size;
    bool xPos, yPos;
    float sx, sy;
  };
  // Speed is the drawn size plus 2, with a separate sign for each axis: size 3 with signs plus and
  // minus gives (5, -5), and size 6 with both minus gives (-8, -8).
  for (Case c : {Case{0, true, true, 2, 2}, Case{6, false, true, -8, 8}, Case{3, true, false, 5, -5},
                 Case{6, false, false, -8, -8}}) {
    SCOPED_TRACE(c.size);
    test::Harness h;
    // The draws must be queued before AddScript, since the script takes them as it is enabled.
    QueueDebris(c.size, c.xPos, c.yPos);
    auto* e = h.world().CreateObject("Debris")->AddScript<Effect2>();
    EXPECT_EQ(e->m_fSpeedX, c.sx);
    EXPECT_EQ(e->m_fSpeedY, c.sy);
    EXPECT_EQ(e->m_iLifeCount, 20);
  }
  // These tests run without the EffectTest fixture, so they clear the shared queue themselves.
  eng::Random::Shared().ClearQueues();
}

TEST(Effect2Test, SeededSpeedsStayWithinTwoToEightEqualOnBothAxes) {
  test::Harness h;
  eng::Random::Shared().Seed(1234);
  auto* e = h.world().CreateObject("Debris")->AddScript<Effect2>();
  bool seen[2][2] = {};
  // Each off and on draws new speeds. With a fixed seed the 500 rounds repeat exactly from run to
  // run.
  for (int i = 0; i < 500; ++i) {
    e->gameObject()->SetActive(false);
    e->gameObject()->SetActive(true);
    const float ax = std::fabs(e->m_fSpeedX);
    EXPECT_EQ(ax, std::fabs(e->m_fSpeedY));
    EXPECT_GE(ax, 2);
    EXPECT_LE(ax, 8);
    EXPECT_EQ(ax, std::floor(ax));
    // Index 0 stands for a negative speed and 1 for a positive one; zero cannot occur, as the size
    // is at least 2.
    seen[e->m_fSpeedX > 0][e->m_fSpeedY > 0] = true;
  }
  // The two signs are drawn separately: every diagonal occurs.
  EXPECT_TRUE(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]);
}

TEST(Effect2Test, MovesForTwentyTwoFramesThenIsDestroyed) {
  test::Harness h;
  h.SetFrameTime(kDt);
  QueueDebris(2, true, false);  // (+4, -4) units a second: half a unit a frame
  eng::GameObject* o = h.world().CreateObject("Debris");
  o->localPosition = {10, 10, -3};
  o->AddScript<Effect2>();
  // The handle turns empty once the object is destroyed, so the end can be checked without
  // touching the raw pointer.
  eng::Handle<eng::GameObject> handle(o);
  h.Step(21);
  // This must stop the test if the object is already gone, because the next line reads through the
  // raw pointer. After 21 frames the position is (20.5, -0.5).
  ASSERT_TRUE(handle);
  EXPECT_EQ(o->localPosition, eng::Vec3(10 + 21 * 0.5f, 10 - 21 * 0.5f, -3));
  h.Step(1);
  EXPECT_FALSE(handle);
  eng::Random::Shared().ClearQueues();
}

}  // namespace
