// Global's key table and key queries: both key slots, the on-screen joystick and buttons, and
// the escape key.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/global.h"
#include "core/msg_box.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "harness/harness.h"
#include "harness/ui_harness.h"

namespace {

using core::Global;
using eng::KeyCode;

// The tests press keys on the harness and then run a frame, because Global's queries see a key
// only once a frame has taken it in. The on-screen flags are set straight on Global and need no
// frame.
class GlobalKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>());  // in memory: nothing reaches the disk
    h_ = std::make_unique<test::Harness>();
    g_ = Global::Instance();
    ASSERT_NE(g_, nullptr);
  }
  void TearDown() override {
    h_.reset();
    eng::Prefs::SetShared(nullptr);
  }
  test::Harness& H() { return *h_; }
  Global& G() { return *g_; }

  std::unique_ptr<test::Harness> h_;
  Global* g_ = nullptr;
};

using Query = bool (Global::*)(bool);
// Ties one query to its two slots, so a single loop can check all eight actions in the same way.
struct ActionCase {
  const char* name;
  Query query;
  int slot;  // the first key's slot; the second is slot + 8
};
constexpr ActionCase kActions[] = {
    {"up", &Global::CheckUpKey, 0},       {"down", &Global::CheckDnKey, 1},
    {"left", &Global::CheckLtKey, 2},     {"right", &Global::CheckRtKey, 3},
    {"hand", &Global::CheckHandKey, 4},   {"foot", &Global::CheckFootKey, 5},
    {"defense", &Global::CheckDefenseKey, 6}, {"skill", &Global::CheckSkillKey, 7},
};

TEST_F(GlobalKeys, InitKeyFillsTheDefaultTable) {
  // The table is not filled by creating Global; a caller has to run InitKey before any key works.
  for (KeyCode k : G().m_pKey) EXPECT_EQ(k, KeyCode::None) << "every slot starts empty";
  G().InitKey();
  // Listed in slot order from 8 to 15: up, down, left, right, hand, foot, defense, skill. Defense
  // has no second key, so slot 14 stays empty and only the first slot serves it.
  const KeyCode second[8] = {KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow,
                             KeyCode::Z,       KeyCode::X,         KeyCode::None,      KeyCode::C};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(G().m_pKey[i + 8], second[i]) << "slot " << i + 8;
  // The numeric values are pinned as well as the names. They do not follow slot order: left in
  // slot 10 is 276, while right in slot 11 is 275.
  EXPECT_EQ(static_cast<int>(G().m_pKey[8]), 273);
  EXPECT_EQ(static_cast<int>(G().m_pKey[10]), 276);
  EXPECT_EQ(static_cast<int>(G().m_pKey[11]), 275);
  EXPECT_EQ(static_cast<int>(G().m_pKey[12]), 122);
  // The first keys: directions come from the pad's d-pad (the arrows), actions from its buttons.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(G().m_pKey[i], KeyCode::None) << "slot " << i;
  EXPECT_EQ(G().m_pKey[4], KeyCode::JoystickButton2);
  EXPECT_EQ(G().m_pKey[5], KeyCode::JoystickButton0);
  EXPECT_EQ(G().m_pKey[6], KeyCode::JoystickButton1);
  EXPECT_EQ(G().m_pKey[7], KeyCode::JoystickButton3);
}

// Every query, through each of its two slots: down this frame, held later, gone on release.
TEST_F(GlobalKeys, EachQueryReadsBothSlotsPressedAndHeld) {
  for (const ActionCase& a : kActions) {
    for (int slot : {a.slot, a.slot + 8}) {
      SCOPED_TRACE(std::string(a.name) + " slot " + std::to_string(slot));
      // With every other slot emptied, only the slot under test can answer, so a query that reads
      // a wrong slot fails here.
      G().m_pKey.fill(KeyCode::None);
      G().m_pKey[slot] = KeyCode::Q;
      Global& g = G();
      EXPECT_FALSE((g.*a.query)(true));
      EXPECT_FALSE((g.*a.query)(false));

      // The argument picks the form: true asks whether the key went down in this frame, false
      // whether it is down at all. Both hold in the first frame, and only the second in the next.
      H().Press(KeyCode::Q);
      H().Step();
      EXPECT_TRUE((g.*a.query)(true)) << "went down this frame";
      EXPECT_TRUE((g.*a.query)(false));
      H().Step();
      EXPECT_FALSE((g.*a.query)(true)) << "a held key is not pressed again";
      EXPECT_TRUE((g.*a.query)(false));
      // The release also leaves Q up for the next slot in the loop, which begins by expecting no
      // answer.
      H().Release(KeyCode::Q);
      H().Step();
      EXPECT_FALSE((g.*a.query)(true));
      EXPECT_FALSE((g.*a.query)(false)) << "released";
    }
  }
}

TEST_F(GlobalKeys, KeysOfOtherActionsAndEmptySlotsDoNotCount) {
  G().InitKey();
  H().Press(KeyCode::Z);  // hand
  H().Press(KeyCode::Space);  // bound to nothing
  H().Step();
  EXPECT_TRUE(G().CheckHandKey(true));
  // Defense has an empty slot here and so do the first keys of the directions, so this also shows
  // that None does not match an unbound key such as Space.
  for (Query q : {&Global::CheckUpKey, &Global::CheckDnKey, &Global::CheckLtKey, &Global::CheckRtKey,
                  &Global::CheckFootKey, &Global::CheckDefenseKey, &Global::CheckSkillKey}) {
    EXPECT_FALSE((G().*q)(true));
    EXPECT_FALSE((G().*q)(false));
  }
}

TEST_F(GlobalKeys, ShortTapBetweenFramesCountsAsPressedOnce) {
  G().InitKey();
  // Both events arrive before one frame. The press must survive the release, or a quick tap would
  // be lost whenever the frame rate is low.
  H().Press(KeyCode::X);
  H().Release(KeyCode::X);
  H().Step();
  EXPECT_TRUE(G().CheckFootKey(true));
  H().Step();
  EXPECT_FALSE(G().CheckFootKey(true));
  EXPECT_FALSE(G().CheckFootKey(false));
}

// The joystick's axes, read each frame by Global from the "Movement" axes: a held direction
// beyond 0.2 of deflection, never a press.
TEST_F(GlobalKeys, JoystickCountsOnlyAsAHeldDirectionBeyondTheDeadZone) {
  struct Case {
    float lt, up;
    bool left, right, down, upHeld;
  };
  // The limit itself counts: 0.2 is held and 0.19 is not. A positive horizontal value means right,
  // despite the name m_fJoystickLt, and a negative vertical one means down. At {0.7, -0.7} right
  // and down are held at once.
  const Case cases[] = {
      {0, 0, false, false, false, false},       {0.19f, -0.19f, false, false, false, false},
      {0.2f, 0, false, true, false, false},     {-0.2f, 0, true, false, false, false},
      {0, 0.2f, false, false, false, true},     {0, -0.2f, false, false, true, false},
      {-1, 1, true, false, false, true},        {0.7f, -0.7f, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "axes " << c.lt << ", " << c.up);
    H().SetAxis("Horizontal", c.lt);
    H().SetAxis("Vertical", c.up);
    H().Step();
    EXPECT_FLOAT_EQ(G().m_fJoystickLt, c.lt);
    EXPECT_FLOAT_EQ(G().m_fJoystickUp, c.up);
    EXPECT_EQ(G().CheckLtKey(false), c.left);
    EXPECT_EQ(G().CheckRtKey(false), c.right);
    EXPECT_EQ(G().CheckDnKey(false), c.down);
    EXPECT_EQ(G().CheckUpKey(false), c.upHeld);
    // Code that waits for a press gets nothing from the stick, so such code has to find the start
    // of a push itself, from the held state.
    for (Query q : {&Global::CheckUpKey, &Global::CheckDnKey, &Global::CheckLtKey, &Global::CheckRtKey})
      EXPECT_FALSE((G().*q)(true)) << "the joystick never presses";
  }
}

TEST_F(GlobalKeys, OnScreenHandButtonActsAsAHeldKey) {
  G().m_bButtonA = true;
  // No frame runs in this loop, and the flag answers both forms each time. A real key differs, as
  // its press form holds for one frame only.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(G().CheckHandKey(false));
    EXPECT_TRUE(G().CheckHandKey(true));
  }
  EXPECT_TRUE(G().m_bButtonA) << "the hand button is kept until it is let go";
  G().m_bButtonA = false;
  EXPECT_FALSE(G().CheckHandKey(false));
}

// A foot or skill tap is used up by the first query that sees it, whichever form it asks.
TEST_F(GlobalKeys, OnScreenFootAndSkillTapsAreConsumedOnce) {
  struct Case {
    bool Global::*flag;
    Query query;
  };
  // Each case pairs a flag with the query that reads it, through pointers to members, so both
  // buttons go through the same steps.
  for (Case c : {Case{&Global::m_bButtonB, &Global::CheckFootKey}, Case{&Global::m_bButtonSkill, &Global::CheckSkillKey}}) {
    for (bool form : {true, false}) {
      G().*c.flag = true;
      // The query has a side effect: it clears the flag. Asking twice in one frame therefore gives
      // true and then false, so a caller that needs the answer again must keep it.
      EXPECT_TRUE((G().*c.query)(form));
      EXPECT_FALSE(G().*c.flag);
      EXPECT_FALSE((G().*c.query)(true));
      EXPECT_FALSE((G().*c.query)(false));
    }
  }
  // The other on-screen flags do not leak into the defense key.
  G().m_bButtonA = G().m_bButtonB = G().m_bButtonSkill = true;
  EXPECT_FALSE(G().CheckDefenseKey(true));
  EXPECT_FALSE(G().CheckDefenseKey(false));
}

bool QuestionShown(test::Harness& h) {
  // A popup that cannot be found counts as not shown, so the callers need no null check of their
  // own.
  eng::GameObject* o = h.Find("QuestionPopup");
  return o && o->activeInHierarchy();
}

TEST_F(GlobalKeys, EscapeAsksBeforeQuittingAndASecondEscapeAnswersNo) {
  H().Tap(KeyCode::Escape);
  H().Step(1);
  ASSERT_TRUE(QuestionShown(H()));
  EXPECT_EQ(test::LabelText(H(), "QuestionText"), Global::GetLocalizedString("UITexts", "quit?"));
  EXPECT_EQ(core::MsgBox::Instance()->m_iMsgType, core::MsgBox::kQuestionQuit);
  // The same key opens the question and answers it, so each press may do only one of the two. If
  // one press did both, the question would close as soon as it opened.
  H().Tap(KeyCode::Escape);
  H().Step(1);
  EXPECT_FALSE(QuestionShown(H()));
  EXPECT_FALSE(H().Logged("quitting"));
  // An open message is closed by Escape; the question waits for the next press.
  core::MsgBox::Instance()->ShowMsg("hello");
  H().Tap(KeyCode::Escape);
  H().Step(1);
  EXPECT_FALSE(H().Find("MsgPanel")->activeInHierarchy());
  EXPECT_FALSE(QuestionShown(H()));
  // Without a platform, yes is logged and harmless.
  H().Tap(KeyCode::Escape);
  H().Step(1);
  // The harness runs a world with no Platform, so the yes button has nothing to ask. It must leave
  // a log line and carry on.
  ASSERT_TRUE(test::ClickButton(H(), "QuestionOkButton"));
  EXPECT_TRUE(H().Logged("no platform to quit"));
}

TEST_F(GlobalKeys, YesToTheQuitQuestionAsksThePlatformToQuit) {
  eng::PlatformOptions opts;
  opts.headless = true;
  opts.width = 64;
  opts.height = 36;
  // A loop that is not asked to quit ends after five frames with 0. This keeps the test finite and
  // lets the first run return with the question still open.
  opts.maxFrames = 5;
  eng::Platform platform(H().world(), opts);
  ASSERT_TRUE(platform.Open());
  // Escape is not released, so it stays down through all five frames. Only its press counts;
  // otherwise the held key would answer the question in the next frame.
  H().Press(KeyCode::Escape);
  EXPECT_EQ(platform.Loop(), 0);
  EXPECT_FALSE(H().Logged("quitting")) << "Escape alone does not quit";
  ASSERT_TRUE(QuestionShown(H()));
  ASSERT_TRUE(test::ClickButton(H(), "QuestionOkButton"));
  const int64_t before = H().world().time().frameCount;
  EXPECT_EQ(platform.Loop(), 0);
  // Both runs return 0, so the return value cannot tell a quit from the frame limit. The frame
  // count does: at most one frame means that the quit ended it.
  EXPECT_LE(H().world().time().frameCount - before, 1) << "the loop ends once the quit is asked";
  EXPECT_TRUE(H().Logged("quitting"));
}

}  // namespace
