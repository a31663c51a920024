// The one owner of the time scale: the lowest live request wins, so one owner's end never
// undoes another's, and a scene change drops every request.
#include <gtest/gtest.h>

#include "engine/time_scale.h"
#include "harness/harness.h"

namespace {

using eng::TimeScale;

TEST(TimeScale, LowestRequestWinsAndEachOwnerEndsOnlyItsOwn) {
  test::Harness h;
  TimeScale& ts = TimeScale::Of(h.world());
  EXPECT_FLOAT_EQ(ts.Current(), 1);
  ts.Request(TimeScale::kEffect, 0.6f);
  EXPECT_FLOAT_EQ(h.time().timeScale, 0.6f);
  ts.Request(TimeScale::kPause, 0);
  EXPECT_FLOAT_EQ(h.time().timeScale, 0);
  // The slow motion ends while paused: still paused.
  ts.Release(TimeScale::kEffect);
  EXPECT_FLOAT_EQ(h.time().timeScale, 0);
  ts.Request(TimeScale::kEffect, 0.6f);
  // Resume during the slow motion: it keeps its pace.
  ts.Release(TimeScale::kPause);
  EXPECT_FLOAT_EQ(h.time().timeScale, 0.6f);
  ts.Request(TimeScale::kEffect, 0.8f);  // a new request of the same owner replaces its old one
  EXPECT_FLOAT_EQ(h.time().timeScale, 0.8f);
  ts.Release(TimeScale::kEffect);
  ts.Release(TimeScale::kEffect);  // twice: nothing
  EXPECT_FLOAT_EQ(h.time().timeScale, 1);
  EXPECT_FALSE(ts.Has(TimeScale::kEffect));
}

TEST(TimeScale, ASceneChangeDropsTheRequests) {
  test::Harness h;
  h.world().RegisterScene({"A", [](eng::World& w) { w.CreateObject("a"); }});
  h.world().RegisterScene({"B", [](eng::World& w) { w.CreateObject("b"); }});
  ASSERT_TRUE(h.world().LoadScene("A"));
  TimeScale& ts = TimeScale::Of(h.world());
  ts.Request(TimeScale::kPause, 0);
  ASSERT_TRUE(h.world().LoadScene("B"));
  h.Step(1);
  EXPECT_FLOAT_EQ(h.time().timeScale, 1);
  EXPECT_FALSE(ts.Has(TimeScale::kPause));
  ts.Request(TimeScale::kEffect, 0.6f);  // the old pause does not come back
  EXPECT_FLOAT_EQ(h.time().timeScale, 0.6f);
}

}  // namespace
