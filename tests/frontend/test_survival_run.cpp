// Survival as a player reaches it: the title's Survival button, the character, the fight behind
// its black overlay, waves 1 to 3 with their banners, a level-up popup on the way, then the
// fighter left to the enemies until it falls, "GAME OVER" and the title again. Every wait has a
// frame limit, so a soft lock fails.
//
// The fighter and the enemies play on the game's own art. The fighter's blows are stood in for
// by the test: an enemy it should beat has its HP set to 0 and dies by the game's own steps
// (knock-down, blinking, reward).
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "core/global.h"
#include "core/scene_names.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/ui/text.h"
#include "fight/enemy/enemy.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/hud/game_manager.h"
#include "fight/hud/level_up_process.h"
#include "fight/play/play_manager.h"
#include "fight/user/user.h"
#include "frontend/scenes.h"
#include "fight_run_fixture.h"
#include "harness/harness.h"
#include "harness/scratch_data_dir.h"
#include "harness/ui_harness.h"

namespace {

using fight::Enemy;
using fight::GameManager;

class SurvivalRunTest : public test::FightRunFixture {
 protected:
  std::string Banner() {
    eng::GameObject* t = h->Find("StageText");
    auto* txt = t && t->activeInHierarchy() ? t->GetScript<eng::Text>() : nullptr;
    return txt ? txt->text : "";
  }

};

TEST_F(SurvivalRunTest, FromTheTitleToWaveThreeThenToTheFightersFallAndTheTitle) {
  ASSERT_TRUE(h->world().LoadScene(core::kTitleScene));
  ASSERT_TRUE(h->RunUntil([&] { return Shown("AnyKeyText"); }, 600));
  h->Tap(eng::KeyCode::Return);
  h->Step(2);
  ASSERT_TRUE(test::ClickButton(*h, "SurvivalButton"));
  h->StepSeconds(1.4f);
  ASSERT_TRUE(test::ClickButton(*h, "SelectCharacter_0"));
  ASSERT_TRUE(h->RunUntil(
      [&] {
        GameManager* gm = GameManager::Instance();
        return h->world().activeSceneName() == core::kSurvivalScene && gm && gm->m_bPlayGame;
      },
      1200))
      << "survival never became live";
  core::Global* g = core::Global::Instance();
  ASSERT_TRUE(g->m_bSurvivalMode);
  fight::User* u = fight::PlayManager::Instance()->m_sMyUser.get();
  ASSERT_NE(u, nullptr);
  const int startLevel = g->GetLevel();

  // Waves 1 and 2 are beaten; wave 3 is not.
  std::set<std::string> banners;
  int popups = 0, maxWave = 0, spawned = 0;
  std::set<const Enemy*> alive;  // in life state 1 in the last frame (pooled enemies come back)
  const bool fell = h->RunUntil(
      [&] {
        if (h->world().activeSceneName() != core::kSurvivalScene) return true;
        GameManager* gm = GameManager::Instance();
        fight::EnemyManager* em = fight::EnemyManager::Instance();
        if (!gm || !em) return false;
        maxWave = std::max(maxWave, gm->m_iWave);
        if (const std::string b = Banner(); !b.empty()) banners.insert(b);
        if (fight::LevelUpProcess* lv = fight::LevelUpProcess::Instance(); lv && lv->IsPopupOpen()) {
          ++popups;
          EXPECT_FLOAT_EQ(h->time().timeScale, 0);
          for (int i = 0; i < 4; ++i)
            if (Shown("LvPopup" + std::to_string(i))) {
              EXPECT_TRUE(test::ClickButton(*h, "LvPopup" + std::to_string(i) + "Ok"));
            }
        }
        std::set<const Enemy*> now;
        for (const auto& eh : em->EnemyList) {
          Enemy* e = eh.get();
          if (!e || e->m_cLife != 1) continue;
          now.insert(e);
          if (!alive.count(e)) {
            ++spawned;
            EXPECT_LT(e->m_iType, 13) << "survival never sends the last kind";
            EXPECT_LT(e->m_iType, std::min(gm->m_iWave, 13));
            EXPECT_EQ(e->m_iHPMAX, std::min(10 * gm->m_iWave, 400));
          }
          if (gm->m_iWave < 3 && e->m_iHP > 0) e->m_iHP = 0;
        }
        alive = std::move(now);
        return false;
      },
      60 * 60 * 8);
  const int64_t fellAt = h->world().time().frameCount;
  ASSERT_TRUE(fell) << "no game over by wave " << maxWave << " with " << spawned << " enemies; fighter HP " << u->m_fHP;
  std::printf("survival: the fighter fell in wave %d after %d enemies, frame %lld\n", maxWave, spawned,
              static_cast<long long>(fellAt));
  EXPECT_EQ(maxWave, 3);
  EXPECT_GE(spawned, 11) << "five in each of waves 1 and 2, then wave 3's";
  for (const char* b : {"WAVE 1", "WAVE 2", "WAVE 3", "GAME OVER"}) EXPECT_TRUE(banners.count(b)) << b;
  EXPECT_GT(g->GetLevel(), startLevel) << "ten kills lift the fighter";
  EXPECT_GE(popups, 1) << "the first level-up of a fresh install shows its popup";
  EXPECT_LE(popups, 2);
  ASSERT_TRUE(h->RunUntil([&] { return h->world().activeSceneName() == core::kTitleScene; }, 600));
}

}  // namespace
