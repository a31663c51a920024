// The fighter's set-up, move states, speeds, blocks, jump arc, play area and prop side triggers.
#include <cmath>
#include <set>
#include <string>

#include "engine/physics.h"
#include "fight/stage/back_ground.h"
#include "test_user_fixture.h"

namespace {

using fight::User;
using usertest::UserTest;

TEST_F(UserTest, SetInfoRefusesAFighterNumberOutsideTheThree) {
  Make(0);
  for (int bad : {-1, 3, 7}) {
    u->m_iCharacterType = 0;
    EXPECT_FALSE(u->SetInfo(0, -100, 0, 1, bad, 1, 0));
    EXPECT_EQ(u->m_iCharacterType, 0) << "nothing of the refused fighter is kept";
  }
  EXPECT_TRUE(h->Logged("no fighter number 3"));
  EXPECT_FLOAT_EQ(u->m_fHP, User::MaxHP());
}

struct EntryCase {
  int state;
  int ani;  // -1: left as it was
  bool jumpFlag;
  float jump, gravity;
  bool keepsHolding;
};

TEST_F(UserTest, SetMoveEntryEffects) {
  const EntryCase cases[] = {
      {0, 0, false, 0, 0, false},     {1, -1, false, 0, 0, false},    {5, 2, true, 9.5f, 0.5f, false},
      {21, 2, true, 9.5f, 0.5f, false}, {22, 2, true, 9.5f, 0.5f, false}, {23, 2, true, 9.5f, 0.5f, false},
      {24, 2, true, 9.5f, 0.5f, false}, {6, -1, true, 6, 0.4f, false},  {7, 23, false, 0, 0, false},
      {8, -1, false, 0, 0, true},     {19, -1, false, 0, 0, false},   {25, -1, false, 0, 0, true},
      {30, 30, false, 0, 0, false},   {31, 31, false, 0, 0, false},   {14, -1, false, 0, 0, false},
  };
  Make(1);
  for (const EntryCase& c : cases) {
    SCOPED_TRACE("state " + std::to_string(c.state));
    u->m_iMove = 2;
    u->m_iAniNumber = 99;
    u->m_bJumpFlag = false;
    u->m_fJump = u->m_fGravity = 0;
    u->m_bHoldingFlag = true;
    u->m_fHoldingDelay = 0;
    u->m_fPY = -120;
    u->m_pAni->m_iFrame = 2;
    u->SetMove(c.state);
    EXPECT_EQ(u->m_iMove, c.state);
    EXPECT_EQ(u->m_iSaveMove, 2);
    EXPECT_EQ(u->m_iAniNumber, c.ani < 0 ? 99 : c.ani);
    EXPECT_EQ(u->m_bJumpFlag, c.jumpFlag);
    EXPECT_FLOAT_EQ(u->m_fJump, c.jump);
    EXPECT_FLOAT_EQ(u->m_fGravity, c.gravity);
    EXPECT_EQ(u->m_bHoldingFlag, c.keepsHolding);
    const std::set<int> rewinding{0, 5, 6, 8, 19, 21, 22, 23, 24, 30, 31};
    EXPECT_EQ(u->m_pAni->m_iFrame == 0, rewinding.count(c.state) == 1) << "rewind";
    if (c.jumpFlag && c.state != 6) {
      EXPECT_FLOAT_EQ(u->m_iBADAKY, -120.0f);
    }
    if (c.state == 25) {
      EXPECT_FLOAT_EQ(u->m_fHoldingDelay, 5);
    }
  }
}

// Per-step movement of each walking and running state, for every fighter, free and with each
// side flag set.
TEST_F(UserTest, SpeedsByFighterAndStateWithEachBlock) {
  struct Dir {
    int state;
    int sx, sy;  // direction
    bool run;
  };
  const Dir dirs[] = {{1, -1, 0, false}, {2, 1, 0, false},  {10, -1, 1, false}, {11, 0, 1, false},
                      {12, 1, 1, false}, {13, -1, -1, false}, {14, 0, -1, false}, {15, 1, -1, false},
                      {3, -1, 0, true},  {4, 1, 0, true}};
  enum Flag { None, Up, Dn, Lt, Rt };
  for (int fighter = 0; fighter < 3; ++fighter) {
    Make(fighter);
    const float walk = fighter == 0 ? 2.5f : 3.0f;
    const float depth = fighter == 0 ? 1.25f : 1.5f;
    const float run = fighter == 0 ? 5.0f : 6.0f;
    for (const Dir& d : dirs) {
      for (Flag f : {None, Up, Dn, Lt, Rt}) {
        SCOPED_TRACE("fighter " + std::to_string(fighter) + " state " + std::to_string(d.state) + " flag " +
                     std::to_string(f));
        Place(0, -100);
        u->ClearObjectFlags();
        u->m_bObjectUp = f == Up;
        u->m_bObjectDn = f == Dn;
        u->m_bObjectLt = f == Lt;
        u->m_bObjectRt = f == Rt;
        u->SetMove(d.state);
        Steps(1);
        // Rt blocks going left, Lt going right, Up going down, Dn going up. Each axis of a
        // diagonal has its own block, so the free one still moves (sliding along a prop), and
        // the blocked one stays exactly where it was.
        const bool blockedX = (d.sx < 0 && f == Rt) || (d.sx > 0 && f == Lt);
        const bool blockedY = (d.sy < 0 && f == Up) || (d.sy > 0 && f == Dn);
        const float dx = blockedX ? 0 : d.sx * (d.run ? run : walk);
        const float dy = blockedY ? 0 : d.sy * depth;
        EXPECT_EQ(X(), dx);
        EXPECT_EQ(Y(), -100 + dy);
      }
    }
    // A run drifts in depth while up or down is held; the drift has its own block.
    for (bool up : {true, false}) {
      for (bool block : {false, true}) {
        Place(0, -100);
        u->ClearObjectFlags();
        (up ? u->m_bObjectDn : u->m_bObjectUp) = block;
        up ? HoldUp(true) : HoldDown(true);
        u->SetMove(4);
        Steps(1);
        HoldUp(false);
        EXPECT_FLOAT_EQ(X(), run);
        EXPECT_FLOAT_EQ(Y(), block ? -100.0f : -100 + (up ? 1 : -1) * (run / 2)) << fighter << up << block;
      }
    }
  }
}

TEST_F(UserTest, JumpArcLandsExactlyOnTheGroundLine) {
  for (int fighter : {0, 2}) {
    for (int state : {5, 21, 22, 23, 24}) {
      for (float y0 : {-105.0f, -147.5f, -100.3f}) {
        SCOPED_TRACE(std::to_string(fighter) + " " + std::to_string(state) + " " + std::to_string(y0));
        Make(fighter);
        Place(0, y0);
        Steps(1);  // stands there first: the ground line follows
        u->SetMove(state);
        const int steps = StepsUntilStand();
        // Up and back in 39 steps, one step below the line, landed; an inexact start may land a step early.
        if (y0 != -100.3f) {
          EXPECT_EQ(steps, 41);
        }
        EXPECT_EQ(Y(), y0) << "exactly";
        EXPECT_FALSE(u->m_bJumpFlag);
        const float s = state == 5 ? 0 : (state <= 22 ? (fighter == 0 ? 2.5f : 3) : (fighter == 0 ? 5.f : 6.f));
        const float dir = state == 21 || state == 23 ? -1.f : 1.f;
        EXPECT_NEAR(X(), dir * s * static_cast<float>(steps), 1e-3);
      }
    }
  }
}

TEST_F(UserTest, PlayAreaAroundTheCameraAndTheDepthBand) {
  Make(0);
  eng::GameObject* cam = nullptr;
  {
    eng::World::BuildScope scope(h->world());
    cam = h->world().CreateObject("Camera");
    auto* bg = h->world().CreateObject("BackGround")->AddScript<fight::BackGround>();
    bg->m_pCamera = cam;
  }
  cam->localPosition = {500, 0, 0};
  struct Case {
    float x, y;
    bool air;
    float ex, ey;
  };
  const Case cases[] = {
      {250, -100, false, 300, -100}, {299.9f, -100, false, 300, -100}, {300, -100, false, 300, -100},
      {750, -100, false, 700, -100}, {700.5f, -100, false, 700, -100}, {500, -160, false, 500, -148},
      {500, -40, false, 500, -59},   {500, -148, false, 500, -148},    {500, -59, false, 500, -59},
      {500, -40, true, 500, -40},    {500, -200, true, 500, -200},     {800, -40, true, 700, -40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (c.air ? " air" : ""));
    u->SetMove(User::kStand);
    u->m_bJumpFlag = c.air;
    u->m_iBADAKY = -100;
    u->m_iMove = 99;  // no work of its own, only the clamps
    Place(c.x, c.y);
    Steps(1);
    EXPECT_FLOAT_EQ(X(), c.ex);
    EXPECT_FLOAT_EQ(Y(), c.ey);
    // Draw order follows the depth (ground line in the air).
    EXPECT_EQ(view->m_pSpr->sortingOrder, static_cast<int>(std::fabs(c.air ? -100 : c.y)));
  }
}

TEST_F(UserTest, HitStopFreezesThenHoldsDirectionsBriefly) {
  Make(0);
  u->SetMove(2);
  u->SetHitTime(0.09f);
  u->SetHitTime(5);  // ignored while one runs
  Steps(5);
  EXPECT_FLOAT_EQ(X(), -137) << "frozen for 0.09 s";
  EXPECT_FALSE(u->m_bHitStop);
  EXPECT_FLOAT_EQ(u->m_fMoveDelay, 0.2f);
  Steps(1);
  EXPECT_FLOAT_EQ(X(), -134.5f);
}

TEST_F(UserTest, GrabbedHidesTheShadowAndEndsInAThrow) {
  Make(0);
  eng::GameObject* shadow = h->world().CreateObject("shadow");
  u->m_pShadowObj = shadow;
  u->SetMove(User::kGrabbed);
  Steps(1);
  EXPECT_FALSE(shadow->activeSelf());
  int steps = 0;
  while (u->m_iMove == User::kGrabbed && steps < 50) Steps(1), ++steps;
  EXPECT_EQ(u->m_iMove, User::kDamage);
  EXPECT_EQ(u->m_cDamageType, 2);
  EXPECT_FLOAT_EQ(u->m_fHP, User::MaxHP() - 50);
  Steps(1);
  EXPECT_TRUE(shadow->activeSelf());
}

// The props' side triggers block a direction while the fighter overlaps them; leaving the
// trigger, or the prop going away, lifts the block.
TEST_F(UserTest, SideTriggerBlocksOnlyWhileOverlapping) {
  Make(1);
  eng::InstallTriggerSystem(h->world());
  eng::GameObject* side = nullptr;
  {
    eng::World::BuildScope scope(h->world());
    auto* body = u->gameObject()->AddScript<eng::Collider>();
    body->size = {40, 70};
    side = h->world().CreateObject("PropSide");
    side->tag = "ObjectItemRt";
    side->AddScript<eng::Collider>()->size = {20, 20};
  }
  side->localPosition = {-137, -105, 0};
  h->Step(2);
  EXPECT_TRUE(u->m_bObjectRt);
  u->SetMove(1);
  const float x = X();
  h->StepFixed(1);
  EXPECT_FLOAT_EQ(X(), x) << "cannot walk left into the prop";
  u->SetMove(2);
  h->StepFixed(1);
  EXPECT_GT(X(), x) << "can walk away";

  side->localPosition = {1000, -105, 0};  // out of reach: the overlap ends
  h->Step(2);
  EXPECT_FALSE(u->m_bObjectRt);

  side->localPosition = {X(), Y(), 0};
  h->Step(2);
  ASSERT_TRUE(u->m_bObjectRt);
  h->world().Destroy(side);  // the prop is gone
  h->Step(2);
  EXPECT_FALSE(u->m_bObjectRt);

  u->m_bObjectLt = true;
  u->SetInfo(-137, -105, -2, 1, 1, 1, 0);
  EXPECT_FALSE(u->m_bObjectLt) << "a new stage never starts unable to walk right";
}

}  // namespace
