// The message box through the harness: its four popups, their texts and buttons, where their
// answers go, and its life across scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/global.h"
#include "core/msg_box.h"
#include "core/progress.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/file_io.h"
#include "engine/notices.h"
#include "engine/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "harness/harness.h"
#include "harness/scratch_data_dir.h"
#include "harness/ui_harness.h"

namespace {

using core::Global;
using core::MsgBox;

class MsgBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    audio_ = &h_.audio();
    G().m_iSOUND = 1;
  }

  Global& G() { return *Global::Instance(); }
  MsgBox& M() { return *MsgBox::Instance(); }
  bool Shown(const std::string& name) {
    eng::GameObject* o = h_.Find(name);
    return o && o->activeInHierarchy();
  }
  bool Click(const std::string& button) { return test::ClickButton(h_, button); }
  bool Below(const std::string& name, const std::string& ancestor) {
    for (eng::GameObject* o = h_.Find(name); o; o = o->parent())
      if (o->name == ancestor) return true;
    return false;
  }
  int Clicks() const { return audio_->Count(eng::AudioRequest::Op::Play, "click"); }

  test::Harness h_;
  eng::NullAudioBackend* audio_ = nullptr;
};

// A failed save and reset progress are each told once, one message after the other; the game
// goes on. The failed save is a real one: the preferences' write fails as on a full disk.
TEST_F(MsgBoxTest, StorageNoticesAreShownOncePerCauseOneAfterTheOther) {
  eng::ResetNotices();
  test::ScratchDataDir dir;
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>(dir.path() / "prefs.json"));
  const std::string saveFail = Global::GetLocalizedString("UITexts", "savefail");
  const std::string reset = Global::GetLocalizedString("UITexts", "progressreset");
  ASSERT_NE(saveFail, "savefail");
  ASSERT_NE(reset, "progressreset");
  auto failSave = [&] {
    eng::SetWriteFaultForTests(eng::WriteFault::OnWrite);
    G().m_iBGM = 1 - G().m_iBGM;
    G().SaveMusic();
    eng::Prefs::Shared().Flush();  // the write fails on the writer, with the fault still set
    eng::SetWriteFaultForTests(eng::WriteFault::None);
  };
  failSave();
  eng::RaiseNotice("progressreset");
  ASSERT_TRUE(h_.RunUntil([&] { return Shown("MsgPanel"); }, 120));
  EXPECT_EQ(test::LabelText(h_, "MsgSubject"), saveFail);
  ASSERT_TRUE(Click("MsgYesButton"));
  EXPECT_TRUE(Shown("MsgPanel")) << "the next notice follows";
  EXPECT_EQ(test::LabelText(h_, "MsgSubject"), reset);
  ASSERT_TRUE(Click("MsgYesButton"));
  EXPECT_FALSE(Shown("MsgPanel"));
  // The same causes again say nothing more.
  failSave();
  eng::RaiseNotice("progressreset");
  h_.Step(30);
  EXPECT_FALSE(Shown("MsgPanel"));
  eng::Prefs::SetShared(nullptr);
  eng::ResetNotices();
}

TEST_F(MsgBoxTest, MadeOnFirstUseWithEveryPopupHiddenOverTheScenes) {
  MsgBox& m = M();
  EXPECT_EQ(m.gameObject()->name, "MsgBox");
  EXPECT_EQ(&M(), &m);
  EXPECT_EQ(m.gameObject()->sceneId(), eng::kPersistentScene);
  auto* canvas = m.GetScript<eng::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_GT(canvas->sortingOrder, 0);
  EXPECT_LT(canvas->sortingOrder, core::Progress::kSortingOrder);  // the busy overlay covers popups
  for (const char* panel : {"MsgPanel", "BuyPopup", "ContinuePopup", "QuestionPopup"}) {
    SCOPED_TRACE(panel);
    ASSERT_NE(h_.Find(panel), nullptr);
    EXPECT_FALSE(Shown(panel));
  }
  // Drawn with the UI kit: the sprites it names are in the atlas.
  EXPECT_TRUE(h_.Find("MsgPanelFrame")->GetScript<eng::Image>()->sprite().valid());
  EXPECT_TRUE(h_.Find("MsgYesButton")->GetScript<eng::Image>()->sprite().valid());
}

TEST_F(MsgBoxTest, MessageTextIsReplacedAndYesClearsIt) {
  M().ShowMsg(Global::GetLocalizedString("UITexts", "inready"));
  EXPECT_TRUE(Shown("MsgPanel"));
  EXPECT_EQ(test::LabelText(h_, "MsgSubject"), "Coming soon!");
  M().ShowMsg("NO SAVE DATA");
  EXPECT_EQ(test::LabelText(h_, "MsgSubject"), "NO SAVE DATA");

  // Panels open independently of each other.
  M().ShowBuyPopup();
  EXPECT_TRUE(Shown("BuyPopup"));
  ASSERT_TRUE(Click("MsgYesButton"));
  EXPECT_FALSE(Shown("MsgPanel"));
  EXPECT_EQ(test::LabelText(h_, "MsgSubject"), "");
  EXPECT_TRUE(Shown("BuyPopup"));
  EXPECT_EQ(Clicks(), 1);
  EXPECT_FALSE(Click("MsgYesButton"));  // hidden: cannot be pressed again

  // The popup just opened answers Return.
  M().ShowMsg("again");
  h_.Tap(eng::KeyCode::Return);
  h_.Step(1);
  EXPECT_FALSE(Shown("MsgPanel"));
  EXPECT_TRUE(Shown("BuyPopup"));
}

TEST_F(MsgBoxTest, PointerReachesThePopupAndNotTheSceneUnderIt) {
  eng::GameObject* sceneCanvas = h_.world().CreateObject("SceneCanvas");
  sceneCanvas->AddScript<eng::Canvas>();
  eng::GameObject* under = h_.world().CreateObject("SceneButton", sceneCanvas);
  under->localPosition = {700, 400, 0};
  under->AddScript<eng::Image>()->size = {200, 100};
  int sceneClicks = 0;
  under->AddScript<eng::Button>()->SetOnClick([&] { ++sceneClicks; });

  M().ShowMsg("hello");
  h_.Step(1);
  test::PointerClick(h_, {700, 400});
  EXPECT_EQ(sceneClicks, 0);
  EXPECT_TRUE(Shown("MsgPanel"));
  eng::Vec3 yes = h_.Find("MsgYesButton")->position();
  test::PointerClick(h_, {yes.x, yes.y});
  EXPECT_FALSE(Shown("MsgPanel"));
  test::PointerClick(h_, {700, 400});
  EXPECT_EQ(sceneClicks, 1);
}

TEST_F(MsgBoxTest, ContinueShowsUsedOfAllowedAndCountsTheContinue) {
  std::vector<std::string> calls;
  M().SetContinueHandlers([&] { calls.push_back("continue"); }, [&] { calls.push_back("game over"); });
  G().m_iContinueCount = 2;
  G().m_iContinueCountMax = 10;
  M().ShowContinuePopup();
  EXPECT_TRUE(Shown("ContinuePopup"));
  EXPECT_FALSE(Shown("ContinuePanel0"));
  EXPECT_TRUE(Shown("ContinuePanel1"));
  EXPECT_EQ(test::LabelText(h_, "ContinueCount1"), "(2/10)");

  ASSERT_TRUE(Click("ContinueButton"));
  EXPECT_EQ(calls, (std::vector<std::string>{"continue"}));
  EXPECT_EQ(G().m_iContinueCount, 3);
  EXPECT_FALSE(Shown("ContinuePopup"));
  EXPECT_EQ(test::LabelText(h_, "ContinueCount1"), "(2/10)");  // refreshed only when it opens again
  M().ShowContinuePopup();
  EXPECT_EQ(test::LabelText(h_, "ContinueCount1"), "(3/10)");

  ASSERT_TRUE(Click("ContinueCancelButton"));
  EXPECT_EQ(calls, (std::vector<std::string>{"continue", "game over"}));
  EXPECT_EQ(G().m_iContinueCount, 3);
  EXPECT_FALSE(Shown("ContinuePopup"));
  EXPECT_EQ(Clicks(), 2);
}

// The advertisement button of the continue popup: there only while a live owner takes it,
// pressed by mouse or keys, and only once per opening.
TEST_F(MsgBoxTest, ContinueAdButtonShowsOnlyWhileHandedOverAndAnswersOnce) {
  int watched = 0, continued = 0, gaveUp = 0;
  M().SetContinueHandlers([&] { ++continued; }, [&] { ++gaveUp; });
  M().ShowContinuePopup();
  EXPECT_FALSE(Shown("ContinueAdButton")) << "nobody takes the advertisement";
  ASSERT_TRUE(Click("ContinueCancelButton"));

  eng::GameObject* fight = h_.world().CreateObject("Fight");
  auto* owner = fight->AddScript<eng::Script>();
  M().SetContinueAdHandler([&] { ++watched; }, owner);
  for (const char* other : {"MsgPanel", "BuyPopup", "QuestionPopup"}) EXPECT_FALSE(Below("ContinueAdButton", other));
  M().ShowContinuePopup();
  ASSERT_TRUE(Shown("ContinueAdButton"));
  EXPECT_EQ(test::LabelText(h_, "ContinueAdButtonLabel"), Global::GetLocalizedString("UITexts", "continuead"));
  EXPECT_NE(test::LabelText(h_, "ContinueAdButtonLabel"), "continuead");

  // By mouse: the popup closes and the advertisement is asked for, once; no continue is counted
  // here, the reward counts its own.
  h_.Step(1);
  const eng::Vec3 at = h_.Find("ContinueAdButton")->position();
  test::PointerClick(h_, {at.x, at.y});
  EXPECT_EQ(watched, 1);
  EXPECT_FALSE(Shown("ContinuePopup"));
  EXPECT_EQ(G().m_iContinueCount, 0);
  EXPECT_EQ(continued + gaveUp, 1);  // only the first GIVE UP
  M().OnClickContinueAdButton();  // again, with the popup closed
  EXPECT_EQ(watched, 1);
  EXPECT_EQ(Clicks(), 2);

  // By keys: Return takes the plain continue, which is selected first; Right reaches the
  // advertisement.
  M().ShowContinuePopup();
  h_.Step(1);
  h_.Tap(eng::KeyCode::RightArrow);
  h_.Step(1);
  h_.Tap(eng::KeyCode::Return);
  h_.Step(1);
  EXPECT_EQ(watched, 2);
  EXPECT_EQ(continued, 0);
  EXPECT_FALSE(Shown("ContinuePopup"));

  // The fight has closed: the button goes with it.
  h_.world().Destroy(fight);
  h_.Step(1);
  M().ShowContinuePopup();
  EXPECT_TRUE(Shown("ContinuePopup"));
  EXPECT_FALSE(Shown("ContinueAdButton"));
  M().OnClickContinueAdButton();
  EXPECT_EQ(watched, 2);
}

TEST_F(MsgBoxTest, HandlersOfAClosedSceneAreNotCalled) {
  eng::GameObject* fight = h_.world().CreateObject("Fight");
  auto* owner = fight->AddScript<eng::Script>();
  int continued = 0;
  M().SetContinueHandlers([&] { ++continued; }, [] {}, owner);
  h_.world().Destroy(fight);
  h_.Step(1);
  M().ShowContinuePopup();
  ASSERT_TRUE(Click("ContinueButton"));
  EXPECT_EQ(continued, 0);
  EXPECT_TRUE(h_.Logged("closed scene"));
  EXPECT_EQ(G().m_iContinueCount, 1);

  // None handed over at all: the popup still closes, with a log line.
  MsgBox& m = M();
  m.SetCloudHandlers(nullptr, nullptr);
  m.ShowQuestionPopup("save?", MsgBox::kQuestionCloudSave);
  ASSERT_TRUE(Click("QuestionOkButton"));
  EXPECT_FALSE(Shown("QuestionPopup"));
  EXPECT_TRUE(h_.Logged("nothing handles the cloud save"));
}

TEST_F(MsgBoxTest, QuestionOkStartsTheOperationOfItsTypeAndCloses) {
  struct Case {
    const char* key;
    int type;
    std::vector<std::string> want;
  };
  const Case cases[] = {{"save?", 0, {"save"}}, {"load?", 1, {"load"}}, {"save?", 2, {}}, {"load?", -1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type));
    std::vector<std::string> calls;
    M().SetCloudHandlers([&] { calls.push_back("save"); }, [&] { calls.push_back("load"); });
    std::string text = Global::GetLocalizedString("UITexts", c.key);
    M().ShowQuestionPopup(text, c.type);
    EXPECT_TRUE(Shown("QuestionPopup"));
    EXPECT_EQ(test::LabelText(h_, "QuestionText"), text);
    EXPECT_EQ(M().m_iMsgType, c.type);
    ASSERT_TRUE(Click("QuestionOkButton"));
    EXPECT_EQ(calls, c.want);
    EXPECT_FALSE(Shown("QuestionPopup"));
  }
  std::vector<std::string> calls;
  M().SetCloudHandlers([&] { calls.push_back("save"); }, [&] { calls.push_back("load"); });
  M().ShowQuestionPopup("load?", 1);
  ASSERT_TRUE(Click("QuestionCancelButton"));
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(Shown("QuestionPopup"));
}

TEST_F(MsgBoxTest, BuyOkCompletesThePurchaseAndShowsItsResult) {
  Global& g = G();
  g.m_iCoin = g.Mask(500);
  g.m_iSelectTap = 2;  // the skin, sold for coins
  g.m_iSelectItemType = 0;
  g.m_iSelectCoin = 300;
  g.m_iSelectDia = 0;

  M().ShowBuyPopup();
  ASSERT_TRUE(Click("BuyCancelButton"));
  EXPECT_FALSE(Shown("BuyPopup"));
  EXPECT_EQ(g.GetCoin(), 500);

  M().ShowBuyPopup();
  ASSERT_TRUE(Click("BuyOkButton"));
  EXPECT_FALSE(Shown("BuyPopup"));
  EXPECT_EQ(g.GetCoin(), 200);
  EXPECT_EQ(g.GetCharSkin(0, 0), 1);
  EXPECT_TRUE(Shown("MsgPanel"));
  EXPECT_EQ(test::LabelText(h_, "MsgSubject"), Global::GetLocalizedString("UITexts", "purchased"));

  M().ShowBuyPopup();
  ASSERT_TRUE(Click("BuyOkButton"));
  EXPECT_EQ(g.GetCoin(), 200);
  EXPECT_EQ(test::LabelText(h_, "MsgSubject"), Global::GetLocalizedString("UITexts", "notenough"));
}

TEST_F(MsgBoxTest, SurvivesSceneChangesAndASecondOneRemovesItself) {
  eng::World& w = h_.world();
  w.RegisterScene({"A", [](eng::World& world) { world.CreateObject("Thing"); }});
  w.RegisterScene({"WithItsOwn", [](eng::World& world) { world.CreateObject("SceneMsgBox")->AddScript<MsgBox>(); }});
  ASSERT_TRUE(w.LoadScene("A"));
  MsgBox* first = &M();
  first->ShowMsg("kept");

  ASSERT_TRUE(w.LoadScene("WithItsOwn"));
  h_.Step(1);
  EXPECT_EQ(MsgBox::Instance(), first);
  EXPECT_EQ(w.FindScripts<MsgBox>(true).size(), 1u);
  // Panels stay as they were across the change.
  EXPECT_TRUE(Shown("MsgPanel"));
  EXPECT_EQ(test::LabelText(h_, "MsgSubject"), "kept");
  ASSERT_TRUE(Click("MsgYesButton"));
  EXPECT_FALSE(Shown("MsgPanel"));
}

TEST(MsgBoxFormat, ContinueCount) {
  EXPECT_EQ(MsgBox::FormatContinueCount(2, 10), "(2/10)");
  EXPECT_EQ(MsgBox::FormatContinueCount(0, 0), "(0/0)");
}

}  // namespace
