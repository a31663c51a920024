// Key routing of the battle loop: what each key does in each move state of the fighter, the
// double tap run, and keys held or pressed across a pause. The fighter's fixed steps are held,
// so only the routing changes its state.
#include <string>
#include <vector>

#include "fight/input/key_command.h"
#include "test_play_fixture.h"

namespace {

using namespace playtest;
using K = eng::KeyCode;

constexpr K Lt = K::LeftArrow, Rt = K::RightArrow, Up = K::UpArrow, Dn = K::DownArrow, Hand = K::Z, Foot = K::X,
            Skill = K::C;

class RoutingTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    Open();
    HoldSteps(true);
  }
  // The fighter in a state, the keys down in one frame, the routing run once.
  void Route(int state, const std::vector<K>& keys, int dir = 1) {
    u->ClearFlag();  // no jump or slide left over from the case before
    u->m_iMove = state;
    u->m_iDir = dir;
    u->m_fMoveDelay = 0;
    fight::KeyCommand::Instance()->InitCommand();
    for (K k : keys) h->Press(k);
    h->Step(1);
    for (K k : keys) h->Release(k);
  }
  void Clear() { h->Step(1); }
};

struct Case {
  const char* what;
  int state;
  std::vector<K> keys;
  int move;  // state after the frame
  int dir;   // facing after the frame
};

TEST_F(RoutingTest, EachKeyInEachState) {
  const Case cases[] = {
      {"stand, right", 0, {Rt}, 2, 1},
      {"stand, left", 0, {Lt}, 1, 2},
      {"stand, left and right: walks right", 0, {Lt, Rt}, 2, 1},
      {"stand, up", 0, {Up}, 11, 1},
      {"stand, down", 0, {Dn}, 14, 1},
      {"stand, up right", 0, {Up, Rt}, 12, 1},
      {"stand, up left", 0, {Up, Lt}, 10, 2},
      {"stand, down left", 0, {Dn, Lt}, 13, 2},
      {"stand, down right", 0, {Dn, Rt}, 15, 1},
      {"stand, foot: jumps", 0, {Foot}, 5, 1},
      {"stand, hand: punches", 0, {Hand}, 8, 1},
      {"walk right, nothing held: stands", 2, {}, 0, 1},
      {"walk right, foot: jumps right", 2, {Rt, Foot}, 22, 1},
      {"walk left, foot: jumps left", 1, {Lt, Foot}, 21, 2},
      {"walk up right, foot", 12, {Up, Rt, Foot}, 22, 1},
      {"walk down left, foot", 13, {Dn, Lt, Foot}, 21, 2},
      {"walk up, up let go, right held: walks right", 11, {Rt}, 2, 1},
      {"walk up, foot", 11, {Up, Foot}, 5, 1},
      {"walk down, down and left: diagonal", 14, {Dn, Lt}, 13, 2},
      {"run left, only right held: runs on", 3, {Rt}, 3, 1},
      {"run left, nothing held: stands", 3, {}, 0, 1},
      {"run left, foot: running jump", 3, {Lt, Foot}, 23, 1},
      {"run right, foot: running jump", 4, {Rt, Foot}, 24, 1},
      {"jump, right: nothing but attacks", 5, {Rt}, 5, 1},
      {"jump right, foot: nothing", 22, {Foot}, 22, 1},
      {"guard, nothing held: stands", 7, {}, 0, 1},
      {"back dash: no input", 6, {Rt, Foot, Hand}, 6, 1},
      {"hit reaction: no input", 9, {Rt, Foot, Hand}, 9, 1},
      {"dash through: no input", 19, {Lt}, 19, 1},
      {"pick-up: no input", 30, {Lt, Hand}, 30, 1},
      {"grabbed: no input", 31, {Lt, Foot}, 31, 1},
  };
  for (const Case& c : cases) {
    Route(c.state, c.keys);
    EXPECT_EQ(u->m_iMove, c.move) << c.what;
    EXPECT_EQ(u->m_iDir, c.dir) << c.what;
    Clear();
  }
}

TEST_F(RoutingTest, TurningInThePunchChainRestartsIt) {
  for (int from : {1, 2}) {
    u->m_iAttackType = core::Global::_ATTACK_PUNCH;
    u->m_iPunchCount = 2;
    Route(8, {from == 1 ? Lt : Rt}, from);
    EXPECT_EQ(u->m_iMove, 8);
    EXPECT_EQ(u->m_iDir, from == 1 ? 2 : 1);
    EXPECT_EQ(u->m_iPunchCount, 0);
    Clear();
  }
  // Not a punch: the fighter keeps its facing.
  u->m_iAttackType = core::Global::_ATTACK_SKILL2_1;
  Route(8, {Lt}, 1);
  EXPECT_EQ(u->m_iDir, 1);
}

TEST_F(RoutingTest, HoldingEndsWhenItsTimeOrBlowsRunOut) {
  u->m_bHoldingFlag = true;
  u->m_fHoldingDelay = 0;
  u->m_iHoldingAttackCount = 3;
  Route(25, {});
  EXPECT_EQ(u->m_iMove, 0);
  EXPECT_FALSE(u->m_bHoldingFlag);
  Clear();
  u->m_fHoldingDelay = 1;
  u->m_iHoldingAttackCount = 2;
  Route(25, {Lt, Foot}, 1);
  EXPECT_EQ(u->m_iMove, 21) << "a jump out of the hold, facing the held direction";
  EXPECT_EQ(u->m_iDir, 2);
}

TEST_F(RoutingTest, TheSkillKeyStartsTheSpecial) {
  u->m_iSpecialKi = PlayManager::FullKi();
  Route(0, {Skill});
  EXPECT_EQ(u->m_iMove, 8);
  EXPECT_EQ(u->m_iAttackType, core::Global::_ATTACK_SPECIAL_SKILL);
}

TEST_F(RoutingTest, DoubleTapRunsFromLevelOne) {
  for (int level : {0, 1}) {
    g->m_iLevel[static_cast<size_t>(g->m_iSelectCharacter)] = g->Mask(level);
    u->m_iMove = 0;
    fight::KeyCommand::Instance()->InitCommand();
    h->Tap(Rt);
    h->Step(3);
    u->m_iMove = 0;
    h->Press(Rt);
    h->Step(1);
    EXPECT_EQ(u->m_iMove, level > 0 ? 4 : 2) << "level " << level;
    h->Release(Rt);
    h->Step(40);  // the command buffer forgets
  }
}

TEST_F(RoutingTest, KeysAcrossAPause) {
  h->Press(Rt);
  h->Step(1);
  ASSERT_EQ(u->m_iMove, 2);
  gm->OnClickPauseButton();
  // While paused nothing is routed: a jump pressed now is not taken, a let-go key not seen.
  h->Press(Foot);
  h->Step(1);
  h->Release(Foot);
  h->Release(Rt);
  h->Step(2);
  EXPECT_EQ(u->m_iMove, 2);
  h->Press(Rt);  // held again before the resume
  h->Step(1);
  gm->OnClickPlayButton();
  h->Step(1);
  EXPECT_EQ(u->m_iMove, 2) << "a key held through the pause goes on walking";
  h->Release(Rt);
  h->Step(1);
  EXPECT_EQ(u->m_iMove, 0);

  // A key let go during the pause is seen on the first frame after it.
  h->Press(Lt);
  h->Step(1);
  ASSERT_EQ(u->m_iMove, 1);
  gm->OnClickPauseButton();
  h->Release(Lt);
  h->Step(2);
  gm->OnClickPlayButton();
  h->Step(1);
  EXPECT_EQ(u->m_iMove, 0);
}

TEST_F(RoutingTest, NoRoutingWhilePlayIsOff) {
  gm->m_bPlayGame = false;
  Route(0, {Rt, Foot});
  EXPECT_EQ(u->m_iMove, 0);
}

TEST_F(RoutingTest, OnScreenButtonsAreIgnoredWhilePaused) {
  gm->OnClickPauseButton();
  gm->ButtonADown();
  gm->ButtonB(true);
  EXPECT_FALSE(g->m_bButtonA);
  EXPECT_FALSE(g->m_bButtonB);
  gm->OnClickPlayButton();
  gm->ButtonB(true);
  EXPECT_TRUE(g->m_bButtonB);
  Route(0, {});
  EXPECT_EQ(u->m_iMove, 5) << "one tap of the on-screen foot button is one jump";
  EXPECT_FALSE(g->m_bButtonB);
}

}  // namespace
