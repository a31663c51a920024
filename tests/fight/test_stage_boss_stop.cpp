// The scroll stops of the shipped stage table in the live fight scene: a stop whose screen holds
// the stage's boss lets the camera come up to the boss, so the boss is fought in view; a stop
// without a boss still holds the camera within 100 of where the scroll stopped.
#include <cmath>

#include "fight/enemy/enemy.h"
#include "fight/enemy/enemy_manager.h"
#include "test_play_fixture.h"

namespace playtest {
namespace {

using fight::BackGround;

class StopTest : public FightTest {
 protected:
  // Stage `stage` set up with the fighter standing at fighterX and the camera just short of
  // the stop at `screen`, as if the fighter had walked there; its earlier stops already fought.
  void At(int stage, int screen, float fighterX) {
    Open("Game");
    bg = BackGround::Instance();
    bg->SetStage(stage);
    bg->SpawnStage();
    for (int s = 0; s < screen; ++s) bg->m_iStageStop[static_cast<size_t>(s)] = 0;
    const float camX = 400.0f * static_cast<float>(screen) - 240;
    bg->m_fLimitX1 = camX - BackGround::kLookBack;
    bg->m_pCamera->localPosition.x = camX;
    u->m_iLifeTime = 1e6f;  // no blow moves the fighter: the camera follows it alone
    u->gameObject()->localPosition = {fighterX, -105, u->gameObject()->localPosition.z};
  }
  fight::Enemy* Boss() const {
    for (const auto& e : fight::EnemyManager::Instance()->EnemyList)
      if (e && e->m_bBoss) return e.get();
    return nullptr;
  }
  BackGround* bg = nullptr;
};

TEST_F(StopTest, AStopWithTheBossOnItsScreenLetsTheCameraComeUpToTheBoss) {
  struct Case {
    int stage, screen;
    float fighterX;
  };
  // Stage 1's boss stands at 800, stage 3's at 820, both on their last screen (camera 600..800).
  for (Case c : {Case{1, 2, 760}, Case{3, 2, 780}}) {
    SCOPED_TRACE(c.stage);
    At(c.stage, c.screen, c.fighterX);
    h->Step(120);
    ASSERT_TRUE(bg->m_bScrollStop) << "the stop's enemy and the boss hold it";
    fight::Enemy* boss = Boss();
    ASSERT_NE(boss, nullptr);
    const float cam = bg->GetCameraX();
    EXPECT_GT(cam, 400.0f * static_cast<float>(c.screen) - 200) << "the view follows the fighter to the boss";
    EXPECT_LE(cam, bg->m_fLimitX2);
    // The whole boss in the 400-wide view, and the fighter beside it within its play area.
    EXPECT_LT(std::fabs(boss->gameObject()->position().x - cam), 150) << "boss at " << boss->gameObject()->position().x;
    EXPECT_LE(std::fabs(u->gameObject()->localPosition.x - cam), 200);
  }
}

TEST_F(StopTest, AStopWithoutABossHoldsTheCameraWhereTheScrollStopped) {
  // Stage 2's last screen stops with three enemies and no boss.
  At(2, 3, 1180);
  h->Step(120);
  ASSERT_TRUE(bg->m_bScrollStop);
  EXPECT_EQ(Boss(), nullptr);
  EXPECT_LE(bg->GetCameraX(), bg->m_fLimitX1 + BackGround::kLookBack);
  EXPECT_GE(bg->GetCameraX(), bg->m_fLimitX1);
}

}  // namespace
}  // namespace playtest
