// The fight as a player reaches it: from the title's Arcade button through the loading screen
// to a fighter walking right through stage 0, with a frame limit at every wait so a soft lock
// fails. Also the repro seams: a replayed key file and the end-of-run report.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/game_main.h"
#include "core/global.h"
#include "core/scene_names.h"
#include "engine/file_io.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/ui/text.h"
#include "fight/enemy/enemy.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/hud/game_manager.h"
#include "fight/play/play_manager.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"
#include "frontend/repro/replay.h"
#include "frontend/repro/report.h"
#include "frontend/repro/repro_options.h"
#include "frontend/scenes.h"
#include "harness/harness.h"
#include "harness/scratch_data_dir.h"
#include "harness/ui_harness.h"

namespace {

class FightRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>(data.path() / "prefs.json"));
    h = std::make_unique<test::Harness>();
    frontend::RegisterGameScenes(h->world());
  }
  void TearDown() override {
    h.reset();
    eng::Prefs::SetShared(nullptr);
    eng::Resources::ClearTemplates();
  }
  bool Shown(const std::string& name) {
    eng::GameObject* o = h->Find(name);
    return o && o->activeInHierarchy();
  }
  bool Live() {
    fight::GameManager* gm = fight::GameManager::Instance();
    return h->world().activeSceneName() == core::kGameScene && gm && gm->m_bPlayGame &&
           fight::PlayManager::Instance() && fight::PlayManager::Instance()->m_sMyUser;
  }
  test::ScratchDataDir data;
  std::unique_ptr<test::Harness> h;
};

// The whole shipped table by a fighter that walks right whenever the scroll lets it: every
// stop, every stage end (0, 1 and 2), "STAGE ALL CLEAR", fighter 2 unlocked and saved, and the
// title again. The frame limit makes a soft lock fail.
TEST_F(FightRunTest, FromTheArcadeButtonThroughTheWholeTableToTheTitle) {
  ASSERT_TRUE(h->world().LoadScene(core::kTitleScene));
  ASSERT_TRUE(h->RunUntil([&] { return Shown("AnyKeyText"); }, 600));
  h->Tap(eng::KeyCode::Return);
  h->Step(2);
  ASSERT_TRUE(test::ClickButton(*h, "ArcadeButton"));
  h->StepSeconds(1.4f);  // the slide to the character select
  ASSERT_TRUE(test::ClickButton(*h, "SelectCharacter_0"));
  h->StepSeconds(2.5f);  // the choice, then the slide to the area select
  ASSERT_TRUE(test::ClickButton(*h, "StartButton"));
  ASSERT_TRUE(h->RunUntil([&] { return Live(); }, 1200)) << "the fight never became live";
  core::Global* g = core::Global::Instance();
  ASSERT_EQ(g->GetUnlockFlag(2), 0);

  fight::PlayManager* pm = fight::PlayManager::Instance();
  fight::User* u = pm->m_sMyUser.get();
  fight::BackGround* bg = fight::BackGround::Instance();
  EXPECT_FLOAT_EQ(u->gameObject()->localPosition.x, -137);
  EXPECT_EQ(bg->m_iStage, 0);
  ASSERT_EQ(bg->m_iStageLast, 4) << "stage 0 of the arcade table has four screens";

  h->Press(eng::KeyCode::RightArrow);
  int lastStage = 0, stuck = 0, sidestep = 0;
  std::array<int, 7> stopsLeft;
  stopsLeft.fill(-1);
  float lastX = 0;
  bool allClearShown = false, up = false;
  const bool reachedTitle = h->RunUntil(
      [&] {
        if (h->world().activeSceneName() == core::kTitleScene) return true;
        if (h->world().activeSceneName() != core::kGameScene) return false;
        // The table's enemies: the walker cannot be hurt, and each enemy it meets is beaten (its HP
        // set to 0, the rest is the game's own knock-down and death). Level-up popups are closed.
        if (fight::PlayManager* p = fight::PlayManager::Instance(); p && p->m_sMyUser) p->m_sMyUser->m_iLifeTime = 1;
        if (fight::EnemyManager* em = fight::EnemyManager::Instance())
          for (const auto& eh : em->EnemyList)
            if (fight::Enemy* e = eh.get(); e && e->m_cLife == 1 && e->m_iHP > 0) e->m_iHP = 0;
        for (int i = 0; i < 4; ++i)
          if (Shown("LvPopup" + std::to_string(i))) test::ClickButton(*h, "LvPopup" + std::to_string(i) + "Ok");
        // A prop in the way: step along the band past it.
        if (fight::PlayManager* p = fight::PlayManager::Instance(); p && p->m_sMyUser) {
          const float x = p->m_sMyUser->gameObject()->localPosition.x;
          stuck = x == lastX ? stuck + 1 : 0;
          lastX = x;
          if (stuck == 20 && sidestep == 0) {
            sidestep = 40;
            up = !up;
            h->Release(eng::KeyCode::RightArrow);
            h->Press(up ? eng::KeyCode::UpArrow : eng::KeyCode::DownArrow);
          }
          if (sidestep > 0 && --sidestep == 0) {
            h->Release(eng::KeyCode::UpArrow);
            h->Release(eng::KeyCode::DownArrow);
            h->Press(eng::KeyCode::RightArrow);
          }
        }
        if (fight::BackGround* b = fight::BackGround::Instance()) {
          EXPECT_GE(b->m_iStage, lastStage) << "stages only go forward";
          lastStage = std::max(lastStage, b->m_iStage);
          int left = 0;
          for (int f : b->m_iStageStop) left += f;
          stopsLeft[static_cast<size_t>(std::clamp(b->m_iStage, 0, 6))] = left;
        }
        if (eng::GameObject* t = h->Find("StageText"))
          if (auto* txt = t->GetScript<eng::Text>(); txt && txt->text == "STAGE ALL CLEAR") allClearShown = true;
        return false;
      },
      60 * 60 * 6);
  h->Release(eng::KeyCode::RightArrow);
  ASSERT_TRUE(reachedTitle) << "soft lock in stage " << lastStage << " at x " << lastX << " frame " << h->world().time().frameCount
                            << " play " << (fight::GameManager::Instance() && fight::GameManager::Instance()->m_bPlayGame)
                            << " stop " << fight::BackGround::Instance()->m_bScrollStop;
  EXPECT_EQ(lastStage, 6) << "the table's last stage";
  for (size_t k = 0; k < stopsLeft.size(); ++k) EXPECT_EQ(stopsLeft[k], 0) << "every stop of stage " << k << " fired";
  EXPECT_TRUE(allClearShown);
  EXPECT_EQ(g->GetUnlockFlag(2), 1);
  // Saved: a fresh read of the stored progress has it too.
  eng::Prefs::Shared().Flush();
  auto reread = std::make_shared<eng::Prefs>(data.path() / "prefs.json");
  eng::Prefs::SetShared(reread);
  g->m_iUnlockFlag[2] = 0;
  g->LoadOption();
  EXPECT_EQ(g->GetUnlockFlag(2), 1);
}

TEST_F(FightRunTest, AReplayedFileAndItsReport) {
  const auto replay = data.path() / "walk.txt";
  ASSERT_TRUE(eng::WriteFileAtomic(replay, "# walk right, then punch\n1 down Right\n150 up Right\n160 down Z\n161 up Z\n"));
  frontend::ReproOptions o;
  o.fighter = 1;
  o.seed = 7;
  o.hasSeed = true;
  o.replay = replay.string();
  std::string error;
  ASSERT_TRUE(frontend::PrepareRun(h->world(), o, "Game", error)) << error;
  EXPECT_EQ(core::GameMain::Instance()->m_iGameMode, core::GameMain::ARCADE_MODE);
  EXPECT_EQ(core::Global::Instance()->m_iContinueCountMax, 10);
  ASSERT_TRUE(h->world().LoadScene("Game"));
  h->Step(200);

  const auto out = data.path() / "report.json";
  ASSERT_TRUE(frontend::WriteRunReport(h->world(), out.string(), error)) << error;
  const nlohmann::json j = nlohmann::json::parse(*eng::ReadFile(out));
  EXPECT_EQ(j["scene"], "Game");
  EXPECT_EQ(j["frame"], 200);
  EXPECT_EQ(j["fighter"]["type"], 1);
  // Walked right from -137 while play was live and the key held, then stood.
  EXPECT_GT(j["fighter"]["x"].get<float>(), -137);
  EXPECT_FLOAT_EQ(j["fighter"]["y"].get<float>(), -105);
  EXPECT_EQ(j["fighter"]["facing"], 1);
  EXPECT_FLOAT_EQ(j["fighter"]["hp"].get<float>(), j["fighter"]["hp_max"].get<float>());
  for (const char* key : {"ki", "move"}) EXPECT_TRUE(j["fighter"].contains(key)) << key;
  EXPECT_GT(j["enemies_alive"].get<int>(), 0) << "stage 0 sends its first enemies at once";
  ASSERT_FALSE(j["enemies"].empty());
  for (const char* key : {"kind", "x", "y", "hp", "action"}) EXPECT_TRUE(j["enemies"][0].contains(key)) << key;
  EXPECT_EQ(j["stage"], 0);
  EXPECT_EQ(j["wave"], 0) << "the arcade has no waves";
  EXPECT_EQ(j["paused"], false);
  for (const char* key : {"coins", "exp", "level"}) EXPECT_TRUE(j[key].is_number()) << key;
}

TEST_F(FightRunTest, TheSurvivalReportHasTheWaveAndThePause) {
  ASSERT_TRUE(h->world().LoadScene(core::kSurvivalScene));
  ASSERT_TRUE(h->RunUntil([&] { return fight::GameManager::Instance() && fight::GameManager::Instance()->m_iWave == 1; },
                          600));
  ASSERT_TRUE(test::ClickButton(*h, "PauseButton"));
  nlohmann::json j = nlohmann::json::parse(frontend::BuildRunReport(h->world()));
  EXPECT_EQ(j["wave"], 1);
  EXPECT_EQ(j["paused"], true);
  ASSERT_TRUE(test::ClickButton(*h, "PlayButton"));
  j = nlohmann::json::parse(frontend::BuildRunReport(h->world()));
  EXPECT_EQ(j["paused"], false);
}

TEST(Replay, MalformedLinesAreRefusedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {"1 down Right\n\n# note\r\n5 up Right", ""},
      {"1 down Right\n2 sideways Right\n", "f.txt:2: expected down or up"},
      {"x down Z\n", "f.txt:1: the frame must be"},
      {"-3 down Z\n", "f.txt:1: the frame must be"},
      {"1 down Space\n", "f.txt:1: unknown key 'Space'"},
      {"1 down\n", "f.txt:1: expected '<frame> down|up <key>'"},
      {"1 down Z extra\n", "f.txt:1: expected"},
  };
  for (const Case& c : cases) {
    std::vector<frontend::ReplayEvent> ev;
    std::string error;
    const bool ok = frontend::ParseReplay(c.text, "f.txt", ev, error);
    EXPECT_EQ(ok, std::string(c.error).empty()) << c.text;
    if (!ok) {
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
  }
  std::vector<frontend::ReplayEvent> ev;
  std::string error;
  EXPECT_FALSE(frontend::LoadReplay("/nonexistent/replay.txt", ev, error));
  EXPECT_FALSE(frontend::LoadReplay("/dev/null", ev, error)) << "a device is not a replay file";
}

TEST(Replay, EventsLandInTheFrameTheyName) {
  test::Harness h;
  std::vector<frontend::ReplayEvent> ev;
  std::string error;
  ASSERT_TRUE(frontend::ParseReplay("3 down X\n1 down Left\n4 up X\n", "t", ev, error));
  frontend::InstallReplay(h.world(), ev);
  std::vector<int> downX, heldLeft;
  for (int f = 1; f <= 5; ++f) {
    h.Step(1);
    ASSERT_EQ(h.time().frameCount, f);
    if (h.world().input().GetKeyDown(eng::KeyCode::X)) downX.push_back(f);
    if (h.world().input().GetKey(eng::KeyCode::LeftArrow)) heldLeft.push_back(f);
  }
  EXPECT_EQ(downX, std::vector<int>{3});
  EXPECT_EQ(heldLeft, (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
