// The fight as a player reaches it: from the title's Arcade button through the loading screen
// to a fighter walking right through stage 0, with a frame limit at every wait so a soft lock
// fails. Also the repro seams: a replayed key file and the end-of-run report.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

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
#include "fight/object/object_item.h"
#include "fight/object/object_item_manager.h"
#include "fight/play/play_manager.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"
#include "frontend/repro/autoplay.h"
#include "frontend/repro/replay.h"
#include "frontend/repro/report.h"
#include "frontend/repro/repro_options.h"
#include "frontend/scenes.h"
#include "fight_run_fixture.h"
#include "harness/harness.h"
#include "harness/scratch_data_dir.h"
#include "harness/ui_harness.h"
#include "tool/table_file.h"

namespace {

class FightRunTest : public test::FightRunFixture {
 protected:
  bool Live() {
    fight::GameManager* gm = fight::GameManager::Instance();
    return h->world().activeSceneName() == core::kGameScene && gm && gm->m_bPlayGame &&
           fight::PlayManager::Instance() && fight::PlayManager::Instance()->m_sMyUser;
  }
};

// From the title's Arcade button through every stage of the loaded table by the scripted
// fighter, to the title again. Strong enough to win: fighter 0 gets 500 HP points (5,000 HP
// more) and 300 power points, so the run tests the stages, not the player's skill.
struct WholeRun {
  bool reachedTitle = false, allClearShown = false;
  int lastStage = 0, kills = 0, frames = 0, popups = 0;
  std::array<int, 7> stopsLeft{};
  std::string where;
};

class WholeTableRun : public FightRunTest {
 protected:
  WholeRun Play() {
    WholeRun r;
    r.stopsLeft.fill(-1);
    EXPECT_TRUE(h->world().LoadScene(core::kTitleScene));
    if (!h->RunUntil([&] { return Shown("AnyKeyText"); }, 600)) return r;
    core::Global* g = core::Global::Instance();
    g->m_iStatHP[0] = g->Mask(500);
    g->m_iStatPower[0] = g->Mask(300);
    h->Tap(eng::KeyCode::Return);
    h->Step(2);
    EXPECT_TRUE(test::ClickButton(*h, "ArcadeButton"));
    h->StepSeconds(1.4f);  // the slide to the character select
    EXPECT_TRUE(test::ClickButton(*h, "SelectCharacter_0"));
    h->StepSeconds(2.5f);  // the choice, then the slide to the area select
    EXPECT_TRUE(test::ClickButton(*h, "StartButton"));
    if (!h->RunUntil([&] { return Live(); }, 1200)) {
      r.where = "the fight never became live";
      return r;
    }
    frontend::Autoplay player(h->world());
    r.reachedTitle = h->RunUntil(
        [&] {
          if (h->world().activeSceneName() == core::kTitleScene) return true;
          if (h->world().activeSceneName() != core::kGameScene) return false;
          player.Step();
          // Level-up popups are closed as a player would.
          for (int i = 0; i < 4; ++i)
            if (Shown("LvPopup" + std::to_string(i))) {
              ++r.popups;
              test::ClickButton(*h, "LvPopup" + std::to_string(i) + "Ok");
            }
          if (fight::BackGround* b = fight::BackGround::Instance()) {
            EXPECT_GE(b->m_iStage, r.lastStage) << "stages only go forward";
            r.lastStage = std::max(r.lastStage, b->m_iStage);
            int left = 0;
            for (int f : b->m_iStageStop) left += f;
            r.stopsLeft[static_cast<size_t>(std::clamp(b->m_iStage, 0, 6))] = left;
          }
          if (fight::EnemyManager* em = fight::EnemyManager::Instance()) r.kills = std::max(r.kills, em->m_iKillCount);
          if (eng::GameObject* t = h->Find("StageText"))
            if (auto* txt = t->GetScript<eng::Text>(); txt && txt->text == "STAGE ALL CLEAR") r.allClearShown = true;
          return false;
        },
        60 * 60 * 30);
    player.ReleaseAll();
    r.frames = h->world().time().frameCount;
    RecordProperty("frames", r.frames);
    RecordProperty("kills", r.kills);
    if (!r.reachedTitle) {
      std::ostringstream w;
      w << "soft lock in stage " << r.lastStage << " at frame " << h->world().time().frameCount << ", time scale "
        << h->world().time().timeScale << ", level-up popups closed " << r.popups;
      if (fight::PlayManager* pm = fight::PlayManager::Instance(); pm && pm->m_sMyUser)
        w << ", fighter at x " << pm->m_sMyUser->gameObject()->localPosition.x << " move " << pm->m_sMyUser->m_iMove
          << " HP " << pm->m_sMyUser->m_fHP;
      if (fight::PlayManager* pm = fight::PlayManager::Instance(); pm && pm->m_sMyUser)
        w << " lane " << pm->m_sMyUser->m_iBADAKY << " blocked " << pm->m_sMyUser->m_bObjectLt << pm->m_sMyUser->m_bObjectRt
          << pm->m_sMyUser->m_bObjectUp << pm->m_sMyUser->m_bObjectDn << " damage type " << pm->m_sMyUser->m_cDamageType
          << " count " << pm->m_sMyUser->m_iDamageCount << ", enemy projectiles " << pm->EnemyJangList.size();
      if (fight::GameManager* gm = fight::GameManager::Instance()) w << ", play " << gm->m_bPlayGame;
      if (fight::BackGround* b = fight::BackGround::Instance())
        w << ", stop " << b->m_bScrollStop << ", camera " << b->GetCameraX() << " limits " << b->m_fLimitX1 << ".." << b->m_fLimitX2;
      if (fight::ObjectItemManager* om = fight::ObjectItemManager::Instance())
        for (const auto& o : om->m_sObjectList)
          if (o) w << "\n  prop " << o->m_iType << " at " << o->m_iX << "," << o->m_iBADAKY << " life " << o->m_iLife;
      if (fight::EnemyManager* em = fight::EnemyManager::Instance())
        for (const auto& e : em->EnemyList)
          if (e)
            w << "\n  enemy kind " << e->m_iType << " at " << e->m_iX << "," << e->m_iBADAKY << " life " << e->m_cLife
              << " wait " << e->m_iWaitType << " move " << e->m_iMove << " action " << e->m_iAction
              << " active " << e->gameObject()->activeInHierarchy() << " blink " << e->m_iBlinkCount << " seq " << e->m_pAni->m_iSeq
              << " HP " << e->m_iHP << " pattern " << e->m_bPattern << "/" << e->m_iPattern;
      r.where = w.str();
    }
    return r;
  }
  void ExpectUnlockedAndSaved() {
    core::Global* g = core::Global::Instance();
    EXPECT_EQ(g->GetUnlockFlag(2), 1);
    // Saved: a fresh read of the stored progress has it too, once the writer is done.
    eng::Prefs::Shared().Flush();
    auto reread = std::make_shared<eng::Prefs>(data.path() / "prefs.json");
    eng::Prefs::SetShared(reread);
    g->m_iUnlockFlag[2] = 0;
    g->LoadOption();
    EXPECT_EQ(g->GetUnlockFlag(2), 1);
  }
};

// Every stop, every stage end (0, 1 and 2), the bosses and their reinforcements, "STAGE ALL
// CLEAR", fighter 2 unlocked and saved, and the title again. The frame limit makes a soft lock
// fail.
TEST_F(WholeTableRun, TheShippedTableFromTheArcadeButtonToTheTitle) {
  ASSERT_EQ(core::Global::Instance()->GetUnlockFlag(2), 0);
  const WholeRun r = Play();
  ASSERT_TRUE(r.reachedTitle) << r.where;
  EXPECT_EQ(r.lastStage, 6) << "the table's last stage";
  for (size_t k = 0; k < r.stopsLeft.size(); ++k) EXPECT_EQ(r.stopsLeft[k], 0) << "every stop of stage " << k << " fired";
  EXPECT_TRUE(r.allClearShown);
  EXPECT_GT(r.kills, 0) << "the stages had enemies to beat";
  ExpectUnlockedAndSaved();
}

// The same run over the shipped stages rewritten by the setting tool's writer with every odd
// value the tool lets through: wait types no enemy ever wakes from, hidden wait types that
// walk, a wait-3 place the fighter can never pass, a stage without screens, an enemy beyond the
// fighter's reach, an unknown stage end and unknown prop types. Each is read as a value that
// cannot hold the stage, with its log line, and the run still ends at the title.
TEST_F(WholeTableRun, AToolWrittenTableWithEveryOddValueStillEnds) {
  namespace fs = std::filesystem;
  const fs::path shipped = eng::Resources::Root(), root = data.path() / "res";
  fs::copy(shipped, root, fs::copy_options::recursive);
  core::Global* g = core::Global::Instance();
  g->LoadStageInfo("Area0_0");
  g->LoadObjectInfo("Object0");
  std::vector<core::StageInfo> stages = g->m_pStageList;
  std::vector<core::ObjectInfo> objects = g->m_pObjectList;
  ASSERT_EQ(stages.size(), 7u);
  auto add = [](core::StageInfo& s, int kind, int x, int y, int move, int wait) {
    const auto k = static_cast<size_t>(s.m_iMaxEnemy++);
    s.m_iEnemyType[k] = kind;
    s.m_iEnemyHP[k] = 20;
    s.m_iEnemyPower[k] = 0;
    s.m_iEnemyX[k] = x;
    s.m_iEnemyY[k] = y;
    s.m_iEnemyMvType[k] = move;
    s.m_iEnemyWaitType[k] = wait;
  };
  // Wait types that never activate.
  for (int wait : {31, 39, 42, -1}) add(stages[0], 0, 300 + 40 * wait % 200, -100, 0, wait);
  // Hidden wait types that would walk.
  add(stages[1], 1, 500, -90, 1, 2);
  add(stages[1], 1, 600, -120, 1, 12);
  // A wait-3 place beyond the camera's right limit, and an enemy beyond the fighter's reach.
  const int limit2 = stages[2].m_iLast * 400 - 400;
  add(stages[2], 2, limit2 + 300, -100, 0, 3);
  add(stages[4], 3, 9000, -100, 0, 0);
  // No screens, and an end value the runner does not know.
  stages[3].m_iLast = 0;
  stages[1].m_iEnd = 7;
  // Prop types beyond the seven.
  ASSERT_FALSE(objects.empty());
  for (int type : {9, -3}) {
    core::ObjectInfo& o = objects[0];
    const auto k = static_cast<size_t>(o.m_iMaxObject++);
    o.m_iObjectType[k] = type;
    o.m_iObjectX[k] = 200 + 200 * static_cast<int>(k);
    o.m_iObjectY[k] = -100;
  }
  std::string stageText = tool::JoinLine(tool::StageHeader()), objectText = tool::JoinLine(tool::ObjectHeader());
  for (const auto& st : stages) stageText += tool::JoinLine(tool::StageRow(st));
  for (const auto& o : objects) objectText += tool::JoinLine(tool::ObjectRow(o));
  std::string error;
  ASSERT_TRUE(tool::ReplaceFile(root / "Info" / "Area0_0.csv", stageText, &error)) << error;
  ASSERT_TRUE(tool::ReplaceFile(root / "Info" / "Object0.csv", objectText, &error)) << error;
  eng::Resources::SetRoot(root);
  struct RestoreRoot {
    fs::path p;
    ~RestoreRoot() { eng::Resources::SetRoot(p); }
  } restore{shipped};

  const WholeRun r = Play();
  ASSERT_TRUE(r.reachedTitle) << r.where;
  EXPECT_EQ(r.lastStage, 6);
  EXPECT_TRUE(r.allClearShown);
  EXPECT_GT(r.kills, 0);
  for (const char* line : {"wait type 31 never comes out", "wait type 39 never comes out", "wait type 42 never comes out",
                           "wait type -1 never comes out", "hidden wait type 2 with move 1", "hidden wait type 12 with move 1",
                           "is never passed", "played as one", "out of the fighter's reach", "no prop type 9",
                           "no prop type -3"})
    EXPECT_TRUE(h->Logged(line)) << line;
  ExpectUnlockedAndSaved();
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

// In the live fight scene: a stage fight with its boss. The table row's reinforcement groups
// come as the boss's HP falls past a half and a third, each once and in order, even when one
// blow takes it past both; a beaten boss calls no one.
class BossAndGameOverTest : public FightRunTest {
 protected:
  void SetUp() override {
    FightRunTest::SetUp();
    frontend::ReproOptions o;
    o.fighter = 0;
    o.seed = 3;
    o.hasSeed = true;
    ASSERT_NO_FATAL_FAILURE(StartFight(o));
    em = fight::EnemyManager::Instance();
    bg = fight::BackGround::Instance();
    ASSERT_TRUE(em && bg);
  }
  // Stage 0's row replaced by a boss stage: two enemies of wait 40 and one of wait 41.
  void BossRow() {
    core::Global* g = core::Global::Instance();
    core::StageInfo row;
    row.m_iStage = 0;
    row.m_iLast = 2;
    row.m_iEnd = 2;
    const std::array<std::array<int, 3>, 3> slots{{{1, 40, 300}, {2, 40, 320}, {3, 41, 340}}};
    for (size_t k = 0; k < slots.size(); ++k) {
      row.m_iEnemyType[k] = slots[k][0];
      row.m_iEnemyWaitType[k] = slots[k][1];
      row.m_iEnemyX[k] = slots[k][2];
      row.m_iEnemyY[k] = -100;
      row.m_iEnemyHP[k] = 30;
    }
    row.m_iMaxEnemy = 3;
    g->m_pStageList = {row};
    em->Release();
    bg->m_iBossHPFlag = 0;
  }
  fight::Enemy* Boss() {
    fight::Enemy* b = em->AddEnemy(fight::Enemy::_BOSS_01, 100, -105, 300, 0, 0, 2, 0);
    EXPECT_TRUE(b && b->m_bBoss);
    return b;
  }
  std::vector<int> Kinds() const {
    std::vector<int> k;
    for (const auto& e : em->EnemyList)
      if (e && !e->m_bBoss) k.push_back(e->m_iType);
    return k;
  }
  fight::EnemyManager* em = nullptr;
  fight::BackGround* bg = nullptr;
};

TEST_F(BossAndGameOverTest, ReinforcementsComeAtHalfAndAThirdOfTheBossesHP) {
  struct Case {
    std::vector<int> percent;  // the boss's HP in percent of its full HP, one frame each
    std::vector<int> kinds;
    int flag;
  };
  const Case cases[] = {
      {{100, 51, 49, 40}, {1, 2}, 1},      // below half: the wait-40 group, placed 200 to the left
      {{100, 49, 34, 33, 20}, {1, 2, 3}, 0},  // then below a third: the wait-41 group
      {{100, 20}, {1, 2, 3}, 0},           // past both at once: both, in order
      {{100, 51}, {}, 2},                  // not yet half
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent.back());
    BossRow();
    fight::Enemy* b = Boss();
    ASSERT_EQ(bg->m_iBossHPFlag, 2) << "a boss arms its reinforcements";
    for (int pct : c.percent) {
      b->m_iHP = b->m_iHPMAX * pct / 100;
      bg->ProcBossHP();
    }
    EXPECT_EQ(Kinds(), c.kinds);
    EXPECT_EQ(bg->m_iBossHPFlag, c.flag);
    for (const auto& e : em->EnemyList)
      if (e && !e->m_bBoss) {
        EXPECT_EQ(e->m_iWaitType, 0) << "reinforcements join at once";
        EXPECT_FALSE(e->m_bBoss);
        EXPECT_EQ(static_cast<int>(e->m_iX), 100 + 20 * (e->m_iType - 1)) << "placed 200 left of their slot";
      }
  }
  // A beaten boss calls no one.
  BossRow();
  fight::Enemy* b = Boss();
  b->m_iHP = 0;
  bg->ProcBossHP();
  EXPECT_TRUE(Kinds().empty());
  EXPECT_EQ(bg->m_iBossHPFlag, 0);
}

// The game over starts while armed and disarms itself, and the declined continue starts it
// regardless; either way "GAME OVER" shows and the title follows 5 s on.
TEST_F(BossAndGameOverTest, TheGameOverStartsOnceWhileArmedAndAlwaysWhenTheContinueIsDeclined) {
  // Frames from the start to the title, with the banner seen on the way.
  auto run = [&](bool& banner) {
    banner = false;
    for (int f = 1; f <= 600; ++f) {
      h->Step(1);
      if (eng::GameObject* t = h->Find("StageText"))
        if (auto* txt = t->GetScript<eng::Text>(); txt && txt->text == "GAME OVER" && t->activeInHierarchy())
          banner = true;
      if (h->world().activeSceneName() == core::kTitleScene) return f;
    }
    return -1;
  };
  bool banner = false;
  ASSERT_TRUE(bg->m_bGameOver) << "armed by the stage set-up";
  bg->InitGameOver();
  EXPECT_FALSE(bg->m_bGameOver);
  const int frames = run(banner);
  EXPECT_TRUE(banner);
  EXPECT_GE(frames, 300) << "5 s, then the way to the title";

  // Not armed, the declined continue still ends the fight.
  ASSERT_TRUE(h->world().LoadScene("Game"));
  ASSERT_TRUE(h->RunUntil([&] { return Live(); }, 1200));
  bg = fight::BackGround::Instance();
  bg->m_bGameOver = false;
  bg->InitGameOver();
  h->Step(60);
  EXPECT_EQ(h->world().activeSceneName(), core::kGameScene) << "disarmed: nothing starts";
  bg->InitKangjeGameOver();
  EXPECT_NEAR(run(banner), frames, 2);
  EXPECT_TRUE(banner);
}

TEST_F(FightRunTest, AutoplayIsTakenWithoutAValueAndPlaysTheFight) {
  const char* argv[] = {"brawler", "--autoplay", "--seed", "4"};
  frontend::ReproOptions o;
  std::string error;
  int i = 1;
  ASSERT_EQ(frontend::ParseReproOption(4, const_cast<char**>(argv), i, o, error), 1);
  EXPECT_EQ(i, 1) << "no value taken";
  EXPECT_TRUE(o.autoplay);
  ASSERT_NO_FATAL_FAILURE(StartFight(o));
  const float x0 = fight::PlayManager::Instance()->m_sMyUser->gameObject()->localPosition.x;
  h->Step(300);
  EXPECT_GT(fight::PlayManager::Instance()->m_sMyUser->gameObject()->localPosition.x, x0) << "it walked on";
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
