// The centre banner: the text and music rule for each number, the slide's positions over its
// 4.9 s, the wave banner, and two banners driving one label.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "fight/stage/stage_view.h"
#include "harness/harness.h"

using fight::StageView;

TEST(StageViewText, NumberGivesTextAndMusicRule) {
  struct Case {
    int n;
    const char* text;
    bool stops;
  } cases[] = {{0, "GAME OVER", true},   {-3, "GAME OVER", true},  {1, "STAGE 1", false},
               {6, "STAGE 6", false},    {7, "GAME OVER", true},   {9, "GAME OVER", true},
               {10, "STAGE CLEAR", true}, {11, "STAGE ALL CLEAR", true}, {12, "GAME OVER", true},
               {100, "GAME OVER", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(StageView::StageBannerText(c.n), c.text) << c.n;
    EXPECT_EQ(StageView::StageBannerStopsMusic(c.n), c.stops) << c.n;
  }
}

namespace {

// Frames of 1/100 s so every step of the slide lands on a frame.
class StageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.SetFrameTime(0.01f);
    eng::World::BuildScope scope(h.world());
    view = h.world().CreateObject("StageView")->AddScript<StageView>();
    label = h.world().CreateObject("StageText")->AddScript<eng::Text>();
    view->m_pStageText = label;
    h.Step(1);
  }
  bool Shown() const { return label->gameObject()->activeSelf(); }
  float X() const { return label->gameObject()->localPosition.x; }
  void Seconds(float s) { h.Step(static_cast<int>(s * 100 + 0.5f)); }

  test::Harness h;
  StageView* view = nullptr;
  eng::Text* label = nullptr;
};

}  // namespace

TEST_F(StageViewTest, LabelIsHiddenWhenEnabledAndInstanceFindsTheScript) {
  EXPECT_FALSE(Shown());
  EXPECT_EQ(StageView::Instance(), view);
}

TEST_F(StageViewTest, BannerSlidesInRestsAndLeavesIn4Point9Seconds) {
  view->InitStageView(6);
  Seconds(1.4f);
  EXPECT_FALSE(Shown());
  Seconds(0.2f);  // 1.6 s: entering from the left
  EXPECT_TRUE(Shown());
  EXPECT_EQ(label->GetText(), "STAGE 6");
  EXPECT_LT(X(), 119);
  EXPECT_GT(X(), -1480);
  Seconds(0.35f);  // 1.95 s: past the overshoot, coming back
  EXPECT_GT(X(), 0);
  EXPECT_LE(X(), 119);
  Seconds(0.25f);  // 2.2 s: resting in the centre
  EXPECT_NEAR(X(), 0, 1);
  Seconds(1.8f);  // 4.0 s: still resting
  EXPECT_NEAR(X(), 0, 1);
  Seconds(0.3f);  // 4.3 s: backing off
  EXPECT_LT(X(), 0);
  EXPECT_GE(X(), -119);
  Seconds(0.5f);  // 4.8 s: leaving to the right
  EXPECT_GT(X(), 0);
  EXPECT_TRUE(Shown());
  Seconds(0.2f);  // 5.0 s
  EXPECT_FALSE(Shown());
}

TEST_F(StageViewTest, WaveBannerShowsTheWaveNumber) {
  view->InitWave(3);
  Seconds(1.6f);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(label->GetText(), "WAVE 3");
}

TEST_F(StageViewTest, LaterBannerTakesTheLabelOverWithoutStoppingTheFirst) {
  view->InitStageView(1);
  Seconds(1.0f);
  view->InitStageView(10);
  Seconds(0.6f);  // 1.6 s: the first has set its text
  EXPECT_EQ(label->GetText(), "STAGE 1");
  Seconds(1.0f);  // 2.6 s: the second set its text and restarted the slide
  EXPECT_EQ(label->GetText(), "STAGE CLEAR");
  EXPECT_LT(X(), 119);
  Seconds(1.4f);  // 4.0 s: the second's slide, resting
  EXPECT_TRUE(Shown());
  EXPECT_NEAR(X(), 0, 1);
  Seconds(2.0f);  // 6.0 s: both done
  EXPECT_FALSE(Shown());
}

TEST_F(StageViewTest, NoLabelIsLoggedNotACrash) {
  view->m_pStageText = {};
  view->InitStageView(1);
  Seconds(2.0f);
  EXPECT_TRUE(h.Logged("no banner label"));
}
