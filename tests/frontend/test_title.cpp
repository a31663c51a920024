// The title screen on the manual clock: the intro and its any-key prompt, the gate that keeps
// slides and starts from overlapping, each start's scene request and stored selections, and the
// option switches written to the preferences.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/cloud_save.h"
#include "core/game_main.h"
#include "core/global.h"
#include "core/msg_box.h"
#include "engine/prefs.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "fight/fighter_templates.h"
#include "fight/user/user.h"
#include "frontend/title/title_manager.h"
#include "frontend/title/title_scene.h"
#include "harness/harness.h"
#include "harness/ui_harness.h"

namespace {

namespace fs = std::filesystem;
using frontend::TitleManager;
using Op = eng::AudioRequest::Op;

class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> seq{0};
    dir_ = fs::temp_directory_path() / ("brawler-title-" + std::to_string(getpid()) + "-" + std::to_string(seq++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    NewRun();
  }
  void NewRun() {
    h_.reset();
    eng::Prefs::Shared().Flush();  // the last run's saves are on disk before this one reads
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>(dir_ / "prefs.json"));
    h_ = std::make_unique<test::Harness>();
    h().world().RegisterScene({frontend::kTitleScene, frontend::BuildTitleScene});
    h().world().RegisterScene({"Loading", [](eng::World& w) { w.CreateObject("LoadingRoot"); }});
  }
  void TearDown() override {
    h_.reset();
    eng::Prefs::SetShared(nullptr);
    eng::Resources::ClearTemplates();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  test::Harness& h() { return *h_; }
  static core::Global& G() { return *core::Global::Instance(); }
  static core::GameMain& GM() { return *core::GameMain::Instance(); }

  TitleManager& Open() {
    h().world().LoadScene(frontend::kTitleScene);
    h().Step(1);
    TitleManager* t = TitleManager::Instance();
    EXPECT_NE(t, nullptr);
    return *t;
  }
  // Through the intro to the open main menu.
  TitleManager& OpenMenu() {
    TitleManager& t = Open();
    EXPECT_TRUE(h().RunUntil([&] { return Shown("AnyKeyText"); }, 600));
    h().Tap(eng::KeyCode::Space);
    h().Step(2);
    EXPECT_TRUE(t.m_bSelectFlag);
    return t;
  }
  bool Shown(const std::string& name) {
    eng::GameObject* o = h().Find(name);
    return o && o->activeInHierarchy();
  }
  // NaN, with a failure, once the title scene has gone (a start that should have been ignored).
  float RootX() {
    eng::GameObject* root = h().Find("Root");
    EXPECT_NE(root, nullptr) << "the title scene has closed";
    return root ? root->localPosition.x : std::nanf("");
  }
  int Played(const std::string& clip) { return h().audio().Count(Op::Play, clip); }
  bool Click(const std::string& name) { return test::ClickButton(h(), name); }

  std::unique_ptr<test::Harness> h_;
  fs::path dir_;
};

TEST_F(TitleTest, IntroFadesTheTitleInAfterHalfASecondThenWaitsForAKey) {
  TitleManager& t = Open();
  EXPECT_EQ(h().Find("TitleManager"), t.gameObject());
  EXPECT_EQ(Played("title"), 1);
  for (const char* hidden : {"TitleLogo", "TitleImage", "AnyKeyText", "Menu", "MiniGameMenu", "OptionMenu",
                             "CharacterPanel", "MenuShop", "CharacterSelect", "AreaSelect"})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  EXPECT_FALSE(t.m_bSelectFlag);

  h().StepSeconds(0.4f);
  EXPECT_FALSE(Shown("TitleImage"));
  h().StepSeconds(0.2f);
  ASSERT_TRUE(Shown("TitleImage"));
  EXPECT_NE(t.m_pTitle->m_iFlag, 0);  // fading in
  EXPECT_FALSE(Shown("AnyKeyText"));

  // A key during the fade does nothing: the prompt is not up yet.
  h().Tap(eng::KeyCode::Return);
  h().Step(2);
  EXPECT_FALSE(Shown("Menu"));

  ASSERT_TRUE(h().RunUntil([&] { return t.m_pTitle->m_iFlag == 0; }, 600));
  h().Step(1);
  EXPECT_TRUE(Shown("AnyKeyText"));
  EXPECT_FALSE(t.m_bSelectFlag);
  const int clicks = Played("click");

  h().Tap(eng::KeyCode::Z);
  h().Step(1);
  EXPECT_FALSE(Shown("AnyKeyText"));
  EXPECT_TRUE(Shown("Menu"));
  EXPECT_TRUE(t.m_bSelectFlag);
  EXPECT_EQ(t.m_iSelectSun, 0);
  EXPECT_EQ(Played("click"), clicks + 1);
}

TEST_F(TitleTest, TheKeyThatOpensTheMenuDoesNotAlsoPressItsFirstButton) {
  TitleManager& t = Open();
  ASSERT_TRUE(h().RunUntil([&] { return Shown("AnyKeyText"); }, 600));
  h().Tap(eng::KeyCode::Return);
  h().Step(3);
  EXPECT_TRUE(t.m_bSelectFlag);
  EXPECT_FALSE(Shown("CharacterSelect"));
  // The keyboard now has the first button; Return presses it.
  EXPECT_EQ(eng::EventSystem::Ensure(h().world()).selected(), test::FindButton(h(), "ArcadeButton"));
}

TEST_F(TitleTest, ArcadeSlidesWithAnOvershootAndStartsTheGameWithTheChosenFighterAndArea) {
  TitleManager& t = OpenMenu();
  G().m_iContinueCount = 4;
  G().m_iSelectArea = -1;
  GM().m_iGameMode = 0;
  ASSERT_TRUE(Click("ArcadeButton"));
  EXPECT_EQ(GM().m_iGameMode, core::GameMain::ARCADE_MODE);
  EXPECT_FALSE(G().m_bSurvivalMode);
  EXPECT_TRUE(Shown("CharacterSelect"));
  EXPECT_EQ(Played("select"), 1);
  EXPECT_FALSE(t.m_bSelectFlag);

  // A second start or a back press during the slide is ignored, silently.
  const int clicks = Played("click");
  Click("SurvivalButton");
  Click("CharacterSelectBackButton");
  // Let through, the second start would take the rest of this test to the survival scene.
  ASSERT_FALSE(G().m_bSurvivalMode) << "a start during the slide was not ignored";
  EXPECT_EQ(Played("click"), clicks);
  h().StepSeconds(0.85f);
  // The rest reads the title manager: it must still be the open screen's.
  ASSERT_EQ(TitleManager::Instance(), &t) << "an ignored press left the title screen";
  EXPECT_NEAR(RootX(), -2300, 1);  // leg 1 overshoots
  h().StepSeconds(0.5f);
  EXPECT_NEAR(RootX(), -1920, 0.5f);
  EXPECT_TRUE(t.m_bSelectFlag);

  // A fighter not owned is refused by its button and nothing starts.
  G().m_iSelectChar[1] = G().Mask(0);
  ASSERT_TRUE(Click("SelectCharacter_1"));
  EXPECT_TRUE(t.m_bSelectFlag);
  EXPECT_EQ(Played("select2"), 0);
  G().m_iSelectChar[1] = G().Mask(1);
  ASSERT_TRUE(Click("SelectCharacter_1"));
  EXPECT_EQ(G().m_iSelectCharacter, 1);
  EXPECT_EQ(Played("select2"), 1);
  h().StepSeconds(0.9f);
  EXPECT_FALSE(Shown("AreaSelect"));
  h().StepSeconds(0.2f);
  EXPECT_TRUE(Shown("AreaSelect"));
  h().StepSeconds(1.4f);
  EXPECT_NEAR(RootX(), -3840, 0.5f);

  ASSERT_TRUE(Click("Area0Button"));
  EXPECT_EQ(G().m_iSelectArea, 0);
  ASSERT_TRUE(Click("StartButton"));
  Click("StartButton");  // a second press while starting is ignored
  EXPECT_EQ(Played("select2"), 2);
  h().StepSeconds(0.9f);
  EXPECT_TRUE(G().m_szNextScene.empty());
  EXPECT_EQ(G().m_iContinueCount, 4);
  h().StepSeconds(0.2f);
  EXPECT_EQ(G().m_szNextScene, "Game");
  EXPECT_EQ(G().m_iContinueCount, 0);
  EXPECT_EQ(G().m_iContinueCountMax, 10);
}

TEST_F(TitleTest, BackButtonsReturnAlongTheSameScreens) {
  TitleManager& t = OpenMenu();
  Click("ArcadeButton");
  h().StepSeconds(1.4f);
  Click("SelectCharacter_0");
  h().StepSeconds(2.5f);
  ASSERT_NEAR(RootX(), -3840, 0.5f);
  ASSERT_TRUE(Click("AreaSelectBackButton"));
  h().StepSeconds(0.85f);
  EXPECT_NEAR(RootX(), -1540, 1);
  h().StepSeconds(0.5f);
  EXPECT_NEAR(RootX(), -1920, 0.5f);
  ASSERT_TRUE(Click("CharacterSelectBackButton"));
  h().StepSeconds(1.4f);
  EXPECT_NEAR(RootX(), 0, 0.5f);
  EXPECT_TRUE(t.m_bSelectFlag);
  EXPECT_TRUE(G().m_szNextScene.empty());
}

TEST_F(TitleTest, SurvivalGoesStraightToItsSceneAfterAFighterIsChosen) {
  TitleManager& t = OpenMenu();
  G().m_iContinueCount = 3;
  ASSERT_TRUE(Click("SurvivalButton"));
  EXPECT_TRUE(G().m_bSurvivalMode);
  EXPECT_EQ(GM().m_iGameMode, core::GameMain::ARCADE_MODE);
  h().StepSeconds(1.4f);
  ASSERT_TRUE(Click("SelectCharacter_0"));
  EXPECT_EQ(G().m_iSelectCharacter, 0);
  h().StepSeconds(1.1f);
  EXPECT_EQ(G().m_szNextScene, "Survival");
  EXPECT_EQ(G().m_iContinueCount, 3);
  (void)t;
}

TEST_F(TitleTest, MiniGameButtonsAskForTheirScenesAndLeaveTheModeAlone) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (const Case& c : {Case{"RaceButton", "Race"}, Case{"CoinDropButton", "CoinDrop"}}) {
    NewRun();
    OpenMenu();
    GM().m_iGameMode = 7;
    G().m_bSurvivalMode = true;
    ASSERT_TRUE(Click("MiniGameButton"));
    EXPECT_TRUE(Shown("MiniGameMenu"));
    EXPECT_FALSE(Shown("Menu"));
    ASSERT_TRUE(Click(c.button));
    EXPECT_EQ(G().m_szNextScene, c.scene);
    EXPECT_EQ(Played("select2"), 1);
    EXPECT_EQ(GM().m_iGameMode, 7);
    EXPECT_TRUE(G().m_bSurvivalMode);
  }
}

TEST_F(TitleTest, PanelSwitchesShowOnePanelAndBackReturnsToTheMenu) {
  OpenMenu();
  struct Case {
    const char* button;
    const char* panel;
    const char* back;
  };
  for (const Case& c : {Case{"MiniGameButton", "MiniGameMenu", "MiniGameBackButton"},
                        Case{"OptionButton", "OptionMenu", "OptionBackButton"},
                        Case{"CharacterButton", "CharacterPanel", "CharacterBackButton"},
                        Case{"ShopButton", "MenuShop", "ShopBackButton"}}) {
    ASSERT_TRUE(Click(c.button)) << c.button;
    for (const char* p : {"Menu", "MiniGameMenu", "OptionMenu", "CharacterPanel", "MenuShop"})
      EXPECT_EQ(Shown(p), std::string(p) == c.panel) << c.button << " " << p;
    ASSERT_TRUE(Click(c.back));
    EXPECT_TRUE(Shown("Menu"));
    EXPECT_FALSE(Shown(c.panel));
  }
}

TEST_F(TitleTest, MusicAndSoundSwitchesAreStoredAndReadBackByTheNextRun) {
  OpenMenu();
  ASSERT_EQ(G().m_iBGM, 1);  // the default
  ASSERT_TRUE(Click("OptionButton"));
  ASSERT_TRUE(Click("BgmButton"));
  EXPECT_EQ(G().m_iBGM, 0);
  EXPECT_EQ(eng::Prefs::Shared().GetInt("BGM", -1), 0);
  h().Step(1);  // the caption follows the switch every frame, from the string table
  EXPECT_EQ(test::LabelText(h(), "BgmButton"), core::Global::GetLocalizedString("UITexts", "bgmoff"));
  ASSERT_TRUE(Click("BgmButton"));
  EXPECT_EQ(G().m_iBGM, 1);
  EXPECT_EQ(Played("title"), 2);  // the title music resumed

  // Turning sound off is silent; turning it back on clicks.
  const int clicks = Played("click");
  ASSERT_TRUE(Click("SoundButton"));
  EXPECT_EQ(G().m_iSOUND, 0);
  EXPECT_EQ(eng::Prefs::Shared().GetInt("SOUND", -1), 0);
  EXPECT_EQ(Played("click"), clicks);
  ASSERT_TRUE(Click("SoundButton"));
  EXPECT_EQ(Played("click"), clicks + 1);
  ASSERT_TRUE(Click("SoundButton"));
  ASSERT_TRUE(Click("BgmButton"));

  NewRun();
  Open();
  EXPECT_EQ(G().m_iBGM, 0);
  EXPECT_EQ(G().m_iSOUND, 0);
  EXPECT_EQ(Played("title"), 0);
}

TEST_F(TitleTest, DifficultyCyclesEasyToVeryHardAndBackAndEveryPressIsStored) {
  OpenMenu();
  ASSERT_TRUE(Click("OptionButton"));
  struct Case {
    int before, after;
  };
  for (const Case& c : {Case{4, 3}, Case{3, 2}, Case{2, 1}, Case{1, 4}, Case{7, 7}, Case{0, 0}}) {
    GM().m_iDifficult = c.before;
    eng::Prefs::Shared().SetInt("difficult", -99);
    ASSERT_TRUE(Click("DifficultButton"));
    EXPECT_EQ(GM().m_iDifficult, c.after) << c.before;
    EXPECT_EQ(eng::Prefs::Shared().GetInt("difficult", -1), c.after) << c.before;
  }
  // The caption names the difficulty with the string table's words.
  for (const Case& c : {Case{3, 2}, Case{2, 1}}) {
    GM().m_iDifficult = c.before;
    Click("DifficultButton");
    h().Step(1);
    EXPECT_EQ(test::LabelText(h(), "DifficultButton"),
              core::Global::GetLocalizedString("UITexts", c.after == 2 ? "hard" : "hell"));
  }
}

TEST_F(TitleTest, AreasAboveZeroAreNotReadyAndKeepTheSelection) {
  OpenMenu();
  G().m_iSelectArea = 0;
  TitleManager::Instance()->OnClickArea(2);
  EXPECT_EQ(G().m_iSelectArea, 0);
  EXPECT_EQ(Played("select1"), 1);
  EXPECT_TRUE(Shown("MsgPanel"));
  EXPECT_EQ(test::LabelText(h(), "MsgSubject"), core::Global::GetLocalizedString("UITexts", "inready"));
}

TEST_F(TitleTest, CloudSaveAndLoadAskFirstWithTheirQuestionType) {
  OpenMenu();
  ASSERT_TRUE(Click("OptionButton"));
  ASSERT_TRUE(Click("SaveButton"));
  EXPECT_TRUE(Shown("QuestionPopup"));
  EXPECT_EQ(core::MsgBox::Instance()->m_iMsgType, core::MsgBox::kQuestionCloudSave);
  ASSERT_TRUE(Click("QuestionCancelButton"));
  ASSERT_TRUE(Click("LoadButton"));
  EXPECT_EQ(core::MsgBox::Instance()->m_iMsgType, core::MsgBox::kQuestionCloudLoad);
  EXPECT_EQ(Played("select2"), 2);
  // The title's cloud save takes the answer.
  core::PlayCloudDataManager* cloud = core::PlayCloudDataManager::Instance();
  ASSERT_NE(cloud, nullptr);
  EXPECT_FALSE(cloud->m_bBusy);
  ASSERT_TRUE(Click("QuestionOkButton"));
  EXPECT_TRUE(cloud->m_bBusy);
}

TEST_F(TitleTest, CurrencyLabelsFollowTheStoredValues) {
  G().AddCoin(250 - G().GetCoin());
  OpenMenu();
  EXPECT_EQ(test::LabelText(h(), "CoinText"), "250");
  EXPECT_EQ(test::LabelText(h(), "DiaText"), std::to_string(G().GetDia()));
  G().AddCoin(50);
  G().AddDia(3);
  h().Step(1);
  EXPECT_EQ(test::LabelText(h(), "CoinText"), "300");
  EXPECT_EQ(test::LabelText(h(), "DiaText"), std::to_string(G().GetDia()));
}

TEST_F(TitleTest, ArrowKeysMoveTheSelectionByPlaceAndReturnPressesIt) {
  OpenMenu();
  eng::EventSystem& es = eng::EventSystem::Ensure(h().world());
  ASSERT_EQ(es.selected(), test::FindButton(h(), "ArcadeButton"));
  // The menu is two columns: each arrow goes to the nearest button that way, and stops at the edge.
  struct Step {
    eng::KeyCode key;
    const char* lands;
  };
  using K = eng::KeyCode;
  for (const Step& s : {Step{K::DownArrow, "MiniGameButton"}, Step{K::RightArrow, "CharacterButton"},
                        Step{K::UpArrow, "SurvivalButton"}, Step{K::UpArrow, "SurvivalButton"},
                        Step{K::LeftArrow, "ArcadeButton"}, Step{K::DownArrow, "MiniGameButton"},
                        Step{K::DownArrow, "ShopButton"}, Step{K::DownArrow, "RankingButton"},
                        Step{K::DownArrow, "RankingButton"}, Step{K::RightArrow, "QuitButton"},
                        Step{K::UpArrow, "OptionButton"}}) {
    h().Tap(s.key);
    h().Step(1);
    EXPECT_EQ(es.selected(), test::FindButton(h(), s.lands)) << s.lands;
  }
  // The selected button shows it.
  auto* img = test::FindButton(h(), "OptionButton")->gameObject()->GetScript<eng::Image>();
  EXPECT_EQ(img->spriteName(), "button_selected");
  EXPECT_EQ(test::FindButton(h(), "ShopButton")->gameObject()->GetScript<eng::Image>()->spriteName(),
            "button_normal");
  h().Tap(eng::KeyCode::Return);
  h().Step(1);
  EXPECT_TRUE(Shown("OptionMenu"));
  // The panel's first button takes the selection; Back brings the menu and its first button back.
  EXPECT_EQ(es.selected(), test::FindButton(h(), "BgmButton"));
}

TEST_F(TitleTest, ReturnWorksAgainRightAfterAPopupCloses) {
  OpenMenu();
  eng::EventSystem& es = eng::EventSystem::Ensure(h().world());
  h().Tap(eng::KeyCode::DownArrow);
  h().Step(1);
  h().Tap(eng::KeyCode::DownArrow);
  h().Step(1);
  h().Tap(eng::KeyCode::DownArrow);
  h().Step(1);
  ASSERT_EQ(es.selected(), test::FindButton(h(), "RankingButton"));
  h().Tap(eng::KeyCode::Return);  // "coming soon"
  h().Step(1);
  ASSERT_TRUE(Shown("MsgPanel"));
  EXPECT_EQ(es.selected(), test::FindButton(h(), "MsgYesButton"));
  h().Tap(eng::KeyCode::Return);  // closes it
  h().Step(1);
  EXPECT_FALSE(Shown("MsgPanel"));
  h().Step(1);
  EXPECT_EQ(es.selected(), test::FindButton(h(), "RankingButton"));
  h().Tap(eng::KeyCode::Return);  // no arrow needed first
  h().Step(1);
  EXPECT_TRUE(Shown("MsgPanel"));
}

TEST_F(TitleTest, APadStickMovesTheSelectionOncePerPushAndItsAButtonPresses) {
  OpenMenu();
  eng::EventSystem& es = eng::EventSystem::Ensure(h().world());
  h().world().input().PadAxisEvent(1, 1.0f);  // stick down, held
  h().Step(5);
  EXPECT_EQ(es.selected(), test::FindButton(h(), "MiniGameButton"));
  h().world().input().PadAxisEvent(1, 0);
  h().Step(1);
  h().world().input().PadAxisEvent(1, 1.0f);
  h().Step(1);
  h().world().input().PadAxisEvent(1, 0);
  ASSERT_EQ(es.selected(), test::FindButton(h(), "ShopButton"));
  h().Tap(eng::KeyCode::JoystickButton0);
  h().Step(1);
  EXPECT_TRUE(Shown("MenuShop"));
}

TEST_F(TitleTest, FighterPreviewsReplaceTheSlotsOwnAndAlternateSlotsInTagMode) {
  for (const char* path : {"CharPrefabs/Brask", "CharPrefabs/Tolvek"})
    eng::Resources::RegisterTemplate(path, [path](eng::World& w, eng::GameObject* parent) {
      return w.CreateObject(std::string("Preview ") + path, parent);
    });
  TitleManager& t = OpenMenu();
  GM().m_iGameMode = core::GameMain::ARCADE_MODE;
  t.AddSelectChar(0);
  t.AddSelectChar(1);
  h().Step(1);
  EXPECT_EQ(h().Find("Preview CharPrefabs/Brask"), nullptr);  // the slot's old preview is gone
  eng::GameObject* p = t.m_pSelectChar[0].get();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->name, "Preview CharPrefabs/Tolvek");
  EXPECT_FLOAT_EQ(p->localPosition.y, TitleManager::kPreviewY);
  EXPECT_EQ(t.m_iSelectSun, 0);

  GM().m_iGameMode = core::GameMain::TAG_MODE;
  t.AddSelectChar(0);
  EXPECT_EQ(t.m_iSelectSun, 1);
  t.AddSelectChar(1);
  EXPECT_EQ(t.m_iSelectSun, 0);
  ASSERT_NE(t.m_pSelectChar[1].get(), nullptr);
  EXPECT_FLOAT_EQ(t.m_pSelectChar[0]->localPosition.x, -100);
  EXPECT_FLOAT_EQ(t.m_pSelectChar[1]->localPosition.x, 100);

  // Other modes and unknown fighters make nothing.
  GM().m_iGameMode = 7;
  t.AddSelectChar(0);
  EXPECT_EQ(t.m_iSelectSun, 0);
  GM().m_iGameMode = core::GameMain::ARCADE_MODE;
  t.AddSelectChar(5);
  EXPECT_EQ(t.m_pSelectChar[0].get(), nullptr);
  EXPECT_TRUE(h().Logged("no preview for fighter 5"));
}

// The fighter previews with the real templates and atlases, as the character-select screen shows them.
class TitlePreviewTest : public TitleTest {
 protected:
  void SetUp() override {
    TitleTest::SetUp();
    fight::RegisterFighterTemplates();
  }
  // The main menu's Arcade, through the slide to the character-select screen.
  TitleManager& OpenCharacterSelect() {
    TitleManager& t = OpenMenu();
    EXPECT_TRUE(Click("ArcadeButton"));
    h().StepSeconds(1.4f);
    EXPECT_NEAR(RootX(), TitleManager::kCharacterSelectX, 0.5f);
    return t;
  }
  eng::Image* Picture() {
    eng::GameObject* o = h().Find("FighterPreview0Picture");
    return o ? o->GetScript<eng::Image>() : nullptr;
  }
  static bool Inside(const eng::Rect& in, const eng::Rect& out) {
    return in.x >= out.x - 0.5f && in.y >= out.y - 0.5f && in.x + in.w <= out.x + out.w + 0.5f &&
           in.y + in.h <= out.y + out.h + 0.5f;
  }
  size_t Count(const std::string& name) {
    size_t n = 0;
    for (const auto& o : h().world().objects())
      if (o->name == name) ++n;
    return n;
  }
};

TEST_F(TitlePreviewTest, TheChosenFighterStandsInItsRoomInTheSkinItWearsAndFollowsTheChoice) {
  TitleManager& t = OpenCharacterSelect();
  // The screen opens on the fighter chosen last, fighter 0 on a fresh install.
  eng::GameObject* fighter = t.m_pSelectChar[0].get();
  ASSERT_NE(fighter, nullptr);
  EXPECT_EQ(fighter->name, "Brask");
  eng::Image* pic = Picture();
  ASSERT_NE(pic, nullptr);
  ASSERT_TRUE(pic->IsShown());
  ASSERT_TRUE(pic->sprite().valid());
  EXPECT_EQ(pic->atlasPath(), "Fighters/brask");
  // The fighter's own sprite stays out of the world's drawing; the screen draws it.
  auto* spr = fighter->GetScriptInChildren<eng::SpriteRenderer>();
  ASSERT_NE(spr, nullptr);
  EXPECT_FALSE(spr->WillDraw());

  // It stands in the room between the cards, on screen, and plays its stand loop.
  eng::GameObject* area = h().Find("FighterPreviewArea");
  ASSERT_NE(area, nullptr);
  const eng::Rect room = area->GetScript<eng::UIElement>()->CanvasRect();
  std::set<std::string> frames;
  for (int i = 0; i < 60; ++i) {
    h().Step(1);
    frames.insert(pic->spriteName());
    const eng::Rect r = pic->CanvasRect();
    ASSERT_TRUE(Inside(r, room)) << pic->spriteName() << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    ASSERT_TRUE(Inside(r, {-960, -540, 1920, 1080}));
    EXPECT_GT(r.h, 300);  // a fighter, not a thumbnail
  }
  EXPECT_EQ(frames, (std::set<std::string>{"ani_0", "ani_1"}));
  // Nothing of the fight runs: it stands where it was put, and nobody reads keys for it.
  auto* user = fighter->GetScript<fight::User>();
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->m_iMove, 0);
  EXPECT_FLOAT_EQ(fighter->localPosition.y, TitleManager::kPreviewY);
  h().Press(eng::KeyCode::RightArrow);
  h().Step(10);
  h().Release(eng::KeyCode::RightArrow);
  EXPECT_FLOAT_EQ(fighter->localPosition.x, 0);

  // Putting a skin on, or taking it off, dresses the preview at once; the old one goes, shadow and all.
  const size_t shadows = Count("shadow");
  G().SetSkinEquip(0, 1);
  h().Step(2);
  ASSERT_NE(t.m_pSelectChar[0].get(), nullptr);
  EXPECT_EQ(t.m_pSelectChar[0]->name, "BraskSkin1");
  EXPECT_EQ(Picture()->atlasPath(), "Fighters/brask_skin1");
  EXPECT_EQ(Count("Brask"), 0u);
  EXPECT_EQ(Count("shadow"), shadows);
  // A skin number the fighter lacks (a damaged save) shows the fighter as he is, with a log line.
  G().SetSkinEquip(0, 5);
  h().Step(2);
  EXPECT_EQ(Picture()->atlasPath(), "Fighters/brask");
  EXPECT_TRUE(h().Logged("fighter 0 has no skin 5"));
  G().SetSkinEquip(0, 1);
  h().Step(2);
  G().SetSkinEquip(0, -1);
  h().Step(2);
  EXPECT_EQ(Picture()->atlasPath(), "Fighters/brask");

  // Another fighter's button shows that fighter, in its skin.
  G().m_iSelectChar[1] = G().Mask(1);
  G().SetSkinEquip(1, 0);
  ASSERT_TRUE(Click("SelectCharacter_1"));
  ASSERT_NE(t.m_pSelectChar[0].get(), nullptr);
  EXPECT_TRUE(Picture()->IsShown());  // with no blank frame between the two
  EXPECT_EQ(t.m_pSelectChar[0]->name, "TolvekSkin0");
  EXPECT_EQ(Picture()->atlasPath(), "Fighters/tolvek_skin0");
  EXPECT_TRUE(Inside(Picture()->CanvasRect(), area->GetScript<eng::UIElement>()->CanvasRect()));

  // Back from the area screen and in again later, the last choice is still the one shown.
  h().StepSeconds(2.5f);
  ASSERT_TRUE(Click("AreaSelectBackButton"));
  h().StepSeconds(1.4f);
  ASSERT_TRUE(Click("CharacterSelectBackButton"));
  h().StepSeconds(1.4f);
  ASSERT_TRUE(Click("ArcadeButton"));
  h().StepSeconds(1.4f);
  EXPECT_EQ(Picture()->atlasPath(), "Fighters/tolvek_skin0");
}

TEST_F(TitlePreviewTest, ThePictureDrawsOverTheBackgroundAndUnderTheScreensButtonsAndTexts) {
  OpenCharacterSelect();
  h().Step(1);
  // The canvas draws in hierarchy order: the picture after the background, before every control.
  std::vector<eng::GameObject*> order;
  std::vector<eng::GameObject*> stack{h().Find("Canvas")};
  while (!stack.empty()) {
    eng::GameObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
  }
  auto at = [&](const eng::GameObject* o) { return std::find(order.begin(), order.end(), o) - order.begin(); };
  eng::GameObject* pic = h().Find("FighterPreview0Picture");
  ASSERT_NE(pic, nullptr);
  EXPECT_GT(at(pic), at(h().Find("Skyline")));
  eng::GameObject* screen = h().Find("CharacterSelect");
  auto onScreen = [&](const eng::GameObject* o) {
    for (const eng::GameObject* p = o; p; p = p->parent())
      if (p == screen) return true;
    return o->name == "CoinText" || o->name == "DiaText";
  };
  for (eng::GameObject* o : order) {
    if (!onScreen(o)) continue;
    if (o->GetScript<eng::Button>() || o->GetScript<eng::Text>()) {
      EXPECT_LT(at(pic), at(o)) << o->name;
    }
  }

  // And it is seen: the room's pixels change when the picture is drawn.
  auto out = eng::OffscreenRenderer::Create(480, 270);
  ASSERT_NE(out, nullptr);
  eng::SceneRenderer scene;
  auto room = [&] {
    scene.RenderFrame(h().world(), *out);
    std::vector<eng::Pixel> px;
    for (int y = 130; y < 215; ++y)
      for (int x = 210; x < 270; ++x) px.push_back(out->ReadPixel(x, y).value_or(eng::Pixel{}));
    return px;
  };
  const auto with = room();
  pic->GetScript<eng::Image>()->SetEnabled(false);
  const auto without = room();
  int changed = 0;
  for (size_t i = 0; i < with.size(); ++i)
    if (!(with[i] == without[i])) ++changed;
  EXPECT_GT(changed, static_cast<int>(with.size()) / 4);
}

TEST_F(TitleTest, TheMenuIsDrawnWithItsOwnArt) {
  auto out = eng::OffscreenRenderer::Create(480, 270);
  ASSERT_NE(out, nullptr);
  h().world().SetService<eng::Renderer>(out);
  OpenMenu();
  eng::SceneRenderer scene;
  scene.RenderFrame(h().world(), *out);
  // The red band of the title picture, right of its letters.
  auto band = out->ReadPixel(352, 44);
  ASSERT_TRUE(band.has_value());
  EXPECT_GT(band->r, 120);
  EXPECT_LT(band->g, 80);
  // Every panel and screen finds its sprites.
  for (const char* open : {"OptionButton", "OptionBackButton", "ShopButton", "ShopBackButton", "CharacterButton",
                           "CharacterBackButton", "ArcadeButton"}) {
    ASSERT_TRUE(Click(open)) << open;
    h().Step(1);
    scene.RenderFrame(h().world(), *out);
  }
  EXPECT_FALSE(h().Logged("has no sprite"));
  EXPECT_FALSE(h().Logged("resource not found"));
}

}  // namespace
