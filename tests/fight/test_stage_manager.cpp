// Stage scenery: the pieces a stage row names, the far background and the parallax reset it
// brings, rows without a background or without a row at all, and the shipped scenery atlas
// holding every picture the shipped stage table names.
#include <gtest/gtest.h>

#include <memory>

#include "core/global.h"
#include "core/table_test_util.h"
#include "engine/file_io.h"
#include "engine/prefs.h"
#include "engine/render/sprite_atlas.h"
#include "engine/resources.h"
#include "fight/camera/parallaxing.h"
#include "fight/stage/back_ground.h"
#include "fight/stage/stage_manager.h"
#include "harness/harness.h"

namespace {

// The names fill the picture slots from 0 upward and the slots after the last name stay empty. An
// empty string inside the list leaves a gap, so {"city_4", "", "city_6"} fills slots 0 and 2 only.
// The list must not be longer than m_szStageBg, because nothing checks the index here.
core::StageInfo Row(int stage, int last, std::string back, std::vector<std::string> bgs) {
  core::StageInfo s;
  s.m_iStage = stage;
  s.m_iLast = last;
  s.m_szBackBg = std::move(back);
  for (size_t i = 0; i < bgs.size(); ++i) s.m_szStageBg[i] = bgs[i];
  return s;
}

// A stage table of the test's own and a scene with eight scenery pieces, two far pieces and a
// parallax manager with one layer pushed off x 0.
class StageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root is process-wide, so the old one is kept before SetRoot replaces it and TearDown
    // puts it back. SceneryAtlas below sets no root of its own and depends on that.
    previousRoot_ = eng::Resources::Root();
    root_ = data_.path() / "res";
    std::filesystem::create_directories(root_ / "Info");
    eng::Resources::SetRoot(root_);
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
    std::string table = tabletest::StageHeader();
    // Stage 0 fills slots 0 to 3 and names a far picture. Stage 1 has a gap at slot 1, nothing at
    // slot 3 and no far picture, so switching from 0 to 1 must hide pieces as well as show them.
    table += tabletest::StageRow(Row(0, 4, "far_city", {"city_0", "city_1", "city_2", "city_3"}));
    table += tabletest::StageRow(Row(1, 2, "", {"city_4", "", "city_6"}));
    ASSERT_TRUE(eng::WriteFileAtomic(root_ / "Info" / "Test.csv", table));
    core::Global::Instance()->LoadStageInfo("Test");
    ASSERT_NE(core::Global::Instance()->GetStageInfo(1), nullptr);

    eng::World::BuildScope scope(h.world());
    eng::GameObject* o = h.world().CreateObject("StageManager");
    sm = o->AddScript<fight::StageManager>();
    for (auto& bg : sm->m_pBg) bg = h.world().CreateObject("bg", o)->AddScript<eng::SpriteRenderer>();
    for (int i = 0; i < 2; ++i) sm->m_pBackBg.emplace_back(h.world().CreateObject("far", o)->AddScript<eng::SpriteRenderer>());
    eng::GameObject* map = h.world().CreateObject("Map");
    layer = h.world().CreateObject("layer", map);
    auto* para = map->AddScript<fight::Parallaxing>();
    para->backgrounds.emplace_back(layer);
    sm->m_pMapMgr = para;
    runner = h.world().CreateObject("BackGround")->AddScript<fight::BackGround>();
    // One frame runs before any InitStage, and the test of the hidden start looks at the state it
    // leaves. The layer is moved only afterwards, so each test begins with it at 50.
    h.Step(1);
    layer->localPosition.x = 50;
  }
  void TearDown() override { eng::Resources::SetRoot(previousRoot_); }

  bool Shown(const eng::Handle<eng::SpriteRenderer>& r) { return r->gameObject()->activeSelf(); }

  test::ScratchDataDir data_;
  test::Harness h;
  std::filesystem::path root_, previousRoot_;
  fight::StageManager* sm = nullptr;
  fight::BackGround* runner = nullptr;
  eng::GameObject* layer = nullptr;
};

}  // namespace

TEST_F(StageManagerTest, PiecesStartHiddenAndInstanceFindsTheScript) {
  for (auto& bg : sm->m_pBg) EXPECT_FALSE(Shown(bg));
  EXPECT_EQ(fight::StageManager::Instance(), sm);
}

TEST_F(StageManagerTest, RowShowsItsPiecesAndFarBackgroundAndResetsTheLayers) {
  sm->InitStage(0);
  // Slots 4 to 7 have no name in the row and must be hidden, so the expected state is simply i <
  // 4.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Shown(sm->m_pBg[i]), i < 4) << i;
    if (i < 4) {
      EXPECT_EQ(sm->m_pBg[i]->spriteName(), "city_" + std::to_string(i));
      EXPECT_EQ(sm->m_pBg[i]->atlasPath(), fight::StageManager::kSceneryAtlas);
    }
  }
  for (auto& far : sm->m_pBackBg) {
    EXPECT_TRUE(Shown(far));
    EXPECT_EQ(far->spriteName(), "far_city");
  }
  EXPECT_EQ(sm->m_iStageLast, 4);
  // InitStage hands the row's screen count to the BackGround script as well as keeping it in the
  // manager.
  EXPECT_EQ(runner->m_iStageLast, 4);
  // The reset is looked for after half a second of frames, not straight after InitStage.
  h.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(layer->localPosition.x, 0);
}

TEST_F(StageManagerTest, EmptyNamesHideWhatThePreviousStageShowedAndKeepTheLayers) {
  sm->InitStage(0);
  h.StepSeconds(0.5f);
  // Stage 0 has just brought the layer back to 0, so it is pushed off again. Otherwise a reset by
  // stage 1 could not be told from no reset.
  layer->localPosition.x = 50;
  sm->InitStage(1);
  EXPECT_TRUE(Shown(sm->m_pBg[0]));
  EXPECT_EQ(sm->m_pBg[0]->spriteName(), "city_4");
  EXPECT_FALSE(Shown(sm->m_pBg[1]));  // shown by stage 0, empty in stage 1
  EXPECT_TRUE(Shown(sm->m_pBg[2]));
  EXPECT_FALSE(Shown(sm->m_pBg[3]));
  for (auto& far : sm->m_pBackBg) EXPECT_FALSE(Shown(far));
  EXPECT_EQ(sm->m_iStageLast, 2);
  h.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(layer->localPosition.x, 50);  // no reset without a far background
}

TEST_F(StageManagerTest, StageWithoutARowHidesEverythingAndKeepsTheScreenCount) {
  sm->InitStage(0);
  // The runner gets 3 while the manager holds 4 from stage 0. If the missing row made InitStage
  // pass the old count on again, the runner would read 4.
  runner->m_iStageLast = 3;
  sm->InitStage(42);
  for (auto& bg : sm->m_pBg) EXPECT_FALSE(Shown(bg));
  for (auto& far : sm->m_pBackBg) EXPECT_FALSE(Shown(far));
  EXPECT_EQ(sm->m_iStageLast, 4);
  EXPECT_EQ(runner->m_iStageLast, 3);
  EXPECT_TRUE(h.Logged("no stage row 42"));
}

TEST_F(StageManagerTest, MissingPiecesAreSkipped) {
  // An empty handle in the middle of the pieces, an empty far list and no parallax manager:
  // InitStage must get past all three and still store the screen count.
  sm->m_pBg[1] = {};
  sm->m_pBackBg.clear();
  sm->m_pMapMgr = {};
  sm->InitStage(0);
  EXPECT_TRUE(Shown(sm->m_pBg[0]));
  EXPECT_EQ(sm->m_iStageLast, 4);
}

// The built resources: every picture the arcade table names is in the scenery atlas.
TEST(SceneryAtlas, HoldsEveryPictureTheStageTableNames) {
  test::Harness h;
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
  core::Global::Instance()->LoadStageInfo("Area0_0");
  auto atlas = eng::SpriteAtlas::Load(fight::StageManager::kSceneryAtlas);
  ASSERT_NE(atlas, nullptr);
  int rows = 0;
  // Stage numbers may have gaps, so each one from 0 to 99 is tried and those without a row are
  // skipped. A row numbered 100 or more would not be checked.
  for (int stage = 0; stage < 100; ++stage) {
    const core::StageInfo* s = core::Global::Instance()->GetStageInfo(stage);
    if (!s) continue;
    ++rows;
    if (!s->m_szBackBg.empty()) {
      EXPECT_GE(atlas->Find(s->m_szBackBg), 0) << s->m_szBackBg;
    }
    for (const auto& name : s->m_szStageBg) {
      if (!name.empty()) {
        EXPECT_GE(atlas->Find(name), 0) << name;
      }
    }
  }
  // A table that failed to load would give no rows and pass every check above, so at least one row
  // is required.
  EXPECT_GT(rows, 0);
}
