// The fight HUD on the game's own scenes: the skill table and the skill buttons' locks, the
// control handlers in play, paused and under a level-up popup, the pause against the slow
// motion, the level-up show with its once-per-install popups, and survival's waves.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/ui/text.h"
#include "fight/enemy/enemy.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/hud/level_up_process.h"
#include "fight/hud/skill_button_stats.h"
#include "fight/hud/skill_manager.h"
#include "fight/stage/stage_view.h"
#include "harness/ui_harness.h"
#include "test_play_fixture.h"

namespace {

using fight::GameManager;
using fight::LevelUpProcess;
using fight::PlayManager;
using fight::SkillManager;
using fight::User;
using playtest::FightTest;

TEST(SkillTable, RowsAndQueries) {
  test::Harness h;
  auto* sm = h.world().CreateObject("x")->AddScript<SkillManager>();
  sm->SetSkill(0);
  sm->SetSkill(2);  // the fighter does not change it, and a second call replaces the first
  ASSERT_EQ(sm->_SkillList.size(), 6u);
  EXPECT_EQ(sm->CheckSkill(3, 2, 1, false), 8);
  EXPECT_EQ(sm->CheckSkill(3, 2, 2, false), -1);
  EXPECT_EQ(sm->CheckSkill(4, 2, 2, false), 12);
  EXPECT_EQ(sm->CheckSkill(10, 1, 1, true), -1);
  EXPECT_TRUE(sm->IsSkill(12));
  EXPECT_FALSE(sm->IsSkill(6));
}

class HudTest : public FightTest {
 protected:
  void SetLevel(int level) { g->m_iLevel[static_cast<size_t>(g->m_iSelectCharacter)] = g->Mask(level); }
  bool Shown(const std::string& name) {
    eng::GameObject* o = h->Find(name);
    return o && o->activeInHierarchy();
  }
  float Scale() { return h->time().timeScale; }
};

// Each fighter, each skill button, levels around the button's and the meter around the cost:
// the overlays shown, and whether a press fires the skill (and spends the meter).
TEST_F(HudTest, SkillButtonsLockByLevelAndMeterAndFireTheFighterSkill) {
  struct Button {
    int level, ani, attack;
  };
  const Button buttons[] = {{2, 19, 8}, {5, 20, 10}, {8, 21, 12}};
  for (int fighter = 0; fighter < 3; ++fighter) {
    g->m_iSelectCharacter = fighter;
    SetLevel(0);
    Open("Survival");
    const float cost = User::SkillCost();
    ASSERT_FLOAT_EQ(cost, 16);
    for (int k = 0; k < 3; ++k) {
      const std::string name = "SkillS" + std::to_string(k);
      for (int level : {buttons[k].level - 1, buttons[k].level, buttons[k].level + 1}) {
        for (float meter : {cost - 0.5f, cost, cost + 10}) {
          SetLevel(level);
          u->m_iSpecialKi = meter;
          u->SetMove(User::kStand);
          h->Step(1);
          const bool lock = level < buttons[k].level;
          const bool noUse = !lock && meter < cost;
          SCOPED_TRACE("fighter " + std::to_string(fighter) + " button " + std::to_string(k) + " level " +
                       std::to_string(level) + " meter " + std::to_string(meter));
          EXPECT_EQ(Shown(name + "Lock"), lock);
          EXPECT_EQ(Shown(name + "NoUse"), noUse);
          u->m_iAttackType = -1;
          ASSERT_TRUE(test::ClickButton(*h, name));
          if (lock || noUse) {
            EXPECT_FLOAT_EQ(u->m_iSpecialKi, meter) << "a refused press spends nothing";
            EXPECT_NE(u->m_iMove, User::kAttack);
          } else {
            EXPECT_FLOAT_EQ(u->m_iSpecialKi, meter - cost);
            EXPECT_EQ(u->m_iMove, User::kAttack);
            EXPECT_EQ(u->m_iAttackType, buttons[k].attack);
            EXPECT_EQ(u->m_iAniNumber, buttons[k].ani);
          }
        }
      }
    }
    ASSERT_NE(SkillManager::Instance(), nullptr);
    EXPECT_EQ(SkillManager::Instance()->_SkillList.size(), 6u) << "filled when the fighter was added";
  }
}

TEST_F(HudTest, SkillCostInTheArcadeFollowsTheDifficultyAndTheLookMatchesIt) {
  for (int d : {1, 4}) {
    main->m_iDifficult = d;
    SetLevel(9);
    Open("Game");
    const float cost = 16.0f / static_cast<float>(d);
    EXPECT_FLOAT_EQ(User::SkillCost(), cost);
    auto* stats = h->Find("SkillS1")->GetScript<fight::SkillButtonStats>();
    EXPECT_EQ(stats->m_iSkillPoint, static_cast<int>(std::ceil(cost)));
    u->m_iSpecialKi = cost;
    gm->ButtonS(1);
    EXPECT_FLOAT_EQ(u->m_iSpecialKi, 0);
  }
}

// The handlers in play, paused and with a level-up popup open.
TEST_F(HudTest, ControlHandlersInPlayPausedAndUnderThePopup) {
  SetLevel(9);
  Open("Survival");
  enum State { kPlay, kPaused, kPopup };
  struct Case {
    State state;
    bool takesPresses;
    float scale;
  };
  const Case cases[] = {{kPlay, true, 1}, {kPaused, false, 0}, {kPopup, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    g->m_bButtonA = g->m_bButtonB = g->m_bButtonSkill = false;
    if (c.state == kPaused) {
      ASSERT_TRUE(test::ClickButton(*h, "PauseButton"));
    }
    if (c.state == kPopup) {
      eng::Prefs::Shared().DeleteKey("LV2VIEW");
      SetLevel(2);
      LevelUpProcess::Instance()->InitLvUp();
      ASSERT_TRUE(h->RunUntil([&] { return LevelUpProcess::Instance()->IsPopupOpen(); }, 600));
      SetLevel(9);
    }
    h->Step(1);
    EXPECT_FLOAT_EQ(Scale(), c.scale);
    u->SetMove(User::kStand);
    u->m_iSpecialKi = 100;
    gm->ButtonADown();
    gm->ButtonB(true);
    gm->ButtonSkill(true);
    gm->ButtonS(2);
    EXPECT_EQ(g->m_bButtonA, c.takesPresses);
    EXPECT_EQ(g->m_bButtonB, c.takesPresses);
    EXPECT_EQ(g->m_bButtonSkill, c.takesPresses);
    EXPECT_FLOAT_EQ(u->m_iSpecialKi, c.takesPresses ? 84 : 100);
    gm->ButtonAUp();
    EXPECT_FALSE(g->m_bButtonA);
    // The pause and resume buttons work in every state, but resuming never ends a popup's stop.
    gm->OnClickPauseButton();
    EXPECT_TRUE(gm->IsPaused());
    EXPECT_FLOAT_EQ(Scale(), 0);
    EXPECT_FALSE(g->m_bButtonB) << "a pause lets go of the held buttons";
    gm->OnClickPlayButton();
    EXPECT_FALSE(gm->IsPaused());
    EXPECT_FLOAT_EQ(Scale(), c.state == kPopup ? 0 : 1);
    if (c.state == kPopup) {
      ASSERT_TRUE(test::ClickButton(*h, "LvPopup1Ok"));
      EXPECT_FLOAT_EQ(Scale(), 1);
    }
    u->m_iSpecialKi = 0;
    h->Step(1);
  }
}

// The on-screen buttons by a real pointer: A held down and let go, the pause, the resume.
TEST_F(HudTest, MousePressesReachTheHandlers) {
  Open("Survival");
  eng::GameObject* a = h->Find("ButtonA");
  const eng::Vec2 at{a->localPosition.x, a->localPosition.y};
  h->PointerAt(test::CanvasToPixels(*h, at));
  h->Press(eng::KeyCode::Mouse0);
  h->Step(1);
  EXPECT_TRUE(g->m_bButtonA);
  h->Release(eng::KeyCode::Mouse0);
  h->Step(1);
  EXPECT_FALSE(g->m_bButtonA);
  test::PointerClick(*h, {870, 470});
  EXPECT_TRUE(gm->IsPaused());
  EXPECT_TRUE(Shown("PausedLabel"));
  test::PointerClick(*h, {870, 470});
  EXPECT_FALSE(gm->IsPaused());
  EXPECT_FLOAT_EQ(Scale(), 1);
}

// The keyboard's and the pad's stand-ins for the on-screen buttons: the pause and resume, the
// three skill buttons and a level-up popup's OK; each pad button does what its key does.
struct Shortcuts {
  const char* name;
  eng::KeyCode pause, skill[3], ok;
};

class ShortcutTest : public HudTest, public ::testing::WithParamInterface<Shortcuts> {};

TEST_P(ShortcutTest, PressTheHudsButtons) {
  const Shortcuts& keys = GetParam();
  SetLevel(8);
  Open("Survival");
  u->SetMove(User::kStand);
  u->m_iSpecialKi = 20;
  h->Tap(keys.pause);
  EXPECT_TRUE(gm->IsPaused());
  h->Tap(keys.skill[0]);
  EXPECT_FLOAT_EQ(u->m_iSpecialKi, 20) << "no skill while paused";
  h->Tap(keys.pause);
  EXPECT_FALSE(gm->IsPaused());
  const int attacks[] = {User::kAttSkill1, User::kAttSkill2, User::kAttSkill3};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    u->SetMove(User::kStand);
    u->m_iSpecialKi = 20;
    h->Tap(keys.skill[k]);
    EXPECT_FLOAT_EQ(u->m_iSpecialKi, 4);
    EXPECT_EQ(u->m_iAttackType, attacks[k]);
  }
  eng::Prefs::Shared().DeleteKey("LV2VIEW");
  SetLevel(2);
  LevelUpProcess::Instance()->InitLvUp();
  ASSERT_TRUE(h->RunUntil([&] { return LevelUpProcess::Instance()->IsPopupOpen(); }, 600));
  h->Tap(keys.ok);
  EXPECT_FALSE(LevelUpProcess::Instance()->IsPopupOpen());
  EXPECT_FALSE(gm->IsPaused()) << "the popup's OK is not also a pause";
  EXPECT_FLOAT_EQ(Scale(), 1);
}

using eng::KeyCode;
INSTANTIATE_TEST_SUITE_P(
    KeysAndPad, ShortcutTest,
    ::testing::Values(Shortcuts{"Keyboard",
                                KeyCode::P,
                                {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3},
                                KeyCode::Return},
                      Shortcuts{"Pad",
                                eng::pad::kStart,
                                {eng::pad::kLeftShoulder, eng::pad::kRightShoulder, eng::pad::kRightTrigger},
                                eng::pad::kStart}),
    [](const ::testing::TestParamInfo<Shortcuts>& i) { return std::string(i.param.name); });

TEST_F(HudTest, APauseDuringTheSlowMotionStaysPaused) {
  Open("Game");
  pm->InitSlowMotion();
  h->Step(1);
  ASSERT_FLOAT_EQ(Scale(), 0);
  gm->OnClickPauseButton();
  h->StepSeconds(1);  // the freeze ends and the slow motion begins: still paused
  EXPECT_EQ(pm->m_iSlowMotion, 2);
  EXPECT_FLOAT_EQ(Scale(), 0);
  h->StepSeconds(3);  // the slow motion ends: still paused
  EXPECT_EQ(pm->m_iSlowMotion, 0);
  EXPECT_FLOAT_EQ(Scale(), 0);
  gm->OnClickPlayButton();
  EXPECT_FLOAT_EQ(Scale(), 1);
  // Resumed during a slow motion: it keeps its pace.
  pm->InitSlowMotion();
  gm->OnClickPauseButton();
  h->StepSeconds(0.7f);
  gm->OnClickPlayButton();
  EXPECT_FLOAT_EQ(Scale(), PlayManager::kSlowScale);
}

class LevelUpTest : public HudTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    // The stored preferences are a real file, so a fresh read shows what a crash would leave.
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>(PrefsFile()));
    // The popup waits for its flag to reach the disk; here that happens within the frame.
    eng::Prefs::SetWriteThroughForTests(true);
  }
  void TearDown() override {
    eng::Prefs::SetWriteThroughForTests(false);
    FightTest::TearDown();
  }
  std::filesystem::path PrefsFile() { return data.path() / "prefs.json"; }
  int StoredOnDisk(const char* key) { return eng::Prefs(PrefsFile()).GetInt(key, 0); }
  // A kill's level-up, as the enemy's death reward makes it.
  void LevelUpTo(int level) {
    SetLevel(level);
    LevelUpProcess::Instance()->InitLvUp();
  }
  bool ShowDone() {
    return !Shown("LevelUpEffect") && !Shown("LevelUpText") && !LevelUpProcess::Instance()->IsPopupOpen();
  }
  int OpenPopup() {
    for (int i = 0; i < 4; ++i)
      if (Shown("LvPopup" + std::to_string(i))) return i;
    return -1;
  }
};

TEST_F(LevelUpTest, BannerTextAndAPopupOncePerInstallSavedBeforeItShows) {
  SetLevel(0);
  Open("Game");
  LevelUpTo(1);
  h->Step(1);
  EXPECT_TRUE(Shown("LevelUpEffect"));
  h->StepSeconds(0.5f);
  EXPECT_TRUE(Shown("LevelUpText"));
  ASSERT_TRUE(h->RunUntil([&] { return OpenPopup() >= 0; }, 600));
  EXPECT_EQ(OpenPopup(), 0);
  EXPECT_FLOAT_EQ(Scale(), 0) << "the popup stops the fight";
  EXPECT_EQ(StoredOnDisk("LV1VIEW"), 1) << "already stored while it is open: a crash now does not bring it back";
  EXPECT_EQ(test::LabelText(*h, "LevelText"), fight::LevelText(1)) << "the panel is redrawn";
  const float x = u->gameObject()->localPosition.x;
  h->StepSeconds(2);
  EXPECT_EQ(OpenPopup(), 0) << "it waits for OK";
  EXPECT_FLOAT_EQ(u->gameObject()->localPosition.x, x);
  ASSERT_TRUE(test::ClickButton(*h, "LvPopup0Ok"));
  EXPECT_EQ(OpenPopup(), -1);
  EXPECT_FLOAT_EQ(Scale(), 1);

  // A restart of the game: a new scene, the preferences read again from the file.
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>(PrefsFile()));
  Open("Game");
  LevelUpTo(1);
  bool popup = false;
  for (int f = 0; f < 300; ++f) {
    h->Step(1);
    popup |= OpenPopup() >= 0;
  }
  EXPECT_TRUE(ShowDone());
  EXPECT_FALSE(popup);
  EXPECT_FLOAT_EQ(Scale(), 1);
}

// Two level-ups in quick succession: each keeps the level it was reached at, so both popups
// come, one after the other, and the fight stays stopped until the last is closed.
TEST_F(LevelUpTest, TwoLevelUpsCloseTogetherLoseNoPopup) {
  SetLevel(0);
  Open("Survival");
  LevelUpTo(1);
  h->Step(10);
  LevelUpTo(2);
  ASSERT_TRUE(h->RunUntil([&] { return OpenPopup() >= 0; }, 600));
  EXPECT_EQ(OpenPopup(), 0);
  h->StepSeconds(3);  // the second show's waits hold while the fight is stopped
  ASSERT_TRUE(test::ClickButton(*h, "LvPopup0Ok"));
  ASSERT_TRUE(h->RunUntil([&] { return OpenPopup() >= 0; }, 600));
  EXPECT_EQ(OpenPopup(), 1);
  EXPECT_FLOAT_EQ(Scale(), 0);
  ASSERT_TRUE(test::ClickButton(*h, "LvPopup1Ok"));
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_EQ(StoredOnDisk("LV1VIEW"), 1);
  EXPECT_EQ(StoredOnDisk("LV2VIEW"), 1);
}

TEST_F(LevelUpTest, OnlyLevelsOneTwoFiveAndEightHaveAPopup) {
  Open("Survival");
  for (int level = 1; level <= 10; ++level) {
    LevelUpTo(level);
    bool popup = false;
    // The whole show: banner, text, the popup's turn.
    for (int f = 0; f < 300; ++f) {
      h->Step(1);
      if (OpenPopup() < 0) continue;
      popup = true;
      EXPECT_EQ(OpenPopup(), LevelUpProcess::PopupIndex(level));
      LevelUpProcess::Instance()->OnClickOk();
    }
    EXPECT_TRUE(ShowDone());
    EXPECT_EQ(popup, level == 1 || level == 2 || level == 5 || level == 8) << level;
  }
  for (const char* key : {"LV1VIEW", "LV2VIEW", "LV3VIEW", "LV4VIEW"}) EXPECT_EQ(StoredOnDisk(key), 1) << key;
}

TEST_F(LevelUpTest, TheTextFadesByFramesAndHoldsForOneAndAHalfSeconds) {
  Open("Game");
  eng::GameObject* text = h->Find("LevelUpText");
  auto* label = text->GetScript<eng::Text>();
  text->SetActive(true);
  int in = 0;
  while (label->color().a < 1 && in < 100) {
    h->Step(1);
    ++in;
  }
  EXPECT_EQ(in, 34) << "34 frames of fade-in";
  h->StepSeconds(1.45f);
  EXPECT_FLOAT_EQ(label->color().a, 1);
  h->StepSeconds(0.1f);
  EXPECT_LT(label->color().a, 1);
  ASSERT_TRUE(h->RunUntil([&] { return !text->activeSelf(); }, 60));
  EXPECT_FLOAT_EQ(label->color().a, 0);
}

// ---------------------------------------------------------------- survival waves

TEST(SurvivalWaves, CountsKindsAndHPByWave) {
  struct Case {
    int wave, count, kinds, hp;
  };
  const Case cases[] = {{1, 5, 1, 10}, {2, 5, 2, 20}, {13, 5, 13, 130}, {14, 5, 13, 140},
                        {40, 5, 13, 400}, {41, 5, 13, 400}, {0, 5, 1, 10}, {-3, 5, 1, 10}};
  for (const Case& c : cases) {
    const GameManager::Wave w = GameManager::WaveOf(c.wave);
    EXPECT_EQ(w.count, c.count) << c.wave;
    EXPECT_EQ(w.kinds, c.kinds) << c.wave;
    EXPECT_EQ(w.hp, c.hp) << c.wave;
    EXPECT_LT(w.kinds, fight::Enemy::kKindCount) << "the last kind never comes";
  }
}

// The spawns the wave code asks for: kind, x by the fighter's side, HP, and no kind past the
// last that exists, whatever the wave fields hold.
TEST_F(HudTest, WaveSpawnsAskForKindsThatExist) {
  Open("Survival");
  gm->m_iWaveKinds = 99;  // damaged: still within the kinds
  gm->m_iWaveHP = 400;
  eng::Random::Shared().QueueInt(98);
  u->m_fPX = 250;
  const GameManager::Spawn far = gm->NextSpawn();
  EXPECT_LE(far.kind, 12);
  EXPECT_EQ(far.x, -200);
  EXPECT_EQ(far.hp, 400);
  u->m_fPX = 200;
  gm->m_iWaveKinds = 1;
  for (int i = 0; i < 50; ++i) {
    const GameManager::Spawn s = gm->NextSpawn();
    EXPECT_EQ(s.kind, 0) << "wave 1 brings kind 0 only";
    EXPECT_EQ(s.x, 600);
    EXPECT_GE(s.y, -149);
    EXPECT_LE(s.y, -80);
  }
  eng::Random::Shared().ClearQueues();
}

}  // namespace
