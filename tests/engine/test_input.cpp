/*
 * Checks how key, stick and controller input turns into the per-frame state the game reads from
 * its world's Input. The early tests feed it through the harness or by direct axis calls, and the
 * changes are read after a Step. The key table test needs no world and compares the conversions to
 * and from SDL key codes. The last test takes the longer path: events go into SDL's queue, and the
 * platform's loop carries them to the same Input.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/platform.h"
#include "harness/harness.h"

namespace {
using eng::KeyCode;

TEST(Input, PressedHeldReleasedAcrossFrames) {
  test::Harness h;
  auto& in = h.world().input();
  h.Press(KeyCode::Z);
  h.Step();
  EXPECT_TRUE(in.GetKeyDown(KeyCode::Z));
  EXPECT_TRUE(in.GetKey(KeyCode::Z));
  EXPECT_TRUE(in.anyKeyDown());
  h.Step();
  // A press counts as down for one frame; after that GetKey alone reports it.
  EXPECT_FALSE(in.GetKeyDown(KeyCode::Z));
  EXPECT_TRUE(in.GetKey(KeyCode::Z));
  h.Release(KeyCode::Z);
  h.Step();
  EXPECT_TRUE(in.GetKeyUp(KeyCode::Z));
  EXPECT_FALSE(in.GetKey(KeyCode::Z));
}

// Both edges have to survive until the next frame. Comparing the held state between frames would
// miss the tap, since the key is up at both ends.
TEST(Input, TapBetweenFramesStillCountsAsPressed) {
  test::Harness h;
  h.Press(KeyCode::X);
  h.Release(KeyCode::X);
  h.Step();
  EXPECT_TRUE(h.world().input().GetKeyDown(KeyCode::X));
  EXPECT_TRUE(h.world().input().GetKeyUp(KeyCode::X));
}

TEST(Input, MovementAxisFromArrowsPadAndVirtualStick) {
  test::Harness h;
  auto& in = h.world().input();
  h.Press(KeyCode::RightArrow);
  h.Press(KeyCode::UpArrow);
  h.Step();
  // The diagonal is not scaled to length one, so code that moves by this vector has to allow for a
  // length of about 1.41.
  EXPECT_EQ(in.movement(), (eng::Vec2{1, 1}));
  h.Release(KeyCode::RightArrow);
  h.Release(KeyCode::UpArrow);
  // The arrows are let go first so that the pad alone decides the axes. Outside the dead zone the
  // value arrives unscaled: -0.8 stays -0.8.
  in.PadAxisEvent(0, -0.8f);
  in.PadAxisEvent(1, 0.1f);  // inside the dead zone
  h.Step();
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -0.8f);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 0);
  // Clears the pad's -0.8, which would otherwise still be held when the virtual stick is read.
  in.ReleaseAll();
  h.SetAxis("Horizontal", 0.5f);
  h.Step();
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.5f);
}

TEST(Input, KeyTableMapsTheGamesKeyNumbersToSdl) {
  struct Row {
    KeyCode key;
    int32_t sdl;
  };
  for (Row r : {Row{KeyCode::UpArrow, SDLK_UP}, Row{KeyCode::DownArrow, SDLK_DOWN},
                Row{KeyCode::LeftArrow, SDLK_LEFT}, Row{KeyCode::RightArrow, SDLK_RIGHT}, Row{KeyCode::Z, SDLK_z},
                Row{KeyCode::X, SDLK_x}, Row{KeyCode::C, SDLK_c}, Row{KeyCode::Escape, SDLK_ESCAPE},
                Row{KeyCode::Return, SDLK_RETURN}, Row{KeyCode::Space, SDLK_SPACE}}) {
    EXPECT_EQ(eng::ToSdlKey(r.key), r.sdl) << static_cast<int>(r.key);
    // The way back is checked as well, so two keys sharing one SDL code would show up here.
    EXPECT_EQ(eng::FromSdlKey(r.sdl), r.key);
  }
  // The numbers themselves are part of the contract: reordering the enum must not shift them.
  EXPECT_EQ(static_cast<int>(KeyCode::UpArrow), 273);
  EXPECT_EQ(static_cast<int>(KeyCode::LeftArrow), 276);
  EXPECT_EQ(eng::FromSdlKey(SDLK_F13), KeyCode::None);
}

// A controller's buttons and triggers reach the game as key numbers through the platform's
// own event loop: the ones the fight and the menus read, a trigger pulled and let go across its
// two points, and a button the game has no number for.
TEST(Input, PadButtonsAndTriggersArriveAsKeys) {
  eng::World world;
  eng::PlatformOptions o;
  o.headless = true;
  o.width = 64;
  o.height = 36;
  // Makes each Loop call below run a single frame and return, so one pushed event equals one frame
  // of input.
  o.maxFrames = 1;
  eng::Platform platform(world, o);
  ASSERT_TRUE(platform.Open());
  const eng::Input& in = world.input();
  auto push = [&platform](SDL_Event e) {
    // SDL copies the event into its queue, so the address of a local is enough. The result 1 means
    // queued; 0 would mean that a filter dropped it.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    platform.Loop();
  };
  auto button = [&push](int b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    push(e);
  };
  auto trigger = [&push](int axis, float pull) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    // Scales a pull of 0 to 1 to SDL's axis range: 0.6 becomes 19660.
    e.caxis.value = static_cast<Sint16>(pull * 32767);
    push(e);
  };

  struct Row {
    int sdl;
    KeyCode key;
  };
  const Row rows[] = {{SDL_CONTROLLER_BUTTON_A, KeyCode::JoystickButton0},
                      {SDL_CONTROLLER_BUTTON_B, KeyCode::JoystickButton1},
                      {SDL_CONTROLLER_BUTTON_X, KeyCode::JoystickButton2},
                      {SDL_CONTROLLER_BUTTON_Y, KeyCode::JoystickButton3},
                      {SDL_CONTROLLER_BUTTON_START, eng::pad::kStart},
                      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, eng::pad::kLeftShoulder},
                      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, eng::pad::kRightShoulder},
                      {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::UpArrow},
                      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow}};
  for (Row r : rows) {
    SCOPED_TRACE(r.sdl);
    button(r.sdl, true);
    EXPECT_TRUE(in.GetKeyDown(r.key));
    button(r.sdl, false);
    EXPECT_TRUE(in.GetKeyUp(r.key));
    // Guards against a button that leaves a second key held after its release.
    EXPECT_FALSE(in.anyKey());
  }

  // The same 0.4 is tried before and after the press. The press point must lie above 0.4 and the
  // release point below it, so a finger trembling around one value does not fire repeatedly.
  trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f);
  EXPECT_FALSE(in.anyKey()) << "not yet half way";
  trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.6f);
  EXPECT_TRUE(in.GetKeyDown(eng::pad::kRightTrigger));
  trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f);
  EXPECT_TRUE(in.GetKey(eng::pad::kRightTrigger)) << "eased a little: still held";
  EXPECT_FALSE(in.GetKeyDown(eng::pad::kRightTrigger));
  trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.1f);
  EXPECT_TRUE(in.GetKeyUp(eng::pad::kRightTrigger));
  trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
  EXPECT_TRUE(in.GetKeyDown(eng::pad::kLeftTrigger));
  // Let go before the next check, so that no trigger is held while the unmapped button is tried.
  trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);

  button(SDL_CONTROLLER_BUTTON_TOUCHPAD, true);
  EXPECT_FALSE(in.anyKeyDown());
  // A number past SDL's own range has to give None, so a table lookup needs a bounds check.
  EXPECT_EQ(eng::FromSdlPadButton(SDL_CONTROLLER_BUTTON_MAX + 7), KeyCode::None);
  EXPECT_EQ(eng::FromSdlPadTrigger(SDL_CONTROLLER_AXIS_LEFTX), KeyCode::None) << "the stick is an axis";
}

}  // namespace
