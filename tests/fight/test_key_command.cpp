// The direction buffer, captured frame by frame as the battle loop does, and its pattern check.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/global.h"
#include "engine/prefs.h"
#include "fight/input/key_command.h"
#include "harness/harness.h"

namespace {

using eng::KeyCode;
using fight::KeyCommand;

// Captures once a frame while live, as the battle loop's key step does.
class Capture : public eng::Script {
 public:
  // Turned off by a test to stand for frames in which the battle loop does not read keys.
  bool live = true;
  void Update() override {
    if (live) KeyCommand::Instance()->InputCommand();
  }
};

// Each H().Step() is one capture through the Driver object, so the tests can count KeyTime in
// frames. Direction codes are 2 down, 4 left, 6 right and 8 up.
class KeyCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
    h_ = std::make_unique<test::Harness>();
    core::Global* g = core::Global::Instance();  // first, so its axes are read before a capture
    ASSERT_NE(g, nullptr);
    // Every key slot is empty until this runs, so without it an arrow press would match no
    // direction and no code would be stored.
    g->InitKey();
    capture_ = H().world().CreateObject("Driver")->AddScript<Capture>();
    kc_ = KeyCommand::Instance();
    ASSERT_NE(kc_, nullptr);
  }
  void TearDown() override {
    h_.reset();
    eng::Prefs::SetShared(nullptr);
  }
  test::Harness& H() { return *h_; }
  KeyCommand& KC() { return *kc_; }

  // A press of one frame, then a frame with it released.
  void TapDir(KeyCode k) {
    // One tap takes two captures. The released one is needed because a direction gives a new code
    // only after it has been let go.
    H().Press(k);
    H().Step();
    H().Release(k);
    H().Step();
  }
  // KeyCount can run past the 30 slots when several directions arrive in one frame, so the range
  // is cut to the size of the buffer.
  std::vector<int> Codes() const { return {kc_->CommandStream.begin(), kc_->CommandStream.begin() + std::min(kc_->KeyCount, 30)}; }

  std::unique_ptr<test::Harness> h_;
  Capture* capture_ = nullptr;
  KeyCommand* kc_ = nullptr;
};

TEST_F(KeyCommandTest, InstanceIsFoundOrCreatedAndRemembered) {
  EXPECT_EQ(KC().gameObject()->name, "KeyCommand");
  EXPECT_EQ(KeyCommand::Instance(), kc_);
  for (int c : KC().CommandStream) EXPECT_EQ(c, 0);
  EXPECT_EQ(KC().KeyCount, 0);

  H().world().Destroy(KC().gameObject());
  // From here kc_ belongs to a destroyed object, so the rest of the test asks Instance() again
  // instead of using KC().
  H().Step();
  // Gone: one placed in the scene is found before a new one is made.
  KeyCommand* placed = H().world().CreateObject("Placed")->AddScript<KeyCommand>();
  EXPECT_EQ(KeyCommand::Instance(), placed);
  EXPECT_EQ(KeyCommand::Instance(), placed);
}

// KeyTime counts captures and KeyTime2 holds the capture of the latest press. The press is capture
// 1, the five held frames are 2 to 6, the release is 7 and the second press is 8.
TEST_F(KeyCommandTest, DoubleTapFrameByFrame) {
  H().Press(KeyCode::LeftArrow);
  H().Step();  // capture 1: the press
  EXPECT_EQ(KC().KeyTime, 1);
  EXPECT_EQ(KC().KeyTime2, 1);
  EXPECT_EQ(Codes(), (std::vector<int>{4}));
  EXPECT_TRUE(KC().m_bLtHeld);
  EXPECT_EQ(KC().CommandCheck(), 0) << "one code is no pattern";

  H().Step(5);  // held: no new code
  EXPECT_EQ(Codes(), (std::vector<int>{4}));
  EXPECT_EQ(KC().KeyTime2, 1);

  H().Release(KeyCode::LeftArrow);
  H().Step();
  EXPECT_FALSE(KC().m_bLtHeld);
  H().Press(KeyCode::LeftArrow);
  H().Step();  // capture 8
  EXPECT_EQ(Codes(), (std::vector<int>{4, 4}));
  EXPECT_EQ(KC().KeyTime2, 8);
  EXPECT_EQ(KC().CommandCheck(), 1) << "left, left: run left";
  H().Release(KeyCode::LeftArrow);

  H().Step();
  TapDir(KeyCode::RightArrow);
  TapDir(KeyCode::RightArrow);
  // The older left codes stay in the buffer, yet the check looks at the newest end and finds
  // right, right.
  EXPECT_EQ(Codes(), (std::vector<int>{4, 4, 6, 6}));
  EXPECT_EQ(KC().CommandCheck(), 2) << "right, right: run right";
}

TEST_F(KeyCommandTest, DirectionsOfOneFrameGoInRightLeftDownUpOrder) {
  // The keys are pressed in the reverse of the stored order, which shows that the order comes from
  // the capture and not from the presses.
  for (KeyCode k : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow}) H().Press(k);
  H().Step();
  EXPECT_EQ(Codes(), (std::vector<int>{6, 4, 2, 8}));
  EXPECT_EQ(KC().CommandCheck(), 10) << "the last two are down, up";
}

TEST_F(KeyCommandTest, TheJoystickPressesWhenItLeavesTheDeadZone) {
  H().SetAxis("Horizontal", -0.1f);
  H().Step();
  EXPECT_EQ(KC().KeyCount, 0) << "inside the dead zone";
  H().SetAxis("Horizontal", -0.6f);
  // Three frames at -0.6 give one code, since the stick counts as held after the first. Going back
  // to 0 lets go, so -1 is a second press.
  H().Step(3);
  H().SetAxis("Horizontal", 0);
  H().Step();
  H().SetAxis("Horizontal", -1);
  H().Step();
  EXPECT_EQ(Codes(), (std::vector<int>{4, 4}));
  EXPECT_EQ(KC().CommandCheck(), 1);
}

TEST_F(KeyCommandTest, ClearsAfterMoreThanThirtyQuietFrames) {
  TapDir(KeyCode::DownArrow);  // capture 1 is the press
  ASSERT_EQ(KC().KeyTime2, 1);
  // The tap used captures 1 and 2, so 29 more reach 31. 31 - 1 is 30, which is not yet more than
  // 30; capture 32 makes it 31 and clears the codes and both times.
  H().Step(29);  // capture 31: 30 frames after the press
  EXPECT_EQ(KC().KeyTime, 31);
  EXPECT_EQ(Codes(), (std::vector<int>{2}));
  H().Step();  // capture 32: 31 quiet frames
  EXPECT_EQ(KC().KeyCount, 0);
  EXPECT_EQ(KC().KeyTime, 0);
  EXPECT_EQ(KC().KeyTime2, 0);
  EXPECT_EQ(KC().CommandStream[0], 0);

  // With nothing pressed since, nothing clears and time just counts.
  H().Step(100);
  EXPECT_EQ(KC().KeyTime, 100);

  // A key held through the clear is not taken again until it is pressed anew.
  H().Press(KeyCode::UpArrow);
  // Time stood at 100, so the press is capture 101 and the clear comes at 132, the 32nd of these
  // 40 frames. The held flag survives the clear, and so the key still being down adds no new code.
  H().Step(40);
  EXPECT_EQ(KC().KeyCount, 0) << "cleared 31 frames after the press";
  EXPECT_TRUE(KC().m_bUpHeld);
  H().Step(5);
  EXPECT_EQ(KC().KeyCount, 0);
}

TEST_F(KeyCommandTest, CaptureStopsWhileNotLive) {
  capture_->live = false;
  TapDir(KeyCode::LeftArrow);
  // Time stands still too, so frames without capture do not count toward the quiet limit.
  EXPECT_EQ(KC().KeyTime, 0);
  EXPECT_EQ(KC().KeyCount, 0);
}

TEST_F(KeyCommandTest, WrapsTheWritePositionAfterThirtyCodes) {
  // Even turns tap left and odd turns right, so slot 28 ends up with 4 and the extra right press
  // fills slot 29 with 6. Taps two frames apart never reach the quiet limit.
  for (int i = 0; i < 29; ++i) TapDir(i % 2 ? KeyCode::RightArrow : KeyCode::LeftArrow);
  H().Press(KeyCode::RightArrow);
  H().Step();
  EXPECT_EQ(KC().KeyCount, 30);
  EXPECT_EQ(KC().CommandStream[0], 4);
  EXPECT_EQ(KC().CommandStream[29], 6);
  EXPECT_EQ(KC().CommandCheck(), 0) << "left, right";
  H().Release(KeyCode::RightArrow);
  H().Step();
  // The wrap happens at the start of a capture and needs no new press. Unlike the quiet clear, it
  // resets only the position and leaves the codes where they are.
  EXPECT_EQ(KC().KeyCount, 0) << "the next capture wraps the position";
  EXPECT_EQ(KC().CommandStream[29], 6);

  TapDir(KeyCode::LeftArrow);
  EXPECT_EQ(KC().KeyCount, 1);
  EXPECT_EQ(KC().CommandStream[0], 4);
  EXPECT_EQ(KC().CommandStream[1], 6) << "older codes stay in place";
  EXPECT_EQ(KC().CommandCheck(), 0) << "only codes since the wrap count: one is no pattern";
  TapDir(KeyCode::LeftArrow);
  EXPECT_EQ(KC().KeyCount, 2);
  EXPECT_EQ(KC().CommandCheck(), 1);
}

TEST_F(KeyCommandTest, PressesPastTheEndAreCountedButLost) {
  for (int i = 0; i < 29; ++i) TapDir(i % 2 ? KeyCode::RightArrow : KeyCode::LeftArrow);
  for (KeyCode k : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow}) H().Press(k);
  // 29 codes are stored already, and the four new ones are taken right, left, down, up. Right goes
  // into slot 29; the other three only raise the count to 33.
  H().Step();
  EXPECT_EQ(KC().KeyCount, 33);
  EXPECT_EQ(KC().CommandStream[29], 6) << "only the first fitted";
  EXPECT_EQ(KC().CommandCheck(), 0) << "beyond the buffer reads as nothing";
  for (KeyCode k : {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow}) H().Release(k);
  H().Step();
  EXPECT_EQ(KC().KeyCount, 0) << "the next capture wraps";
}

TEST(KeyCommandPatterns, LatestCodesGiveTheFirstMatchingRow) {
  struct Case {
    std::vector<int> codes;  // oldest first
    int result;
  };
  // Longer patterns win over the shorter ones they end with: {2, 4, 2, 6} gives 9 although its
  // last two codes alone would give 4. Codes before a match are ignored, so {8, 2, 6} still gives
  // 4, while {4, 4, 4, 4, 6} gives 0 because its newest pair is 4, 6.
  const Case cases[] = {
      {{}, 0},           {{4}, 0},           {{2}, 0},
      {{2, 4, 2, 6}, 9}, {{2, 6, 2, 4}, 8},  {{6, 2, 6}, 6},    {{4, 2, 4}, 5},
      {{2, 6}, 4},       {{2, 4}, 3},        {{4, 4}, 1},       {{6, 6}, 2},
      {{2, 8}, 10},      {{2, 2}, 7},        {{6, 4}, 0},       {{8, 2}, 0},
      {{4, 6, 6}, 2},    {{8, 2, 6}, 4},     {{4, 2, 6}, 4},    {{6, 2, 4, 2, 6}, 9},
      {{8, 6, 2, 6}, 6}, {{6, 4, 2, 4}, 5},  {{8, 8}, 0},       {{4, 4, 4, 4, 6}, 0},
  };
  test::Harness h;
  KeyCommand* kc = h.world().CreateObject("KeyCommand")->AddScript<KeyCommand>();
  for (const Case& c : cases) {
    kc->InitCommand();
    // The buffer is written directly and no frame is run, so neither key state nor the quiet limit
    // plays a part.
    for (size_t i = 0; i < c.codes.size(); ++i) kc->CommandStream[i] = c.codes[i];
    kc->KeyCount = static_cast<int>(c.codes.size());
    EXPECT_EQ(kc->CommandCheck(), c.result) << testing::PrintToString(c.codes);
  }
  // Positions before the first read 0, whatever the rest of the buffer holds.
  kc->CommandStream.fill(2);
  // Slots 2 to 29 still hold 2, but with a count of 2 only the pair 6, 6 may be read. Reading
  // around the end of the buffer would find false patterns.
  kc->CommandStream[0] = 6;
  kc->CommandStream[1] = 6;
  kc->KeyCount = 2;
  EXPECT_EQ(kc->CommandCheck(), 2);
}

}  // namespace
