// Tween timing on the manual clock, and Hermite curves.
#include <gtest/gtest.h>

#include "engine/tween/curve.h"
#include "engine/tween/tween_color.h"
#include "engine/tween/tween_position.h"
#include "engine/tween/tween_rotation.h"
#include "engine/tween/tween_scale.h"
#include "harness/harness.h"

namespace {

using eng::Tween;
using eng::TweenPosition;
using eng::TweenStyle;
using eng::Vec3;

// Frames of 0.02 s keep every expected time an exact number of frames.
class TweenTest : public ::testing::Test {
 protected:
  // The frame time is set first, so 0.02 s holds for every step a test takes.
  TweenTest() {
    h.SetFrameTime(0.02f);
    obj = h.world().CreateObject("mover");
  }
  // Get hands back the object's existing tween, so a second call restarts the same one. Style and
  // delay are set on each call, but ease, curve and ignoreTimeScale keep whatever an earlier use
  // left. The fields must be filled before Play, which puts the object at `from` at once, or at
  // `to` when there is neither duration nor delay.
  TweenPosition& Move(float x0, float x1, float duration, TweenStyle style = TweenStyle::Once, float delay = 0) {
    auto& t = Tween::Get<TweenPosition>(*obj);
    t.from = {x0, 0, 0};
    t.to = {x1, 0, 0};
    t.duration = duration;
    t.style = style;
    t.delay = delay;
    t.Play();
    return t;
  }
  float x() const { return obj->localPosition.x; }

  test::Harness h;
  eng::GameObject* obj;
};

TEST_F(TweenTest, OncePassReachesTheEndAndDisables) {
  int finished = 0;
  auto& t = Move(0, 100, 1.0f);
  t.onFinished = [&] { ++finished; };
  EXPECT_FLOAT_EQ(x(), 0);  // at `from` the moment it starts
  // 25 frames of 0.02 s are half of the one-second pass. The next 24 bring it to 0.98 s, and the
  // fiftieth frame lands on the end and switches the tween off.
  h.Step(25);
  EXPECT_NEAR(x(), 50, 1e-3);
  h.Step(24);
  EXPECT_LT(x(), 100);
  EXPECT_TRUE(t.enabled());
  h.Step(1);
  EXPECT_FLOAT_EQ(x(), 100);
  EXPECT_FALSE(t.enabled());
  // Another second of frames shows that the callback is not repeated after the end.
  h.Step(50);
  EXPECT_FLOAT_EQ(x(), 100);
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, DelayHoldsAtFromThenRuns) {
  Move(10, 20, 0.5f, TweenStyle::Once, 0.3f);
  // 15 frames use up exactly the 0.3 s delay, so the blend has not begun; 25 more cover the 0.5 s
  // pass.
  h.Step(15);
  EXPECT_FLOAT_EQ(x(), 10);
  h.Step(25);
  EXPECT_FLOAT_EQ(x(), 20);
}

TEST_F(TweenTest, DurationZeroOrLessJumpsToTheEndAtOnce) {
  for (float d : {0.0f, -1.0f}) {
    // Clears the 7 left by the previous duration, which would otherwise already satisfy the first
    // check.
    obj->localPosition = {};
    // Loop and PingPong have no pass to repeat when the duration is zero or less, so they stop at
    // the end like Once.
    for (TweenStyle s : {TweenStyle::Once, TweenStyle::Loop, TweenStyle::PingPong}) {
      auto& t = Move(5, 7, d, s);
      EXPECT_FLOAT_EQ(x(), 7);
      EXPECT_FALSE(t.enabled());
      h.Step(3);
      EXPECT_FLOAT_EQ(x(), 7);
    }
  }
  // With a delay the jump waits for it.
  Move(5, 9, 0, TweenStyle::Once, 0.1f);
  EXPECT_FLOAT_EQ(x(), 5);
  h.Step(5);
  EXPECT_FLOAT_EQ(x(), 9);
}

TEST_F(TweenTest, LoopRestartsEachPassAtFrom) {
  auto& t = Move(0, 10, 1.0f, TweenStyle::Loop);
  h.Step(75);  // 1.5 s: half way through the second pass
  EXPECT_NEAR(x(), 5, 1e-3);
  h.Step(24);
  EXPECT_NEAR(x(), 9.8f, 1e-3);
  // At exactly 2.0 s the position reads as the start of the third pass, 0, and not as the end of
  // the second, 10.
  h.Step(1);
  EXPECT_NEAR(x(), 0, 1e-3);
  EXPECT_TRUE(t.enabled());
}

TEST_F(TweenTest, PingPongGoesBackAndForth) {
  Move(0, 10, 1.0f, TweenStyle::PingPong);
  // (frames since the start, expected x): out in 1 s, back in the next, and again.
  const std::pair<int, float> table[] = {{25, 5}, {50, 10}, {60, 8}, {75, 5}, {100, 0}, {110, 2}, {150, 10}, {400, 0}};
  // The table holds frames since the start, so each step covers just the gap from the previous
  // row: 50 to 60 is 10 frames. That makes 1.2 s, 0.2 s into the way back, hence 8.
  int at = 0;
  for (auto [frame, expected] : table) {
    h.Step(frame - at);
    at = frame;
    EXPECT_NEAR(x(), expected, 1e-3) << "at frame " << frame;
  }
}

TEST_F(TweenTest, PlayAgainRestartsFromFrom) {
  Move(0, 100, 1.0f);
  h.Step(30);
  EXPECT_NEAR(x(), 60, 1e-3);
  // The restart drops the 0.6 s already played: ten frames later x is 20, not 80.
  auto& t = Move(0, 100, 1.0f);
  EXPECT_FLOAT_EQ(x(), 0);
  h.Step(10);
  EXPECT_NEAR(x(), 20, 1e-3);
  // A finished one-pass tween restarts too.
  h.Step(60);
  EXPECT_FALSE(t.enabled());
  // Play alone is enough here, since the fields still hold the last Move's values.
  t.Play();
  EXPECT_FLOAT_EQ(x(), 0);
  h.Step(25);
  EXPECT_NEAR(x(), 50, 1e-3);
}

TEST_F(TweenTest, TimeScaleZeroHaltsAndIgnoreTimeScaleDoesNot) {
  Move(0, 100, 1.0f);
  h.Step(10);
  h.world().SetTimeScale(0);
  h.Step(200);
  EXPECT_NEAR(x(), 20, 1e-3);
  h.world().SetTimeScale(0.5f);
  // 20 frames at half speed add 0.2 s of scaled time, so x goes from 20 to 40; the 200 frozen
  // frames added nothing.
  h.Step(20);
  EXPECT_NEAR(x(), 40, 1e-3);

  h.world().SetTimeScale(0);
  auto& t = Move(0, 100, 1.0f);
  // Set after Play, yet in time, because no frame has run since.
  t.ignoreTimeScale = true;
  h.Step(25);
  EXPECT_NEAR(x(), 50, 1e-3);
}

TEST_F(TweenTest, StartedDuringAFrameTakesItsFirstStepOnTheNext) {
  struct Starter : eng::Script {
    void Update() override {
      if (go) {
        // Cleared so that Update plays the tween once; a Play in every frame would keep putting it
        // back at `from`.
        go = false;
        auto& t = Tween::Get<TweenPosition>(*gameObject());
        t.from = {0, 0, 0};
        t.to = {50, 0, 0};
        t.duration = 1;
        t.Play();
      }
    }
    bool go = true;
  };
  obj->AddScript<Starter>();
  h.Step(1);
  // A step taken in the starting frame would already show 1, as the tween covers 50 units in 50
  // frames.
  EXPECT_FLOAT_EQ(x(), 0);
  h.Step(50);
  EXPECT_FLOAT_EQ(x(), 50);
}

TEST_F(TweenTest, InactiveObjectHoldsItsTweenAndDestroyIsSafe) {
  Move(0, 100, 1.0f);
  h.Step(10);
  obj->SetActive(false);
  h.Step(30);
  EXPECT_NEAR(x(), 20, 1e-3);
  obj->SetActive(true);
  // The 30 inactive frames are not made up: the tween goes on from 20, and ten frames add 20 more.
  h.Step(10);
  EXPECT_NEAR(x(), 40, 1e-3);
  // The pass is only 20 frames in, so the tween is still running when its object goes.
  h.world().Destroy(obj);
  h.Step(3);  // the runner drops the dead tween without touching it
}

TEST_F(TweenTest, GetKeepsOneTweenPerKindAndAddsItIdle) {
  obj->localPosition = {3, 4, 0};
  auto& a = Tween::Get<TweenPosition>(*obj);
  a.delay = 0.5f;  // a setting before any play moves nothing
  h.Step(10);
  EXPECT_EQ(obj->localPosition, (Vec3{3, 4, 0}));
  auto& b = Tween::Get<TweenPosition>(*obj);
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(obj->GetScripts<TweenPosition>().size(), 1u);

  // One placed by a scene builder runs when enabled.
  auto* placed = h.world().CreateObject("placed");
  {
    // The fields are filled before the scope closes, so the tween starts with them in place.
    // Duration keeps its default: reaching 5 of 10 after 0.5 s means a one-second pass.
    eng::World::BuildScope scope(h.world());
    auto* t = placed->AddScript<TweenPosition>();
    t->from = {0, 0, 0};
    t->to = {10, 0, 0};
  }
  h.Step(25);
  EXPECT_NEAR(placed->localPosition.x, 5, 1e-3);
}

TEST_F(TweenTest, RotationScaleAndColour) {
  // Gives TweenColor something to colour on the object; without such a script it has no target and
  // logs instead.
  struct Tint : eng::Script, eng::Colored {
    eng::Color c;
    eng::Color color() const override { return c; }
    void SetColor(eng::Color v) override { c = v; }
  };
  auto* tint = obj->AddScript<Tint>();

  auto& r = Tween::Get<eng::TweenRotation>(*obj);
  r.from = {0, 0, 0};
  r.to = {0, 0, 90};
  r.duration = 1;
  r.Play();
  auto& s = Tween::Get<eng::TweenScale>(*obj);
  s.from = {1, 1, 1};
  s.to = {3, 2, 1};
  s.duration = 1;
  s.Play();
  auto& c = Tween::Get<eng::TweenColor>(*obj);
  c.from = {1, 1, 1, 0};
  c.to = {0, 1, 1, 1};
  c.duration = 1;
  c.Play();
  EXPECT_FLOAT_EQ(tint->c.a, 0);
  h.Step(25);
  // The rotation is set as three angles, but the object holds a single one, taken from z: half of
  // 90 is 45.
  EXPECT_NEAR(obj->localRotation, 45, 1e-3);
  EXPECT_NEAR(obj->localScale.x, 2, 1e-4);
  EXPECT_NEAR(obj->localScale.y, 1.5f, 1e-4);
  EXPECT_NEAR(tint->c.r, 0.5f, 1e-4);
  EXPECT_NEAR(tint->c.a, 0.5f, 1e-4);
}

TEST_F(TweenTest, ColourWithoutTargetLogsOnce) {
  auto& c = Tween::Get<eng::TweenColor>(*obj);
  c.duration = 1;
  c.Play();
  h.Step(5);
  int lines = 0;
  // Each matching log line adds one, so a message repeated by every frame would be counted.
  for (auto& l : h.log()) lines += l.find("nothing on the object has a colour") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(TweenTest, EaseAndCurveShapeTheBlend) {
  auto& t = Move(0, 100, 1.0f);
  t.ease = eng::Ease::EaseIn;
  // Move has already started an unshaped pass, so Play is called again after the ease is set.
  t.Play();
  h.Step(25);
  // Half the time gives a quarter of the way, as 0.5 squared does.
  EXPECT_NEAR(x(), 25, 1e-2);
  // The ease is still EaseIn, but the curve is read at the plain share of the pass. An eased 0.25
  // would fall half way up the first segment and give 50 where 100 is expected.
  t.curve = eng::Curve{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};  // out and back
  t.Play();
  h.Step(25);
  EXPECT_NEAR(x(), 100, 1e-2);
  h.Step(25);
  // The last key has value 0, so the finished pass leaves the object at `from`.
  EXPECT_NEAR(x(), 0, 1e-2);
}

TEST(Curve, HermiteKeysAndClamping) {
  // A key is time, value, then the slope coming in and the slope going out.
  eng::Curve c{{1, 10, 0, 0}, {3, 20, 0, 0}};
  EXPECT_FLOAT_EQ(c.Evaluate(-5), 10);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 10);
  EXPECT_FLOAT_EQ(c.Evaluate(2), 15);  // flat tangents: symmetric S
  // A quarter of the way through the segment the blend is 0.156, so the value is about 11.56,
  // below the straight line's 12.5.
  EXPECT_LT(c.Evaluate(1.5f), 12.5f);  // slow start
  EXPECT_FLOAT_EQ(c.Evaluate(3), 20);
  EXPECT_FLOAT_EQ(c.Evaluate(99), 20);

  eng::Curve line = eng::Curve::Linear(0, 0, 2, 4);
  for (float t : {0.25f, 0.5f, 1.0f, 1.7f}) EXPECT_NEAR(line.Evaluate(t), 2 * t, 1e-5);

  // Tangents shape the segment: a steep start overshoots the straight line early on.
  eng::Curve steep{{0, 0, 0, 3}, {1, 1, 0, 0}};
  // At 0.25 the flat S gives 0.156 and the outgoing slope of 3 adds 0.422, about 0.578 in all.
  EXPECT_GT(steep.Evaluate(0.25f), 0.25f);

  // An infinite outgoing slope holds the left value until the next key's time; put into the
  // Hermite formula it would not give a finite result.
  eng::Curve step{{0, 1, 0, INFINITY}, {1, 5, 0, 0}};
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(step.Evaluate(1), 5);

  // No keys evaluate to 0, and a single key gives its own value at any time.
  EXPECT_FLOAT_EQ(eng::Curve{}.Evaluate(3), 0);
  eng::Curve one{{2, 7, 0, 0}};
  EXPECT_FLOAT_EQ(one.Evaluate(0), 7);
  EXPECT_FLOAT_EQ(one.Evaluate(5), 7);
}

TEST(Curve, KeysStaySortedAndReplaceAtTheSameTime) {
  // Given out of order on purpose: the constructor has to sort as AddKey does.
  eng::Curve c{{2, 2, 0, 0}, {0, 0, 0, 0}};
  c.AddKey({1, 5, 0, 0});
  // Same time as an existing key, so it takes that key's place and the count is 3, not 4.
  c.AddKey({2, 8, 0, 0});
  ASSERT_EQ(c.keys().size(), 3u);
  EXPECT_FLOAT_EQ(c.keys()[0].time, 0);
  EXPECT_FLOAT_EQ(c.keys()[1].value, 5);
  EXPECT_FLOAT_EQ(c.keys()[2].value, 8);
  EXPECT_FLOAT_EQ(c.Evaluate(1), 5);
}

}  // namespace
