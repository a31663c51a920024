// A seeded run played again is the same run: the scripted player through the arcade's first
// level-up, whose one-time popup waits for its flag to be written. The writer runs on its own
// thread, so without care the popup opens a varying number of frames later and everything
// after it drifts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs.h"
#include "engine/resources.h"
#include "fight/hud/level_up_process.h"
#include "frontend/repro/report.h"
#include "frontend/repro/repro_options.h"
#include "frontend/scenes.h"
#include "harness/harness.h"
#include "harness/scratch_data_dir.h"

namespace {

struct Played {
  std::string report;
  bool popupSeen = false;
};

// One run in a fresh data folder and world, saves left to the writer thread as in the game.
Played PlaySeeded(uint64_t seed, int frames) {
  Played p;
  test::ScratchDataDir data;
  eng::Prefs::SetWriteThroughForTests(false);
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>(data.path() / "prefs.json"));
  {
    test::Harness h;
    frontend::RegisterGameScenes(h.world());
    frontend::ReproOptions o;
    o.fighter = 0;
    o.seed = seed;
    o.hasSeed = true;
    o.autoplay = true;
    std::string error;
    EXPECT_TRUE(frontend::PrepareRun(h.world(), o, "Game", error)) << error;
    EXPECT_TRUE(h.world().LoadScene("Game"));
    h.Step(frames);
    p.report = frontend::BuildRunReport(h.world());
    // The scripted player closes the popup at once; its stored flag tells it was shown.
    p.popupSeen = eng::Prefs::Shared().GetInt(fight::LevelUpProcess::PopupKey(0), 0) == 1;
  }
  eng::Prefs::SetWriteThroughForTests(false);
  eng::Prefs::SetShared(nullptr);
  eng::Resources::ClearTemplates();
  return p;
}

TEST(ReproRunTest, ASeededAutoplayRunThroughALevelUpPopupPlaysTheSameTwice) {
  const Played a = PlaySeeded(9, 3000), b = PlaySeeded(9, 3000);
  ASSERT_TRUE(a.popupSeen && b.popupSeen) << "the run must reach the first level-up's popup";
  EXPECT_EQ(a.report, b.report);
}

}  // namespace
