// The scripted player wedged at the far edge of the band: a prop below holds the walk down, the
// band's edge the walk up, and a prop ahead the walk right. Once the prop ahead is gone it must
// walk on; a walk round the prop that cannot move either way must not hold it there (whole
// arcade runs stopped on stage 0 that way, the way ahead open).
#include <gtest/gtest.h>

#include <string>

#include "engine/world.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/hud/game_manager.h"
#include "fight/object/object_item.h"
#include "fight/object/object_item_manager.h"
#include "fight/play/play_manager.h"
#include "fight/user/user.h"
#include "fight_run_fixture.h"
#include "frontend/repro/autoplay.h"
#include "frontend/repro/repro_options.h"

namespace {

class AutoplayWedgedTest : public test::FightRunFixture {
 protected:
  // The arcade's first stage, live, without its enemies and props.
  void EmptyStage() {
    frontend::ReproOptions o;
    o.fighter = 0;
    o.seed = 1;
    o.hasSeed = true;
    ASSERT_NO_FATAL_FAILURE(StartFight(o));
    fight::EnemyManager::Instance()->Release();
    fight::ObjectItemManager::Instance()->Release();
    u = fight::PlayManager::Instance()->m_sMyUser.get();
  }
  void Play(frontend::Autoplay& player, int frames) {
    for (int i = 0; i < frames; ++i) {
      h->Step();
      player.Step();
    }
  }
  fight::User* u = nullptr;
};

TEST_F(AutoplayWedgedTest, WalksOnOnceThePropAheadIsGone) {
  ASSERT_NO_FATAL_FAILURE(EmptyStage());
  fight::ObjectItemManager* om = fight::ObjectItemManager::Instance();
  om->m_TestHooks.checkObject = [](int, int, int, int, fight::User*) { return false; };  // punches break nothing
  ASSERT_TRUE(om->AddObject(0, 150, -75));              // below the fighter
  constexpr int kAheadX = 200;
  fight::ObjectItem* ahead = om->AddObject(0, kAheadX, -69);  // right ahead
  ASSERT_TRUE(ahead);

  constexpr float kX = 160, kEdge = -59;
  u->gameObject()->localPosition.x = u->m_fPX = kX;
  u->gameObject()->localPosition.y = u->m_fPY = u->m_iBADAKY = kEdge;

  frontend::Autoplay player(h->world());
  Play(player, 600);  // long enough to have tried every way out
  ASSERT_LT(u->gameObject()->localPosition.x, kAheadX - 15) << "the prop ahead held the walk";

  ahead->gameObject()->SetActive(false);
  Play(player, 300);
  player.ReleaseAll();
  EXPECT_GT(u->gameObject()->localPosition.x, kAheadX + 40) << "the way ahead is open";
}

}  // namespace
