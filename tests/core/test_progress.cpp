// The busy overlay through the harness: shown and hidden on demand, its spinner's steps on
// scaled time, and its life across scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/progress.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "harness/harness.h"

namespace {

using core::Progress;
using core::ProgressBar;

// Frames of 1/64 s: a spinner step (1/16 s) is exactly four of them.
constexpr float kFrame = 1.0f / 64.0f;

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { h_.SetFrameTime(kFrame); }
  Progress& P() { return *Progress::Instance(); }
  eng::GameObject* Overlay() { return h_.Find("ProgressBar"); }
  eng::GameObject* Spinner() { return h_.Find("Spinner"); }
  // The spinner's angle in whole steps of -22.5 degrees, 0 to 15.
  int Steps() {
    float turned = std::fmod(-Spinner()->localRotation, 360.0f);
    if (turned < 0) turned += 360.0f;
    return static_cast<int>(std::lround(turned / 22.5f)) % 16;
  }

  test::Harness h_;
};

TEST_F(ProgressTest, MadeHiddenAndShownOnlyWhenAsked) {
  Progress& p = P();
  EXPECT_EQ(p.gameObject()->name, "Progress");
  EXPECT_EQ(&P(), &p);
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_FALSE(p.IsShown());
  EXPECT_EQ(p.GetScript<eng::Canvas>()->sortingOrder, Progress::kSortingOrder);

  p.Show(false);  // already hidden: nothing changes
  EXPECT_FALSE(p.IsShown());
  p.Show(true);
  EXPECT_TRUE(p.IsShown());
  p.Show(true);
  EXPECT_TRUE(p.IsShown());
  p.Show(false);
  EXPECT_FALSE(p.IsShown());
  EXPECT_FALSE(h_.Logged("Progress"));
}

TEST_F(ProgressTest, SpinnerTurnsOneStepEverySixteenthOfASecond) {
  P().Show(true);
  std::vector<int> steps;
  for (int i = 0; i < 20; ++i) {
    h_.Step(4);
    steps.push_back(Steps());
  }
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4}));
  EXPECT_LE(std::fabs(Spinner()->localRotation), 360.0f);

  // Scaled time: with the game stopped the spinner holds.
  h_.world().SetTimeScale(0);
  h_.Step(40);
  EXPECT_EQ(Steps(), 4);
  h_.world().SetTimeScale(1);
  h_.Step(4);
  EXPECT_EQ(Steps(), 5);
}

TEST_F(ProgressTest, SpinnerTurnsAgainEachTimeTheOverlayIsShown) {
  P().Show(true);
  h_.Step(8);
  EXPECT_EQ(Steps(), 2);
  P().Show(false);
  h_.Step(8);
  EXPECT_EQ(Steps(), 2);
  P().Show(true);
  h_.Step(8);
  EXPECT_EQ(Steps(), 4);
}

TEST_F(ProgressTest, SurvivesSceneChangesAndASecondOneRemovesItself) {
  eng::World& w = h_.world();
  w.RegisterScene({"A", [](eng::World& world) { world.CreateObject("Thing"); }});
  w.RegisterScene({"WithItsOwn", [](eng::World& world) { world.CreateObject("SceneProgress")->AddScript<Progress>(); }});
  ASSERT_TRUE(w.LoadScene("A"));
  Progress* first = &P();
  first->Show(true);
  ASSERT_TRUE(w.LoadScene("WithItsOwn"));
  h_.Step(4);
  EXPECT_EQ(Progress::Instance(), first);
  EXPECT_EQ(w.FindScripts<Progress>(true).size(), 1u);
  EXPECT_TRUE(first->IsShown());
  EXPECT_EQ(Steps(), 1);  // still turning
}

TEST(ProgressBarAlone, WithoutAnImageItSaysSoAndDoesNothing) {
  test::Harness h;
  h.world().CreateObject("Bare")->AddScript<ProgressBar>();
  h.Step(10);
  EXPECT_TRUE(h.Logged("no image to turn"));
  EXPECT_EQ(h.world().routineCount(), 0u);
}

}  // namespace
