#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>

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
  EXPECT_FALSE(in.GetKeyDown(KeyCode::Z));
  EXPECT_TRUE(in.GetKey(KeyCode::Z));
  h.Release(KeyCode::Z);
  h.Step();
  EXPECT_TRUE(in.GetKeyUp(KeyCode::Z));
  EXPECT_FALSE(in.GetKey(KeyCode::Z));
}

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
  EXPECT_EQ(in.movement(), (eng::Vec2{1, 1}));
  h.Release(KeyCode::RightArrow);
  h.Release(KeyCode::UpArrow);
  in.PadAxisEvent(0, -0.8f);
  in.PadAxisEvent(1, 0.1f);  // inside the dead zone
  h.Step();
  EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -0.8f);
  EXPECT_FLOAT_EQ(in.GetAxis("Vertical"), 0);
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
    EXPECT_EQ(eng::FromSdlKey(r.sdl), r.key);
  }
  EXPECT_EQ(static_cast<int>(KeyCode::UpArrow), 273);
  EXPECT_EQ(static_cast<int>(KeyCode::LeftArrow), 276);
  EXPECT_EQ(eng::FromSdlKey(SDLK_F13), KeyCode::None);
}

}  // namespace
