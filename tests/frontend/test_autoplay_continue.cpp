// The scripted player (as --autoplay installs it) after its fighter falls: it answers the
// continue popup with the keys through the popup's own key navigation, taking the continue by
// default and giving up with --give-up, so a long run plays on or ends in the game over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global.h"
#include "core/scene_names.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/play/play_manager.h"
#include "fight/user/user.h"
#include "fight_run_fixture.h"
#include "frontend/repro/repro_options.h"

namespace {

class AutoplayContinueTest : public test::FightRunFixture {
 protected:
  // The arcade's first stage under the scripted player, live, the fighter about to be beaten.
  void FallingFighter(std::vector<const char*> args) {
    args.insert(args.begin(), "brawler");
    frontend::ReproOptions o;
    std::string error;
    for (int i = 1; i < static_cast<int>(args.size()); ++i)
      ASSERT_EQ(frontend::ParseReproOption(static_cast<int>(args.size()), const_cast<char**>(args.data()), i, o, error), 1)
          << args[static_cast<size_t>(i)];
    o.fighter = 0;
    o.seed = 3;
    o.hasSeed = true;
    ASSERT_NO_FATAL_FAILURE(StartFight(o));
    fight::EnemyManager* em = fight::EnemyManager::Instance();
    em->Release();
    u = fight::PlayManager::Instance()->m_sMyUser.get();
    u->m_fHP = 20;
    const int x = static_cast<int>(u->gameObject()->localPosition.x);
    for (int dx : {40, 45, -40}) em->AddEnemy(4, x + dx, static_cast<int>(u->m_iBADAKY), 500, 1, 0, 2, 0);
  }
  fight::User* u = nullptr;
};

TEST_F(AutoplayContinueTest, TakesTheContinueByDefault) {
  ASSERT_NO_FATAL_FAILURE(FallingFighter({"--autoplay"}));
  ASSERT_TRUE(h->RunUntil([&] { return Shown("ContinuePopup"); }, 6000)) << "the fighter never fell";
  ASSERT_TRUE(Shown("ContinueAdButton")) << "three buttons to choose from";
  ASSERT_TRUE(h->RunUntil([&] { return !Shown("ContinuePopup"); }, 60)) << "the popup was left waiting";
  EXPECT_EQ(core::Global::Instance()->m_iContinueCount, 1);
  EXPECT_FALSE(u->m_bDeathFlag);
  EXPECT_FLOAT_EQ(u->m_fHP, fight::PlayManager::FullHP());
  EXPECT_EQ(h->world().activeSceneName(), core::kGameScene);
}

TEST_F(AutoplayContinueTest, GivesUpWhenToldToAndTheRunEndsAtTheTitle) {
  ASSERT_NO_FATAL_FAILURE(FallingFighter({"--autoplay", "--give-up"}));
  ASSERT_TRUE(h->RunUntil([&] { return Shown("ContinuePopup"); }, 6000)) << "the fighter never fell";
  ASSERT_TRUE(h->RunUntil([&] { return !Shown("ContinuePopup"); }, 60)) << "the popup was left waiting";
  EXPECT_EQ(core::Global::Instance()->m_iContinueCount, 0) << "not the advertisement, nor the continue";
  ASSERT_TRUE(h->RunUntil([&] { return h->world().activeSceneName() == core::kTitleScene; }, 1200))
      << "the game over never reached the title";
}

}  // namespace
