// Object pools: preload, take and reuse, give back, hooks, and the set-up errors.
#include <gtest/gtest.h>

#include "engine/pool.h"
#include "engine/world.h"
#include "harness/child_check.h"
#include "harness/harness.h"

namespace {

// Counts every callback it gets; the order string shows the sequence.
struct Pooled : eng::Script, eng::PoolHooks {
  std::string idName;
  // One letter per callback, so a whole life reads as one string: C built, A first wake, E and D
  // switched on and off, T taken.
  std::string calls;
  int created = 0, taken = 0;
  void Awake() override { calls += "A"; }
  void OnEnable() override { calls += "E"; }
  void OnDisable() override { calls += "D"; }
  void OnCreatedByPool() override {
    ++created;
    calls += "C";
  }
  void OnTakenFromPool() override {
    ++taken;
    calls += "T";
  }
};

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    holder = h.world().CreateObject("PManager");
    pool = holder->AddScript<eng::ObjectPool>();
  }
  // The builder keeps the built pointer and counts each copy it makes, preloaded or later, so the
  // counter must outlive the last Take that may build.
  static eng::ObjectPool::PoolDef Def(std::string name, int preload, int* built = nullptr) {
    return {name,
            [name, built](eng::World& w, eng::GameObject* parent) {
              if (built) ++*built;
              eng::GameObject* o = w.CreateObject(name, parent);
              o->AddScript<Pooled>()->idName = name;
              return o;
            },
            preload};
  }
  static Pooled* P(eng::GameObject* o) { return o ? o->GetScript<Pooled>() : nullptr; }

  test::Harness h;
  eng::GameObject* holder = nullptr;
  eng::ObjectPool* pool = nullptr;
};

TEST_F(PoolTest, PreloadedCopiesWaitInactiveUnderThePool) {
  // AddPool returns the pool's index, counted from 0 in the order of adding; Take, size and
  // activeCount use that index, GiveBack the name.
  EXPECT_EQ(pool->AddPool(Def("Spark", 2)), 0);
  EXPECT_EQ(pool->AddPool(Def("Jang", 0)), 1);
  EXPECT_EQ(pool->poolCount(), 2);
  EXPECT_EQ(pool->IndexOf("Jang"), 1);
  EXPECT_EQ(pool->IndexOf("Nope"), -1);
  EXPECT_EQ(pool->size(0), 2);
  EXPECT_EQ(pool->activeCount(0), 0);
  ASSERT_EQ(holder->children().size(), 2u);
  for (eng::GameObject* c : holder->children()) {
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(P(c)->calls, "C") << "builder fields and the created hook, no wake-up yet";
  }
}

TEST_F(PoolTest, TakeReusesInactiveCopiesBeforeMakingNew) {
  int built = 0;
  pool->AddPool(Def("Spark", 2, &built));
  eng::GameObject* a = pool->Take(0);
  eng::GameObject* b = pool->Take(0);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(built, 2) << "both came from the preload";
  EXPECT_TRUE(a->activeSelf());
  // C dates from the preload. The first Take then wakes and enables the copy before its taken hook
  // runs, so the hook finds it active.
  EXPECT_EQ(P(a)->calls, "CAET");

  eng::GameObject* c = pool->Take(0);  // none left: a new copy
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(built, 3);
  EXPECT_EQ(c->parent(), holder);
  EXPECT_EQ(P(c)->calls, "CAET") << "created before taken";
  EXPECT_EQ(pool->size(0), 3);
  EXPECT_EQ(pool->activeCount(0), 3);

  EXPECT_TRUE(pool->GiveBack("Spark", b));
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(pool->activeCount(0), 2);
  // a and c are still out, which leaves b as the only inactive copy.
  EXPECT_EQ(pool->Take(0), b) << "the returned copy is used again";
  // CAET from the first round, D when given back, ET when taken again. Awake and the created hook
  // do not repeat.
  EXPECT_EQ(P(b)->calls, "CAETDET");
  EXPECT_EQ(P(b)->created, 1);
  EXPECT_EQ(P(b)->taken, 2);
  EXPECT_EQ(built, 3);
}

TEST_F(PoolTest, GivingBackAnInactiveObjectDoesNothing) {
  pool->AddPool(Def("Spark", 1));
  eng::GameObject* a = pool->Take(0);
  ASSERT_TRUE(pool->GiveBack("Spark", a));
  const std::string before = P(a)->calls;
  // Cleared so that the empty log below speaks for the second GiveBack alone, which returns true
  // yet runs no callback.
  h.ClearLog();
  EXPECT_TRUE(pool->GiveBack("Spark", a));
  EXPECT_EQ(P(a)->calls, before);
  EXPECT_TRUE(h.log().empty());
}

TEST_F(PoolTest, WrongNamesObjectsAndIndexesAreLoggedNotFatal) {
  pool->AddPool(Def("Spark", 1));
  pool->AddPool(Def("Jang", 1));
  eng::GameObject* spark = pool->Take(0);
  ASSERT_NE(spark, nullptr);
  eng::GameObject* stranger = h.world().CreateObject("Stranger");

  EXPECT_FALSE(pool->GiveBack("Nope", spark));
  EXPECT_TRUE(h.Logged("Nope"));
  EXPECT_TRUE(spark->activeSelf());
  EXPECT_FALSE(pool->GiveBack("Jang", spark)) << "an object of another pool";
  EXPECT_FALSE(pool->GiveBack("Spark", stranger));
  EXPECT_TRUE(h.Logged("Stranger"));
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_FALSE(pool->GiveBack("Spark", nullptr));

  h.ClearLog();
  ASSERT_SAFELY(pool->Take(-1) == nullptr && pool->Take(2) == nullptr && pool->size(7) == 0 && pool->size(2) == 0 &&
                pool->activeCount(-3) == 0 && pool->activeCount(2) == 0);
  EXPECT_EQ(pool->Take(-1), nullptr);
  EXPECT_EQ(pool->Take(2), nullptr);
  // The two Take calls just above account for both lines; those inside ASSERT_SAFELY add none to
  // this log.
  EXPECT_EQ(h.log().size(), 2u);
  EXPECT_TRUE(h.Logged("index 2"));
  EXPECT_EQ(pool->size(7), 0);
  EXPECT_EQ(pool->activeCount(-3), 0);
}

TEST_F(PoolTest, BrokenTemplatesAreLoggedAndGiveNothing) {
  // One template has no builder, the other has a builder that returns null; Take answers both with
  // null and a logged name.
  pool->AddPool({"Empty", nullptr, 2});
  pool->AddPool({"Null", [](eng::World&, eng::GameObject*) -> eng::GameObject* { return nullptr; }, 0});
  EXPECT_EQ(pool->poolCount(), 2) << "indexes stay in order even for a broken pool";
  EXPECT_EQ(pool->Take(0), nullptr);
  EXPECT_EQ(pool->Take(1), nullptr);
  EXPECT_TRUE(h.Logged("Empty"));
  EXPECT_TRUE(h.Logged("Null"));
}

TEST_F(PoolTest, ObjectsDestroyedElsewhereAreSkipped) {
  pool->AddPool(Def("Spark", 2));
  eng::GameObject* a = pool->Take(0);
  // Once given back, a is inactive and would be a candidate for the next Take if it were not
  // marked for destruction.
  pool->GiveBack("Spark", a);
  h.world().Destroy(a);  // pending until the frame ends: must not be handed out
  eng::GameObject* b = pool->Take(0);
  EXPECT_NE(b, a);
  h.Step(1);
  // With a gone the count is 1, so b was the other preloaded copy and not a new build.
  EXPECT_EQ(pool->size(0), 1);
  eng::GameObject* c = pool->Take(0);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, b);
  EXPECT_EQ(pool->size(0), 2);
  // c was never given back; its destruction alone lowers the active count from 2 to 1.
  h.world().Destroy(c);
  h.Step(1);
  EXPECT_EQ(pool->activeCount(0), 1);
  EXPECT_TRUE(pool->GiveBack("Spark", b));
}

}  // namespace
