// The on-screen joystick: knob clamping, the axes it publishes and its release, driven by real
// pointer events through the UI.
#include <gtest/gtest.h>

#include <memory>

#include "core/global.h"
#include "engine/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "fight/joystick/virtual_joystick.h"
#include "fight/joystick/virtual_joystick_bg.h"
#include "harness/harness.h"
#include "harness/ui_harness.h"

namespace {

using eng::KeyCode;
using eng::Vec2;
using fight::VirtualJoystick;

// The presses below are offsets from this point, so kCentre + {60, 80} is 60 right of and 80 above
// the centre of the base.
constexpr Vec2 kCentre{-600, -250};  // the base's centre on the canvas
constexpr float kRadius = 100;       // half of the 200-unit base

// Each test gets a fresh harness with one pad on a canvas. Tests either call OnTouch directly or
// go through Down, MoveTo and Up, which send pointer events and run the frame that delivers them.
class JoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
    h_ = std::make_unique<test::Harness>();
    g_ = core::Global::Instance();
    eng::GameObject* canvas = H().world().CreateObject("Canvas");
    canvas->AddScript<eng::Canvas>();
    // The base is 200 units wide, and the pad works out its own radius of 100 from that.
    pad_ = VirtualJoystick::Build(canvas, kCentre, 2 * kRadius, 80, {600, 500});
    H().Step();  // the pad's first frame sets its radius
  }
  void TearDown() override {
    // The harness goes first, so whatever its teardown reads still finds the shared Prefs in
    // place.
    h_.reset();
    eng::Prefs::SetShared(nullptr);
  }
  test::Harness& H() { return *h_; }
  Vec2 Knob() const {
    // The position is local, so {0, 0} is the knob at rest wherever the pad sits on the canvas.
    eng::Vec3 p = pad_->m_rectJoystick->gameObject()->localPosition;
    EXPECT_EQ(p.z, 0);
    return {p.x, p.y};
  }
  void Down(Vec2 canvas) {
    // The pointer has to be in place before the button goes down, because the frame that follows
    // decides from that position what was hit.
    H().PointerAt(test::CanvasToPixels(H(), canvas));
    H().Press(KeyCode::Mouse0);
    H().Step();
  }
  // The button is left alone, so this is a drag only after Down and before Up.
  void MoveTo(Vec2 canvas) {
    H().PointerAt(test::CanvasToPixels(H(), canvas));
    H().Step();
  }
  void Up() {
    H().Release(KeyCode::Mouse0);
    H().Step();
  }
  // The pad publishes to two places, the input axes and Global's own fields. Both must already
  // agree when a touch is handled, as OnTouch is also checked without running a frame.
  void ExpectAxes(float x, float y) {
    EXPECT_NEAR(H().world().input().GetAxis("Horizontal"), x, 1e-4f);
    EXPECT_NEAR(H().world().input().GetAxis("Vertical"), y, 1e-4f);
    EXPECT_NEAR(g_->m_fJoystickLt, x, 1e-4f);
    EXPECT_NEAR(g_->m_fJoystickUp, y, 1e-4f);
  }

  std::unique_ptr<test::Harness> h_;
  core::Global* g_ = nullptr;
  VirtualJoystick* pad_ = nullptr;
};

TEST_F(JoystickTest, RadiusIsHalfTheBaseWidth) {
  EXPECT_FLOAT_EQ(pad_->m_fRadius, kRadius);
  EXPECT_FALSE(pad_->m_bTouch);
  EXPECT_EQ(Knob(), (Vec2{0, 0}));
  ExpectAxes(0, 0);
}

TEST_F(JoystickTest, KnobIsClampedToTheCircle) {
  struct Case {
    Vec2 offset, knob;
  };
  // Worked case: {300, 400} is 500 long, so it is scaled by 100/500 to {60, 80}, which is
  // published as axes 0.6 and 0.8. Offsets of length 100 or less pass through unscaled.
  const Case cases[] = {
      {{0, 0}, {0, 0}},          // at the centre: no direction, no division by zero
      {{60, 80}, {60, 80}},      // exactly on the circle: unchanged
      {{0, -100}, {0, -100}},    // on the circle, straight down
      {{-30, 20}, {-30, 20}},    // inside
      {{300, 400}, {60, 80}},    // outside: on the circle, same direction
      {{-1000, 0}, {-100, 0}},
      {{-3, -4}, {-3, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
    pad_->OnTouch(kCentre + c.offset);
    EXPECT_NEAR(Knob().x, c.knob.x, 1e-3f);
    EXPECT_NEAR(Knob().y, c.knob.y, 1e-3f);
    EXPECT_LE(Knob().Length(), kRadius + 1e-3f);
    ExpectAxes(c.knob.x / kRadius, c.knob.y / kRadius);
  }
}

TEST_F(JoystickTest, PressDragAndReleaseOnThePad) {
  Down(kCentre + Vec2{30, -40});
  EXPECT_TRUE(pad_->m_bTouch);
  EXPECT_NEAR(Knob().x, 30, 1e-3f);
  EXPECT_NEAR(Knob().y, -40, 1e-3f);
  // An offset of 30 and -40 divided by the radius of 100.
  ExpectAxes(0.3f, -0.4f);

  MoveTo(kCentre + Vec2{0, 250});  // dragged far past the top of the circle
  EXPECT_TRUE(pad_->m_bTouch);
  EXPECT_NEAR(Knob().x, 0, 1e-3f);
  EXPECT_NEAR(Knob().y, kRadius, 1e-3f);
  ExpectAxes(0, 1);
  H().Step();  // Global's own read of the axes agrees
  EXPECT_TRUE(g_->CheckUpKey(false));
  EXPECT_FALSE(g_->CheckUpKey(true)) << "the joystick never presses";

  MoveTo(kCentre + Vec2{-50, 0});  // back inside, to the left
  EXPECT_NEAR(Knob().x, -50, 1e-3f);
  EXPECT_NEAR(Knob().y, 0, 1e-3f);
  H().Step();
  // The axis is -0.5 here, past the 0.2 that Global needs to count a held direction, while the
  // vertical axis is back at 0.
  EXPECT_TRUE(g_->CheckLtKey(false));
  EXPECT_FALSE(g_->CheckUpKey(false));

  MoveTo({900, 500});  // released far from the pad still lets go
  Up();
  EXPECT_FALSE(pad_->m_bTouch);
  EXPECT_EQ(Knob(), (Vec2{0, 0}));
  ExpectAxes(0, 0);
  H().Step();
  EXPECT_FALSE(g_->CheckLtKey(false));
}

TEST_F(JoystickTest, TheTouchAreaSteersThePad) {
  Down(kCentre + Vec2{200, 0});  // on the area, outside the base
  EXPECT_TRUE(pad_->m_bTouch);
  EXPECT_NEAR(Knob().x, kRadius, 1e-3f) << "only the clamped knob is ever left in place";
  EXPECT_NEAR(Knob().y, 0, 1e-3f);
  ExpectAxes(1, 0);

  // This offset is about 282.8 long, so each part shrinks to -200 * 100 / 282.8, or -70.71. Both
  // axes are then about -0.71, which holds left and down together.
  MoveTo(kCentre + Vec2{-200, -200});
  EXPECT_NEAR(Knob().x, -kRadius * 0.70710678f, 1e-2f);
  EXPECT_NEAR(Knob().y, -kRadius * 0.70710678f, 1e-2f);
  H().Step();
  EXPECT_TRUE(g_->CheckLtKey(false));
  EXPECT_TRUE(g_->CheckDnKey(false));

  Up();
  EXPECT_FALSE(pad_->m_bTouch);
  EXPECT_EQ(Knob(), (Vec2{0, 0}));
  ExpectAxes(0, 0);
}

TEST_F(JoystickTest, ATouchOutsideTheAreaDoesNothing) {
  Down({600, 300});
  EXPECT_FALSE(pad_->m_bTouch);
  EXPECT_EQ(Knob(), (Vec2{0, 0}));
  Up();
}

TEST_F(JoystickTest, HidingThePadUnderTheFingerLetsGo) {
  Down(kCentre + Vec2{-90, 0});
  ASSERT_TRUE(pad_->m_bTouch);
  // No frame runs between hiding the area and the checks, so deactivation itself must centre the
  // knob and zero the axes. The later Up then reaches a pad that has already let go.
  H().Find("JoystickArea")->SetActive(false);
  EXPECT_FALSE(pad_->m_bTouch);
  EXPECT_EQ(Knob(), (Vec2{0, 0}));
  ExpectAxes(0, 0);
  Up();
  H().Step();
  EXPECT_FALSE(g_->CheckLtKey(false));
}

TEST(JoystickSetUp, APadWithoutABaseIsLoggedAndStaysPut) {
  // This test does not use the fixture because it wires the pad by hand, with a knob but no base.
  // The inner block destroys the harness before the shared Prefs are cleared.
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
  {
    test::Harness h;
    eng::GameObject* o = h.world().CreateObject("Pad");
    auto* knob = h.world().CreateObject("Knob", o)->AddScript<eng::Image>();
    auto* pad = o->AddScript<VirtualJoystick>();
    pad->m_rectJoystick = knob;
    h.Step();
    EXPECT_TRUE(h.Logged("has no base"));
    // Without a base there is no radius to scale by, so a press must leave the knob and the axes
    // at zero.
    pad->OnPointerDown({50, 50});
    EXPECT_EQ(knob->gameObject()->localPosition.x, 0);
    EXPECT_EQ(pad->Axes(), (Vec2{0, 0}));
    pad->OnPointerUp({50, 50}, true);
    EXPECT_FALSE(pad->m_bTouch);
  }
  eng::Prefs::SetShared(nullptr);
}

}  // namespace
