#include <gtest/gtest.h>

#include <vector>

#include "fight/anim/anim_writer.h"
#include "fight/anim/frame_ani.h"
#include "harness/harness.h"
#include "test_anim_fixtures.h"

using animtest::Bytes;
using animtest::Le16;
using fight::FrameAni;

namespace {

// S = 2, F = 3. Sequence 0: sprites 5, -1, 7; sequence 1: a hold frame (-2), 9, -1.
Bytes TwoByThree() {
  Bytes b = Le16({2, 3});
  animtest::Append(b, Le16({5, -1, 7, -2, 9, -1}));  // sprites
  animtest::Append(b, Le16({1, 1}));                 // last frames
  animtest::Append(b, Le16({1, 100, 2, 3, 101, 4, 5, 102, 6, -7, 0, -8, 9, 0, 10, 11, 0, 12}));  // offsets
  animtest::Append(b, Le16({10, 11, 12, 20, 21, 22}));  // durations
  return b;
}

// Calls PlayOnce or PlayLoop on its animation once per fixed step, as the actors do.
class Player : public eng::Script {
 public:
  FrameAni ani;
  int seq = 0;
  bool loop = false;
  std::vector<int> ended;  // PlayOnce's answer per step (1 true)
  std::vector<int> frames;
  void FixedUpdate() override {
    if (loop) {
      ani.PlayLoop(seq);
    } else {
      ended.push_back(ani.PlayOnce(seq) ? 1 : 0);
    }
    frames.push_back(ani.m_iFrame);
  }
};

}  // namespace

TEST(AnimFrameAni, ExampleResourceFieldByField) {
  const Bytes bytes = TwoByThree();
  ASSERT_EQ(bytes.size(), 68u);
  // The writer the tools use makes exactly these bytes.
  fight::AniSpec spec(2, 3);
  const int sprites[6] = {5, -1, 7, -2, 9, -1};
  const int offs[6][3] = {{1, 100, 2}, {3, 101, 4}, {5, 102, 6}, {-7, 0, -8}, {9, 0, 10}, {11, 0, 12}};
  const int durs[6] = {10, 11, 12, 20, 21, 22};
  for (int i = 0; i < 6; ++i) spec.cells[i] = {sprites[i], offs[i][0], offs[i][1], offs[i][2], durs[i]};
  spec.lastFrames = {1, 1};
  EXPECT_EQ(fight::WriteFrameAni(spec), bytes);

  FrameAni ani;
  ani.m_iSeq = 1;
  ani.m_iFrame = 1;
  ani.m_iTick = 4;
  ASSERT_TRUE(animtest::Load(ani, bytes));
  EXPECT_EQ(ani.m_iSeqCount, 2);
  EXPECT_EQ(ani.m_iFrameCells, 3);
  EXPECT_EQ(ani.m_szSprPrefix, "ani_");
  // Loading keeps the play position.
  EXPECT_EQ(ani.m_iSeq, 1);
  EXPECT_EQ(ani.m_iFrame, 1);
  EXPECT_EQ(ani.m_iTick, 4);
  ASSERT_EQ(ani.m_pSeqList.size(), 2u);

  // -1 makes no frame, so cell 1's offsets and duration go to sprite 7; cell 2's are dropped.
  const auto& s0 = ani.m_pSeqList[0];
  EXPECT_EQ(s0.m_iLastFrame, 1);
  ASSERT_EQ(s0.m_pFrameList.size(), 2u);
  EXPECT_EQ(s0.m_pFrameList[0].m_iSprite, 5);
  EXPECT_EQ(s0.m_pFrameList[0].m_iOffsetX, 1);
  EXPECT_EQ(s0.m_pFrameList[0].m_iOffsetY, 2);  // the middle offset is skipped
  EXPECT_EQ(s0.m_pFrameList[0].m_iDuration, 10);
  EXPECT_EQ(s0.m_pFrameList[1].m_iSprite, 7);
  EXPECT_EQ(s0.m_pFrameList[1].m_iOffsetX, 3);
  EXPECT_EQ(s0.m_pFrameList[1].m_iOffsetY, 4);
  EXPECT_EQ(s0.m_pFrameList[1].m_iDuration, 11);

  // -2 is a frame that holds time but has no picture.
  const auto& s1 = ani.m_pSeqList[1];
  ASSERT_EQ(s1.m_pFrameList.size(), 2u);
  EXPECT_EQ(s1.m_pFrameList[0].m_iSprite, -2);
  EXPECT_EQ(s1.m_pFrameList[0].m_iOffsetX, -7);
  EXPECT_EQ(s1.m_pFrameList[0].m_iOffsetY, -8);
  EXPECT_EQ(s1.m_pFrameList[0].m_iDuration, 20);
  EXPECT_EQ(s1.m_pFrameList[1].m_iSprite, 9);
  EXPECT_EQ(s1.m_pFrameList[1].m_iDuration, 21);

  EXPECT_EQ(ani.GetFrameData(1, 0), nullptr);
  ASSERT_NE(ani.GetFrameData(1, 1), nullptr);
  EXPECT_EQ(ani.GetFrameData(1, 1)->m_iSprite, 9);
  for (auto [seq, frame] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 2}, {1, 2}})
    EXPECT_EQ(ani.GetFrameData(seq, frame), nullptr) << seq << "," << frame;
}

TEST(AnimFrameAni, HoldFramePlaysItsTimeButDrawsNothing) {
  FrameAni ani;
  ASSERT_TRUE(animtest::Load(ani, TwoByThree()));
  ani.m_iSeq = 1;
  ani.Rewind();
  for (int i = 0; i < 21; ++i) {
    ani.PlayLoop(1);
    EXPECT_EQ(ani.m_iFrame, i < 20 ? 0 : 1) << i;
  }
  ani.Rewind();
  EXPECT_FALSE(ani.GetPose(0, 0, 1).has_value());  // the sprite keeps its last picture
}

struct PlayOnceCase {
  int duration;
  std::vector<int> ended;   // PlayOnce per step
  std::vector<int> frames;  // m_iFrame after each step
};

class AnimPlayOnce : public testing::TestWithParam<PlayOnceCase> {};

TEST_P(AnimPlayOnce, TimingTable) {
  const PlayOnceCase& c = GetParam();
  test::Harness h;
  auto* p = h.world().CreateObject("actor")->AddScript<Player>();
  ASSERT_TRUE(animtest::Load(p->ani, animtest::UniformAni({1, 3}, c.duration)));
  p->seq = 1;  // a switch from sequence 0 on the first step
  h.StepFixed(static_cast<int>(c.ended.size()));
  EXPECT_EQ(p->ended, c.ended);
  EXPECT_EQ(p->frames, c.frames);
  EXPECT_EQ(p->ani.m_iSeq, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Durations, AnimPlayOnce,
    testing::Values(
        // Every duration 0, last frame 2: one frame per step; the end, then the end again each step.
        PlayOnceCase{0, {0, 0, 1, 1, 1}, {1, 2, 2, 2, 2}},
        // Duration 3: each frame for 4 steps; after the end, true once every 4 steps.
        PlayOnceCase{3,
                     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1},
                     {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2}}));

TEST(AnimFrameAni, PlayLoopWrapsAndRestartsBeyondTheLastFrame) {
  test::Harness h;
  auto* p = h.world().CreateObject("actor")->AddScript<Player>();
  ASSERT_TRUE(animtest::Load(p->ani, animtest::UniformAni({6, 3}, 0)));
  p->loop = true;
  p->ani.m_iFrame = 4;  // beyond sequence 1's last frame: restarts at 0
  p->seq = 1;
  h.StepFixed(7);
  EXPECT_EQ(p->frames, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));

  // A last frame before the end of the list: the loop never reaches the frames after it.
  fight::AniSpec spec = animtest::UniformAni({4}, 0);
  spec.lastFrames = {1};
  FrameAni ani;
  ASSERT_TRUE(animtest::Load(ani, spec));
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    ani.PlayLoop(0);
    seen.push_back(ani.m_iFrame);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 0, 1, 0, 1}));
}

TEST(AnimFrameAni, TimeScaleZeroHolds) {
  test::Harness h;
  auto* p = h.world().CreateObject("actor")->AddScript<Player>();
  ASSERT_TRUE(animtest::Load(p->ani, animtest::UniformAni({3}, 3)));
  p->loop = true;
  h.StepFixed(2);
  ASSERT_EQ(p->ani.m_iTick, 2);
  h.world().SetTimeScale(0);
  h.Step(120);  // no fixed steps run at all
  EXPECT_EQ(p->frames.size(), 2u);
  // Called anyway (an actor's own timer), nothing moves.
  for (int i = 0; i < 50; ++i) {
    p->ani.PlayLoop(0);
    EXPECT_FALSE(p->ani.PlayOnce(0));
  }
  EXPECT_EQ(p->ani.m_iTick, 2);
  EXPECT_EQ(p->ani.m_iFrame, 0);
  h.world().SetTimeScale(1);
  h.StepFixed(2);
  EXPECT_EQ(p->ani.m_iFrame, 1);
}

TEST(AnimFrameAni, PlayOnceDoesNotSwitchFromAFrameTheNewSequenceLacks) {
  FrameAni ani;
  ASSERT_TRUE(animtest::Load(ani, animtest::UniformAni({5, 2}, 0)));
  ani.m_iFrame = 3;
  EXPECT_FALSE(ani.PlayOnce(1));
  EXPECT_EQ(ani.m_iSeq, 0);
  EXPECT_EQ(ani.m_iFrame, 3);
  ani.Rewind();  // what owners do when they change action
  EXPECT_FALSE(ani.PlayOnce(1));
  EXPECT_EQ(ani.m_iSeq, 1);
  EXPECT_TRUE(ani.PlayOnce(1));
}

TEST(AnimFrameAni, OutOfRangeAnswersFalseAndChangesNothing) {
  FrameAni ani;
  EXPECT_FALSE(ani.PlayOnce(0));  // nothing loaded
  ani.PlayLoop(0);
  EXPECT_FALSE(ani.IsLastFrame(0));
  EXPECT_FALSE(ani.GetPose(0, 0, 1).has_value());
  ASSERT_TRUE(animtest::Load(ani, animtest::UniformAni({3}, 0)));
  for (int seq : {-1, 1, 1000}) {
    EXPECT_FALSE(ani.PlayOnce(seq));
    ani.PlayLoop(seq);
    EXPECT_FALSE(ani.IsLastFrame(seq));
  }
  EXPECT_EQ(ani.m_iSeq, 0);
  EXPECT_EQ(ani.m_iFrame, 0);
  EXPECT_EQ(ani.m_iTick, 0);
  ani.m_iFrame = -3;
  EXPECT_FALSE(ani.PlayOnce(0));
  ani.PlayLoop(0);
  EXPECT_EQ(ani.m_iFrame, -3);
  EXPECT_EQ(ani.m_iTick, 0);
}

TEST(AnimFrameAni, IsLastFrameRewindNextFrame) {
  FrameAni ani;
  ASSERT_TRUE(animtest::Load(ani, animtest::UniformAni({3}, 0)));
  EXPECT_FALSE(ani.IsLastFrame(0));
  ani.NextFrame();
  ani.NextFrame();
  EXPECT_TRUE(ani.IsLastFrame(0));
  ani.NextFrame();
  EXPECT_FALSE(ani.IsLastFrame(0));  // past the list: out of range
  ani.m_iTick = 5;
  ani.Rewind();
  EXPECT_EQ(ani.m_iFrame, 0);
  EXPECT_EQ(ani.m_iTick, 0);
}

TEST(AnimFrameAni, EmptySequenceEndsAtOnceAndDrawsNothing) {
  FrameAni ani;
  ASSERT_TRUE(animtest::Load(ani, animtest::UniformAni({3, 0, 2}, 0)));
  ASSERT_TRUE(ani.m_pSeqList[1].m_pFrameList.empty());
  ani.m_iFrame = 2;
  EXPECT_TRUE(ani.PlayOnce(1));  // an owner waiting for the end goes on
  EXPECT_EQ(ani.m_iSeq, 1);
  EXPECT_EQ(ani.m_iFrame, 0);
  EXPECT_TRUE(ani.PlayOnce(1));
  EXPECT_FALSE(ani.GetPose(0, 0, 1).has_value());
  EXPECT_FALSE(ani.IsLastFrame(1));

  ani.m_iSeq = 0;
  ani.PlayLoop(1);
  EXPECT_EQ(ani.m_iSeq, 1);
  EXPECT_EQ(ani.m_iFrame, 0);

  test::Harness h;  // a paused game holds here too
  h.world().SetTimeScale(0);
  EXPECT_FALSE(ani.PlayOnce(1));
}

TEST(AnimFrameAni, PoseFollowsFacing) {
  fight::AniSpec spec(1, 1);
  spec.Cell(0, 0) = fight::AniCell{12, 7, 0, -3, 0};
  FrameAni ani;
  ASSERT_TRUE(animtest::Load(ani, spec));

  auto right = ani.GetPose(100, 50, 1);
  ASSERT_TRUE(right.has_value());
  EXPECT_EQ(right->sprite, "ani_12");
  EXPECT_TRUE(right->placed);
  EXPECT_FALSE(right->mirrored);
  EXPECT_FLOAT_EQ(right->x, 93);
  EXPECT_FLOAT_EQ(right->y, 47);

  auto left = ani.GetPose(100, 50, 2);
  ASSERT_TRUE(left.has_value());
  EXPECT_TRUE(left->mirrored);
  EXPECT_FLOAT_EQ(left->x, 107);
  EXPECT_FLOAT_EQ(left->y, 47);

  for (int dir : {0, 3, -1}) {
    auto other = ani.GetPose(100, 50, dir);
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->sprite, "ani_12");  // the picture changes, the placement does not
    EXPECT_FALSE(other->placed);
  }
}

TEST(AnimFrameAni, LoadReplacesAndClearEmpties) {
  FrameAni ani;
  ASSERT_TRUE(animtest::Load(ani, animtest::UniformAni({3, 3, 3}, 0)));
  ASSERT_TRUE(ani.LoadBytes(fight::WriteFrameAni(animtest::UniformAni({2}, 0)), "p_"));
  EXPECT_EQ(ani.m_pSeqList.size(), 1u);
  EXPECT_EQ(ani.m_szSprPrefix, "p_");
  ani.Clear();
  EXPECT_TRUE(ani.m_pSeqList.empty());
  EXPECT_FALSE(ani.PlayOnce(0));
}

// ---- named-sprite slots

namespace {

// Steps a slot once per frame of exactly 1/64 s, so the times compare exactly.
std::vector<int> SlotTrace(test::Harness& h, FrameAni& ani, int frames, int step, bool once,
                           std::vector<int>* ends = nullptr) {
  std::vector<int> seen;
  for (int i = 0; i < frames; ++i) {
    h.Step(1);
    if (once) {
      const bool end = ani.StepSlotOnce(0);
      if (ends) ends->push_back(end ? 1 : 0);
    } else {
      ani.StepSlotLoop(0, step);
    }
    seen.push_back(ani.GetSlotFrame(0));
  }
  return seen;
}

std::vector<int> EveryNth(const std::vector<int>& v, std::size_t n) {
  std::vector<int> out;
  for (std::size_t i = n - 1; i < v.size(); i += n) out.push_back(v[i]);
  return out;
}

}  // namespace

TEST(AnimSlots, LoopStepsOneNumberPerDelay) {
  test::Harness h;
  h.SetFrameTime(1.0f / 64);
  FrameAni ani;
  ani.SetSlot(0, 0, 3, 0.125f, "p");  // 8 frames a step
  EXPECT_EQ(ani.m_iCurSlot, -1);
  EXPECT_FALSE(ani.GetSlotSpriteName().has_value());
  const auto trace = SlotTrace(h, ani, 48, 1, false);
  EXPECT_EQ(EveryNth(trace, 8), (std::vector<int>{1, 2, 3, 0, 1, 2}));
  EXPECT_EQ(trace[6], 0);  // not before the delay has passed
  EXPECT_EQ(ani.m_iCurSlot, 0);
  EXPECT_EQ(ani.GetSlotSpriteName(), "p2");

  ani.SetSlot(0, 0, 3, 0.125f, "p");
  EXPECT_EQ(EveryNth(SlotTrace(h, ani, 32, 2, false), 8), (std::vector<int>{2, 0, 2, 0}));
}

TEST(AnimSlots, GameTimeDrivesThem) {
  test::Harness h;
  h.SetFrameTime(1.0f / 64);
  FrameAni ani;
  ani.SetSlot(0, 0, 9, 0.125f, "p");
  h.world().SetTimeScale(0.5f);
  EXPECT_EQ(EveryNth(SlotTrace(h, ani, 32, 1, false), 16), (std::vector<int>{1, 2}));
  h.world().SetTimeScale(0);
  EXPECT_EQ(SlotTrace(h, ani, 40, 1, false).back(), 2);
}

TEST(AnimSlots, OnceStopsOnTheEndFrame) {
  test::Harness h;
  h.SetFrameTime(1.0f / 64);
  FrameAni ani;
  ani.SetSlot(3, 0, 3, 0, "x");  // no delay: a step every call
  ani.SetSlot(0, 0, 3, 0.0f, "p");
  std::vector<int> ends;
  EXPECT_EQ(SlotTrace(h, ani, 5, 1, true, &ends), (std::vector<int>{1, 2, 3, 3, 3}));
  EXPECT_EQ(ends, (std::vector<int>{0, 0, 0, 1, 1}));
  EXPECT_EQ(ani.GetSlotFrame(3), 0);  // slots are independent
  ani.RewindSlots();
  EXPECT_EQ(ani.GetSlotFrame(0), 0);
  ani.SetSlotDelay(0, 2.5f);
  EXPECT_FLOAT_EQ(ani.m_fSlotDelay[0], 2.5f);
}

TEST(AnimSlots, SlotsOutsideTheRangeAreRefused) {
  test::Harness h;
  FrameAni ani;
  ani.SetSlot(0, 4, 6, 0, "p");
  ani.StepSlotLoop(0, 1);
  const FrameAni before = ani;
  for (int slot : {-1, 20, 21, -100000}) {
    EXPECT_EQ(ani.GetSlotFrame(slot), -1);
    ani.SetSlot(slot, 1, 2, 0, "q");
    ani.StepSlotLoop(slot, 1);
    EXPECT_FALSE(ani.StepSlotOnce(slot));
    ani.SetSlotDelay(slot, 1);
  }
  EXPECT_TRUE(h.Logged("slots are 0 to 19"));
  EXPECT_EQ(ani.m_iCurSlot, before.m_iCurSlot);
  EXPECT_EQ(ani.m_iSlotFrame, before.m_iSlotFrame);
  EXPECT_EQ(ani.m_szSlotPrefix, before.m_szSlotPrefix);
  ani.m_iCurSlot = 20;  // set from outside: draws nothing rather than reading past the slots
  EXPECT_FALSE(ani.GetSlotSpriteName().has_value());
}

TEST(AnimSlots, FreshPlayer) {
  FrameAni ani;
  EXPECT_EQ(ani.m_iCurSlot, 0);
  EXPECT_EQ(ani.GetSlotSpriteName(), "0");
  EXPECT_EQ(ani.m_iSeq, 0);
  EXPECT_TRUE(ani.m_pSeqList.empty());
}
