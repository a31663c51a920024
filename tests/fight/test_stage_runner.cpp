// The stage runner over tables of the test's own: screen rounding, stops firing once per
// set-up from the runner's own copy, the first-screen stop of every stage, stage ends 0/1/2,
// and the slot values a setting-tool table may hold that could hold a stage for ever.
// Also the props' break, drop and pickup.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_main.h"
#include "core/global.h"
#include "core/table_test_util.h"
#include "engine/file_io.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/jang/enemy_jang.h"
#include "fight/object/object_item.h"
#include "fight/object/object_item_manager.h"
#include "fight/play/play_manager.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"
#include "harness/harness.h"
#include "harness/scratch_data_dir.h"

namespace {

core::StageInfo Row(int stage, int last, int end, std::array<int, 8> stops = {}) {
  core::StageInfo s;
  s.m_iStage = stage;
  s.m_iLast = last;
  s.m_iEnd = end;
  s.m_iStageStop = stops;
  return s;
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = eng::Resources::Root();
    root_ = data_.path() / "res";
    std::filesystem::create_directories(root_ / "Info");
    eng::Resources::SetRoot(root_);
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
    h = std::make_unique<test::Harness>();
    core::GameMain::Instance()->m_iGameMode = core::GameMain::ARCADE_MODE;
    core::Global::Instance()->m_bSurvivalMode = false;
    eng::World& w = h->world();
    eng::World::BuildScope scope(w);
    cam = w.CreateObject("Camera");
    bg = w.CreateObject("BackGround")->AddScript<fight::BackGround>();
    bg->m_pCamera = cam;
    em = w.CreateObject("EnemyManager")->AddScript<fight::EnemyManager>();
    om = w.CreateObject("ObjectItemManager")->AddScript<fight::ObjectItemManager>();
    target = w.CreateObject("Target");
  }
  void TearDown() override {
    h.reset();
    eng::Prefs::SetShared(nullptr);
    eng::Resources::SetRoot(previousRoot_);
  }
  void Load(const std::vector<core::StageInfo>& rows) {
    std::string t = tabletest::StageHeader();
    for (const auto& r : rows) t += tabletest::StageRow(r);
    ASSERT_TRUE(eng::WriteFileAtomic(root_ / "Info" / "Area0_0.csv", t));
    ASSERT_TRUE(eng::WriteFileAtomic(root_ / "Info" / "Object0.csv", tabletest::ObjectHeader()));
    h->Step(1);
    bg->InitArcadeStart();
    bg->InitTarget(target);
  }
  // Puts the camera (and what it follows) at x and runs one frame of the runner.
  void At(float x) {
    target->localPosition = {x, -75, -10};
    cam->localPosition = {x, 0, -10};
    h->Step(1);
    bg->ProcBackGround();
  }

  test::ScratchDataDir data_;
  std::filesystem::path root_, previousRoot_;
  std::unique_ptr<test::Harness> h;
  eng::GameObject* cam = nullptr;
  eng::GameObject* target = nullptr;
  fight::BackGround* bg = nullptr;
  fight::EnemyManager* em = nullptr;
  fight::ObjectItemManager* om = nullptr;
};

TEST_F(RunnerTest, ScreenIndexRoundsHalfToEven) {
  Load({Row(0, 8, 2)});
  bg->m_fLimitX2 = 5000;
  const std::pair<float, int> cases[] = {{0, 0}, {199, 0}, {200, 0}, {201, 1}, {600, 2}, {601, 2}, {1000, 2}, {1001, 3}};
  for (auto [x, screen] : cases) {
    bg->m_fLimitX1 = 0;
    At(x);
    EXPECT_EQ(bg->m_iStageCount, screen) << x;
  }
}

TEST_F(RunnerTest, StopsFireOncePerSetUpFromTheRunnersCopyAndEveryStageChecksItsFirstScreen) {
  Load({Row(0, 3, 0, {0, 1, 0}), Row(1, 3, 2, {1, 0, 0})});
  At(0);
  EXPECT_FALSE(bg->m_bScrollStop);
  At(400);
  // No enemy holds it: it fires and lifts in the same frame, and the flag is spent.
  EXPECT_EQ(bg->m_iStageStop[1], 0);
  EXPECT_EQ(core::Global::Instance()->GetStageInfo(0)->m_iStageStop[1], 1) << "the shared table stays as loaded";
  // Replaying the stage fires it again.
  bg->InitStage();
  EXPECT_EQ(bg->m_iStageStop[1], 1);
  // Stage 1 begins on screen 0 like stage 0 ended: its first-screen stop still fires.
  bg->m_iSaveStageCount = 0;
  bg->SetStage(1);
  At(0);
  EXPECT_EQ(bg->m_iStageStop[0], 0);
  // A camera left of screen 0 reads no stop.
  bg->m_fLimitX1 = -1000;
  At(-400);
  EXPECT_EQ(bg->m_iStageCount, -1);
}

TEST_F(RunnerTest, StageEndsByItsEndValue) {
  struct Case {
    int end;
    int stageAfter;  // after the waits
    bool toTitle;
  };
  for (Case c : {Case{0, 1, false}, Case{1, 1, false}, Case{7, 1, false}, Case{2, 0, true}}) {
    Load({Row(0, 1, c.end), Row(1, 2, 0)});
    At(0);
    EXPECT_FALSE(bg->m_bStageClearCheck) << c.end;
    for (int i = 0; i < 400 && bg->m_iStage == 0; ++i) At(0);
    EXPECT_EQ(bg->m_iStage, c.stageAfter) << c.end;
    if (c.toTitle) {
      EXPECT_EQ(core::Global::Instance()->GetUnlockFlag(2), 1);
      EXPECT_TRUE(bg->m_bAllClearDone);
    }
  }
}

TEST_F(RunnerTest, SlotValuesThatCouldHoldAStageAreReadAsValuesThatCannot) {
  Load({Row(0, 3, 2)});
  struct Case {
    int wait, move, x;
    int wantWait, wantMove, wantX;
    const char* log;
  };
  const Case cases[] = {
      {0, 0, 100, 0, 0, 100, nullptr},
      {31, 0, 100, 0, 0, 100, "never comes out"},
      {39, 0, 100, 0, 0, 100, "never comes out"},
      {42, 0, 100, 0, 0, 100, "never comes out"},
      {-1, 0, 100, 0, 0, 100, "never comes out"},
      {12, 1, 100, 12, 0, 100, "read as move 0"},
      {2, 1, 100, 2, 0, 100, "read as move 0"},
      {3, 0, 800, 1, 0, 800, "is never passed"},
      {3, 0, 100, 3, 0, 100, nullptr},
      {0, 0, 5000, 0, 0, 950, "out of the fighter's reach"},
      {5, 0, 5000, 5, 0, 5000, nullptr},  // placed at the view's edge anyway
      {40, 0, 5000, 40, 0, 5000, nullptr},
  };
  core::StageInfo info = Row(0, 3, 2);
  info.m_iMaxEnemy = 1;
  for (const Case& c : cases) {
    info.m_iEnemyWaitType[0] = c.wait;
    info.m_iEnemyMvType[0] = c.move;
    info.m_iEnemyX[0] = c.x;
    const auto s = bg->ReadSlot(info, 0);
    EXPECT_EQ(s.wait, c.wantWait) << c.wait;
    EXPECT_EQ(s.move, c.wantMove) << c.wait;
    EXPECT_EQ(s.x, c.wantX) << c.wait;
    if (c.log) {
      EXPECT_TRUE(h->Logged(c.log)) << c.log;
    }
  }
}

TEST_F(RunnerTest, NoScreensIsPlayedAsOneAndStillEnds) {
  Load({Row(0, 0, 2)});
  EXPECT_EQ(bg->m_iStageLast, 1);
  EXPECT_TRUE(h->Logged("played as one"));
  At(0);
  EXPECT_FALSE(bg->m_bStageClearCheck);
}

TEST_F(RunnerTest, SurvivalReadsNoReinforcements) {
  Load({Row(0, 3, 2)});
  bg->InitSurvivalStart();
  bg->m_iBossHPFlag = 2;
  core::GameMain::Instance()->m_iGameMode = 2;
  bg->ProcSurvival();
  EXPECT_EQ(bg->m_iBossHPFlag, 2) << "untouched: survival never reads the table";
}

// ---------------------------------------------------------------- props and pickups

TEST_F(RunnerTest, PropBreaksByBlowWithinDepthAndItsDropIsPickedUpOnce) {
  Load({Row(0, 3, 2)});
  fight::ObjectItem* p = om->AddObject(9, 100, -200);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_iType, 6) << "type outside 0..6 placed as the nearest";
  EXPECT_TRUE(h->Logged("no prop type 9"));
  EXPECT_EQ(p->m_iY, -138);
  // Without the atlas the pictures have no size: the prop is the line at its foot point.
  eng::GameObject* fo = h->world().CreateObject("Fighter");
  auto* u = fo->AddScript<fight::User>();
  u->m_iBADAKY = -138 + 25;  // 25 off: too far for a blow
  EXPECT_FALSE(om->CheckObject(90, -100, 130, -150, u));
  u->m_iBADAKY = -138 + 15;
  eng::Random::Shared().QueueInt(3);
  EXPECT_TRUE(om->CheckObject(90, -100, 130, -150, u));
  EXPECT_EQ(p->m_iLife, 2);
  EXPECT_FALSE(om->CheckObject(90, -100, 130, -150, u)) << "a broken prop takes no blow";
  for (const auto& c : p->m_pCheck) EXPECT_FALSE(c->activeSelf());
  ASSERT_TRUE(p->ItemShown());
  u->m_iBADAKY = -138 + 5;
  const int dia = core::Global::Instance()->GetDia();
  const bool picked = om->CheckObjectJoopki(80, -150, 120, -110, u);
  EXPECT_EQ(picked, true);
  EXPECT_FALSE(om->CheckObjectJoopki(80, -150, 120, -110, u)) << "one pickup";
  if (p->m_iItemType == 3) {
    EXPECT_EQ(core::Global::Instance()->GetDia(), dia + 1);
  }
  om->Release();
  EXPECT_EQ(om->m_iNextIndex, 0);
}

}  // namespace
