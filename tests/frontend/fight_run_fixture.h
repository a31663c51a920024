#pragma once
// A whole game in the headless harness with a real preferences file, for runs that go from
// the title into a fight and back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs.h"
#include "engine/resources.h"
#include "fight/hud/game_manager.h"
#include "fight/play/play_manager.h"
#include "frontend/repro/repro_options.h"
#include "frontend/scenes.h"
#include "harness/harness.h"
#include "harness/scratch_data_dir.h"

namespace test {

class FightRunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>(data.path() / "prefs.json"));
    // Runs are counted in frames: each save lands before the frame goes on, as a one-time popup
    // waits for its flag to be on disk.
    eng::Prefs::SetWriteThroughForTests(true);
    h = std::make_unique<test::Harness>();
    frontend::RegisterGameScenes(h->world());
  }
  void TearDown() override {
    h.reset();
    eng::Prefs::SetWriteThroughForTests(false);
    eng::Prefs::SetShared(nullptr);
    eng::Resources::ClearTemplates();
  }
  // The arcade's first stage as these options open it, played on until the fighter can move.
  void StartFight(const frontend::ReproOptions& o) {
    std::string error;
    ASSERT_TRUE(frontend::PrepareRun(h->world(), o, "Game", error)) << error;
    ASSERT_TRUE(h->world().LoadScene("Game"));
    ASSERT_TRUE(h->RunUntil(
        [] {
          fight::GameManager* gm = fight::GameManager::Instance();
          fight::PlayManager* pm = fight::PlayManager::Instance();
          return gm && gm->m_bPlayGame && pm && pm->m_sMyUser;
        },
        1200));
  }
  bool Shown(const std::string& name) {
    eng::GameObject* o = h->Find(name);
    return o && o->activeInHierarchy();
  }

  test::ScratchDataDir data;
  std::unique_ptr<test::Harness> h;
};

}  // namespace test
