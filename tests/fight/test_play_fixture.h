#pragma once
// The arcade or survival scene as the game builds it, on the manual clock, with a scratch data
// folder and in-memory preferences. The fighter templates are the game's own; until the art is
// built they draw nothing and play no animation, which the battle loop does not need.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_main.h"
#include "core/global.h"
#include "core/scene_names.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/time_scale.h"
#include "engine/world.h"
#include "fight/fight_scene.h"
#include "fight/hud/game_manager.h"
#include "fight/play/play_manager.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"
#include "harness/harness.h"
#include "harness/scratch_data_dir.h"

namespace playtest {

using fight::GameManager;
using fight::PlayManager;
using fight::User;

class FightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
    h = std::make_unique<test::Harness>();
    fight::RegisterFightScenes(h->world());
    g = core::Global::Instance();
    main = core::GameMain::Instance();
    main->m_iGameMode = core::GameMain::ARCADE_MODE;
  }
  void TearDown() override {
    h.reset();
    eng::Prefs::SetShared(nullptr);
    eng::Resources::ClearTemplates();
  }

  // Opens the scene and runs until play is live (the black overlay has faded out).
  void Open(const char* scene = "Game") {
    ASSERT_TRUE(h->world().LoadScene(scene));
    h->Step(1);
    pm = PlayManager::Instance();
    gm = GameManager::Instance();
    ASSERT_NE(pm, nullptr);
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(h->RunUntil([&] { return gm->m_bPlayGame; }, 600)) << "play never started";
    u = pm->m_sMyUser.get();
    ASSERT_NE(u, nullptr);
  }
  // Holds every fixed step (the fighter stands still) while frames, and so routing, go on.
  void HoldSteps(bool hold) {
    auto& ts = eng::TimeScale::Of(h->world());
    if (hold)
      ts.Request("test", 0);
    else
      ts.Release("test");
  }

  test::ScratchDataDir data;
  std::unique_ptr<test::Harness> h;
  core::Global* g = nullptr;
  core::GameMain* main = nullptr;
  PlayManager* pm = nullptr;
  GameManager* gm = nullptr;
  User* u = nullptr;
};

}  // namespace playtest
