// Scene switching through the loading scene: the label's ramp, held activation, names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/boot/loading.h"
#include "core/game_main.h"
#include "core/global.h"
#include "engine/prefs.h"
#include "harness/harness.h"

namespace {

class BootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
    h.SetFrameTime(0.1f);
    w().RegisterScene({core::kLoadingScene, core::BuildLoadingScene});
    w().RegisterScene({"Title", [](eng::World& x) { x.CreateObject("TitleRoot"); }, 1});
    w().RegisterScene({"Slow", [](eng::World& x) { x.CreateObject("SlowRoot"); }, 4});
    w().RegisterScene({"Start", [](eng::World& x) { x.CreateObject("StartRoot"); }});
    w().LoadScene("Start");
  }
  eng::World& w() { return h.world(); }

  std::string Label() {
    eng::GameObject* o = w().Find("LoadText");
    auto* t = o ? o->GetScript<eng::Text>() : nullptr;
    return t ? t->text : "";
  }

  // Labels seen after each frame while the loading scene is up, and the frame the target opened.
  std::vector<std::string> Run(const std::string& target, int maxFrames = 40) {
    std::vector<std::string> seen;
    for (int i = 0; i < maxFrames && w().activeSceneName() != target; ++i) {
      h.Step();
      if (w().activeSceneName() == core::kLoadingScene) seen.push_back(Label());
    }
    return seen;
  }
  test::Harness h;
};

TEST_F(BootTest, AQuickLoadStillRampsFromNinetyToAHundredOverOneSecond) {
  core::Global::Instance()->InitNextScene("Title");
  std::vector<std::string> seen = Run("Title");
  // The first 0 % is the frame the loading scene opened, the second the frame its routine began.
  std::vector<std::string> expected = {"LOADING...0%",  "LOADING...0%",  "LOADING...91%", "LOADING...92%", "LOADING...93%",
                                       "LOADING...94%", "LOADING...95%", "LOADING...96%", "LOADING...97%",
                                       "LOADING...98%", "LOADING...99%", "LOADING...100%"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(w().activeSceneName(), "Title");
  EXPECT_NE(h.Find("TitleRoot"), nullptr);
}

TEST_F(BootTest, ASlowLoadShowsProgressTimesTheRampThenTheLastSecond) {
  core::Global::Instance()->InitNextScene("Slow");
  std::vector<std::string> seen = Run("Slow");
  // progress 0.225, 0.45, 0.675 under a timer of 0.1, 0.2, 0.3 s; then 0.9 + timer / 10.
  std::vector<std::string> expected = {"LOADING...0%",  "LOADING...0%",  "LOADING...2%",  "LOADING...9%",  "LOADING...20%",
                                       "LOADING...94%", "LOADING...95%", "LOADING...96%", "LOADING...97%",
                                       "LOADING...98%", "LOADING...99%", "LOADING...100%"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(w().activeSceneName(), "Slow");
}

TEST_F(BootTest, NamesCompareWithoutLetterCaseAndTheLaterRequestWins) {
  core::Global* g = core::Global::Instance();
  g->InitNextScene("Slow");
  g->InitNextScene("title");
  Run("Title");
  EXPECT_EQ(w().activeSceneName(), "Title");
  EXPECT_EQ(h.Find("SlowRoot"), nullptr);
  // Global and GameMain survived both changes.
  EXPECT_EQ(core::Global::Instance(), g);
  EXPECT_NE(h.Find("Global"), nullptr);
}

TEST_F(BootTest, AnUnknownSceneFallsBackToTheTitle) {
  core::Global::Instance()->InitNextScene("Nowhere");
  Run("Title");
  EXPECT_EQ(w().activeSceneName(), "Title");
  EXPECT_TRUE(h.Logged("Nowhere"));
}

TEST_F(BootTest, GameMainIsFoundOrCreatedOnceAndSurvives) {
  core::GameMain* gm = core::GameMain::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->m_iDifficult, 4);
  EXPECT_EQ(gm->gameObject()->name, "GameMain");
  // A scene that brings its own holder keeps the first one.
  eng::GameObject* other = w().CreateObject("Other");
  other->AddScript<core::GameMain>();
  h.Step();
  EXPECT_EQ(core::GameMain::Instance(), gm);
  EXPECT_EQ(other->GetScript<core::GameMain>(), nullptr);
  w().LoadScene("Title");
  EXPECT_EQ(core::GameMain::Instance(), gm);
}

}  // namespace
