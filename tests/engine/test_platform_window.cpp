// A window on a machine without a graphics device is drawn by our own rasteriser and follows
// the window's size.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/platform.h"
#include "engine/render/renderer.h"
#include "engine/world.h"

TEST(SoftwareWindow, DrawsOffscreenAtTheWindowsSizeAndFollowsAResize) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");  // as where there is no graphics device
  eng::World world;
  eng::PlatformOptions o;
  o.width = 400;
  o.height = 240;
  o.maxFrames = 2;
  eng::Platform platform(world, o);
  ASSERT_TRUE(platform.Open());
  ASSERT_NE(platform.renderer(), nullptr);
  EXPECT_EQ(platform.renderer()->backendName(), "offscreen");
  EXPECT_EQ(platform.renderer()->width(), 400);
  EXPECT_EQ(platform.Loop(), 0);
  SDL_SetWindowSize(platform.window(), 320, 200);
  EXPECT_EQ(platform.Loop(), 0);
  EXPECT_EQ(platform.renderer()->width(), 320);
  EXPECT_EQ(platform.renderer()->height(), 200);
  EXPECT_EQ(world.Service<eng::Renderer>(), platform.renderer());
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
}
