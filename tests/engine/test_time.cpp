// Fixed steps, time scale and routine waits.
#include <gtest/gtest.h>

#include <cmath>

#include "harness/harness.h"

namespace {

// Counts fixed steps and follows routines on a clock that the tests move by hand. Small scripts
// note what happens to them in public fields; each test adds a script, steps the world a known
// number of frames or seconds, then reads the fields back. Fixed steps lie 0.02 s of scaled time
// apart, so the expected counts rest on 50 steps per second at time scale 1.
class StepCounter : public eng::Script {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

struct StepCase {
  float frameTime;
  float timeScale;
  int frames;
  int expectedSteps;
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, CountMatchesScaledTime) {
  const StepCase& c = GetParam();
  test::Harness h;
  auto* s = h.world().CreateObject("s")->AddScript<StepCounter>();
  h.world().SetTimeScale(c.timeScale);
  h.Step(c.frames, c.frameTime);
  EXPECT_EQ(s->steps, c.expectedSteps);
}

// In the last row 0.25 s holds 12.5 steps; the half step does not run, hence 12.
INSTANTIATE_TEST_SUITE_P(Table, FixedSteps,
                         ::testing::Values(StepCase{1.0f / 60, 1.0f, 60, 50},   // one second at 60 fps
                                           StepCase{1.0f / 60, 0.6f, 60, 30},   // hit-stop slow motion
                                           StepCase{1.0f / 60, 0.0f, 600, 0},   // frozen
                                           StepCase{1.0f / 30, 1.0f, 30, 50},   // 30 fps catches up
                                           StepCase{0.02f, 1.0f, 10, 10},       // exactly one per frame
                                           StepCase{0.01f, 1.0f, 3, 1},         // every other frame
                                           StepCase{1.0f / 144, 1.0f, 144, 50},
                                           StepCase{1.0f / 165, 1.0f, 165, 50},  // float rounding
                                           StepCase{1.0f, 1.0f, 1, 12}));       // a stall is capped at 0.25 s

TEST(Time, ScaledAndRealTimeAdvance) {
  test::Harness h;
  h.world().SetTimeScale(0.5f);
  h.Step(60);
  EXPECT_NEAR(h.time().time, 0.5, 1e-4);
  EXPECT_NEAR(h.time().realtimeSinceStartup, 1.0, 1e-4);
  EXPECT_NEAR(h.time().deltaTime, 0.5f / 60, 1e-6);
  EXPECT_NEAR(h.time().unscaledDeltaTime, 1.0f / 60, 1e-6);
}

class Waiter : public eng::Script {
 public:
  int stage = 0;
  // Negative means the wait has not ended yet.
  double scaledDoneAt = -1, realDoneAt = -1;
  // Waits on scaled time but notes the real clock, which shows how long a frozen world held it up.
  eng::Routine Scaled() {
    co_await eng::WaitSeconds(1.0f);
    scaledDoneAt = world().time().realtimeSinceStartup;
  }
  eng::Routine Real() {
    co_await eng::WaitRealSeconds(1.0f);
    realDoneAt = world().time().realtimeSinceStartup;
  }
  // The stage tells a test which wait the routine has reached; 4 is set inside Nested, and 5 needs
  // Nested to have finished.
  eng::Routine Frames() {
    stage = 1;
    co_await eng::NextFrame{};
    stage = 2;
    co_await eng::WaitUntil([this] { return go; });
    stage = 3;
    co_await Nested();
    stage = 5;
  }
  eng::Routine Nested() {
    stage = 4;
    co_await eng::NextFrame{};
  }
  bool go = false;
};

TEST(Routines, ScaledWaitHoldsAtTimeScaleZeroWhileRealWaitRuns) {
  test::Harness h;
  auto* w = h.world().CreateObject("w")->AddScript<Waiter>();
  w->StartRoutine(w->Scaled());
  w->StartRoutine(w->Real());
  h.world().SetTimeScale(0);
  h.StepSeconds(2);
  EXPECT_LT(w->scaledDoneAt, 0);
  EXPECT_NEAR(w->realDoneAt, 1.0, 0.02);
  h.world().SetTimeScale(1);
  // The extra 0.1 s leaves room for the frame that ends the wait.
  h.StepSeconds(1.1f);
  // Two frozen real seconds plus one running second give 3.0; the tolerance is a little more than
  // one 1/60 s frame.
  EXPECT_NEAR(w->scaledDoneAt, 3.0, 0.02);
}

TEST(Routines, FrameConditionAndNestedWaits) {
  test::Harness h;
  auto* w = h.world().CreateObject("w")->AddScript<Waiter>();
  w->StartRoutine(w->Frames());
  EXPECT_EQ(w->stage, 1);  // runs to its first wait at once
  h.Step();
  EXPECT_EQ(w->stage, 2);
  h.Step(5);
  EXPECT_EQ(w->stage, 2);
  w->go = true;
  h.Step();
  // Stage 3 is passed within this frame: the condition holds, Nested starts at once and parks at
  // its own wait.
  EXPECT_EQ(w->stage, 4);
  h.Step();
  EXPECT_EQ(w->stage, 5);
  EXPECT_EQ(h.world().routineCount(), 0u);
}

TEST(Routines, EndWithOwnersDisableOrDestroyAndCanStartLater) {
  test::Harness h;
  auto* w = h.world().CreateObject("w")->AddScript<Waiter>();
  // Calling the routine runs none of its body, so the stage stays 0 until StartRoutine takes it
  // over. Not being started, it also outlives the disable below.
  eng::Routine later = w->Frames();  // made now, started later
  EXPECT_EQ(w->stage, 0);
  w->StartRoutine(w->Scaled());
  w->SetEnabled(false);
  EXPECT_EQ(h.world().routineCount(), 0u);
  // Longer than the one-second wait, so a routine that had survived the disable would show up
  // here.
  h.StepSeconds(2);
  EXPECT_LT(w->scaledDoneAt, 0);
  w->SetEnabled(true);
  w->StartRoutine(std::move(later));
  EXPECT_EQ(w->stage, 1);
  h.world().Destroy(w->gameObject());
  h.Step();
  EXPECT_EQ(h.world().routineCount(), 0u);
}

// Routines started during a frame, from Start, Update or another routine, wait out their first
// frame like any other: a one-frame wait that passed at once would let the key press that
// opened a panel be handled again by the panel.
class FrameStarter : public eng::Script {
 public:
  int fromStart = 0, fromUpdate = 0, fromRoutine = 0;
  // The reference is kept across the wait, so the counter must outlive the routine; the script's
  // own fields do.
  eng::Routine Count(int& n) {
    ++n;
    co_await eng::NextFrame{};
    ++n;
  }
  eng::Routine Starter() {
    co_await eng::NextFrame{};
    StartRoutine(Count(fromRoutine));
  }
  void Start() override { StartRoutine(Count(fromStart)); }
  void Update() override {
    // Without the flag a second frame would start another count and push fromUpdate past 2.
    if (!updated_) StartRoutine(Count(fromUpdate));
    updated_ = true;
  }

 private:
  bool updated_ = false;
};

TEST(Routines, StartedDuringAFrameTheirFirstFrameWaitEndsTheNextFrame) {
  test::Harness h;
  auto* s = h.world().CreateObject("s")->AddScript<FrameStarter>();
  s->StartRoutine(s->Starter());
  h.Step();
  // A 2 here would mean the wait had ended in the same frame that started it.
  EXPECT_EQ(s->fromStart, 1);
  EXPECT_EQ(s->fromUpdate, 1);
  EXPECT_EQ(s->fromRoutine, 1);
  h.Step();
  EXPECT_EQ(s->fromStart, 2);
  EXPECT_EQ(s->fromUpdate, 2);
  EXPECT_EQ(s->fromRoutine, 2);
}

class SelfStopper : public eng::Script {
 public:
  int after = 0;
  eng::Routine Run() {
    co_await eng::NextFrame{};
    gameObject()->SetActive(false);  // stops this very routine while it runs
    // Still runs, because a stopped routine goes on to its next wait; the second increment is not
    // reached.
    ++after;
    co_await eng::NextFrame{};
    ++after;
  }
};

TEST(Routines, StoppingFromInsideItselfIsSafe) {
  test::Harness h;
  auto* s = h.world().CreateObject("s")->AddScript<SelfStopper>();
  s->StartRoutine(s->Run());
  h.Step(3);
  EXPECT_EQ(s->after, 1);
  EXPECT_EQ(h.world().routineCount(), 0u);
}

TEST(Routines, StartingOnAnInactiveScriptIsRefusedWithALogLine) {
  test::Harness h;
  auto* w = h.world().CreateObject("w")->AddScript<Waiter>();
  w->gameObject()->SetActive(false);
  // An id of 0 means refused.
  EXPECT_EQ(w->StartRoutine(w->Frames()), 0u);
  EXPECT_TRUE(h.Logged("not active"));
}

}  // namespace
