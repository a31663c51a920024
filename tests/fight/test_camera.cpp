// The view scripts: parallax layers, tiles, the target camera, the bounds log and the shakes.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "fight/camera/camera_bound.h"
#include "fight/camera/camera_shake.h"
#include "fight/camera/camera_shake2.h"
#include "fight/camera/parallaxing.h"
#include "fight/camera/shake.h"
#include "fight/camera/target_camera.h"
#include "fight/camera/tiling.h"
#include "harness/harness.h"

using eng::Vec3;

namespace {

constexpr float kDt = 0.125f;  // exact in binary

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.SetFrameTime(kDt);
    cam = h.world().CreateObject("Main Camera");
    camera = cam->AddScript<eng::Camera>();
  }
  void TearDown() override { eng::Random::Shared().ClearQueues(); }

  test::Harness h;
  eng::GameObject* cam = nullptr;
  eng::Camera* camera = nullptr;
};

// ---- parallax

class ParallaxTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    eng::World::BuildScope scope(h.world());
    eng::GameObject* o = h.world().CreateObject("Scenery");
    para = o->AddScript<fight::Parallaxing>();
    for (float z : {0.0f, 2.0f, -3.0f}) {
      eng::GameObject* layer = h.world().CreateObject("layer", o);
      layer->localPosition = {0, 7, z};
      layers.push_back(layer);
      para->backgrounds.emplace_back(layer);
    }
  }
  fight::Parallaxing* para = nullptr;
  std::vector<eng::GameObject*> layers;
};

TEST_F(ParallaxTest, LayersMoveByDepthTimesCameraMovement) {
  EXPECT_EQ(para->cameraTransform.get(), cam);
  ASSERT_EQ(para->layerFactors, (std::vector<float>{-0.0f, -2, 3}));
  // Camera moves 8 to the right on frame 1 only; t = smoothing 1 × 1/8 s. (Frame 3 is the
  // enable's reset, covered below.)
  for (int frame = 1; frame <= 2; ++frame) {
    if (frame == 1) cam->localPosition.x += 8;
    h.Step(1);
    EXPECT_EQ(layers[0]->localPosition.x, 0);                // depth 0 stays
    EXPECT_EQ(layers[1]->localPosition.x, 2 * 8 * kDt);   // positive depth follows a little
    EXPECT_EQ(layers[2]->localPosition.x, -3 * 8 * kDt);  // negative depth moves against; a still camera keeps them
    EXPECT_EQ(layers[1]->localPosition.y, 7);
    EXPECT_EQ(layers[2]->localPosition.z, -3);
  }
}

TEST_F(ParallaxTest, ShareIsClampedAndFollowsTheTimeScale) {
  para->smoothing = 100;  // t clamps to 1: the full depth share
  cam->localPosition.x = 4;
  h.Step(1);
  EXPECT_EQ(layers[1]->localPosition.x, 8);
  h.world().SetTimeScale(0);
  cam->localPosition.x = 10;
  h.Step(1);
  EXPECT_EQ(layers[1]->localPosition.x, 8);
}

TEST_F(ParallaxTest, ResetPutsLayersBackAtLocalXZeroAfterThreeTenths) {
  cam->localPosition.x = 8;
  h.Step(1);  // 0.125 s
  ASSERT_NE(layers[1]->localPosition.x, 0);
  h.Step(1);  // 0.25 s: not yet
  EXPECT_NE(layers[1]->localPosition.x, 0);
  h.Step(1);  // 0.375 s: the enable's reset ran
  for (auto* l : layers) EXPECT_EQ(l->localPosition.x, 0);
  EXPECT_EQ(layers[2]->localPosition, Vec3(0, 7, -3));

  layers[1]->localPosition.x = 50;
  para->InitReset();
  h.Step(2);
  EXPECT_EQ(layers[1]->localPosition.x, 50);
  h.Step(1);
  EXPECT_EQ(layers[1]->localPosition.x, 0);
}

TEST_F(ParallaxTest, FactorsAreTakenAfreshOnEachEnable) {
  para->SetEnabled(false);
  layers[1]->localPosition.z = 5;
  cam->localPosition.x = 100;  // not a movement once re-enabled
  para->SetEnabled(true);
  EXPECT_EQ(para->layerFactors[1], -5);
  EXPECT_EQ(para->lastCameraPosition.x, 100);
  h.Step(1);
  EXPECT_EQ(layers[1]->localPosition.x, 0);
}

// ---- tiles

// Half the view is 5 × 16/9 units wide; a tile 100 wide at x 0 copies right once the camera
// reaches 50 - 8.89 - 2 = 39.1, left once it reaches -39.1.
class TilingTest : public ViewTest {
 protected:
  fight::Tiling* MakeTile(float x, bool left = false, bool right = false) {
    eng::World::BuildScope scope(h.world());
    eng::GameObject* o = h.world().CreateObject("tile", parentObj);
    o->localPosition = {x, 3, 4};
    auto* t = o->AddScript<fight::Tiling>();
    t->tileWidth = 100;  // no picture here: the width stands as set
    t->hasALeftBuddy = left;
    t->hasARightBuddy = right;
    return t;
  }
  std::vector<fight::Tiling*> Tiles() { return h.world().FindScripts<fight::Tiling>(); }

  eng::GameObject* parentObj = h.world().CreateObject("Back");
};

TEST_F(TilingTest, CopiesToTheRightAndTheCopyOnlyGoesFurtherRight) {
  fight::Tiling* t = MakeTile(0);
  cam->localPosition.x = 39;
  h.Step(1);
  EXPECT_EQ(Tiles().size(), 1u);
  cam->localPosition.x = 40;
  h.Step(2);
  auto tiles = Tiles();
  ASSERT_EQ(tiles.size(), 2u);
  fight::Tiling* copy = tiles[1];
  EXPECT_TRUE(t->hasARightBuddy);
  EXPECT_FALSE(t->hasALeftBuddy);
  EXPECT_EQ(copy->gameObject()->localPosition, Vec3(100, 3, 4));
  EXPECT_EQ(copy->gameObject()->parent(), parentObj);
  EXPECT_TRUE(copy->hasALeftBuddy);
  EXPECT_FALSE(copy->hasARightBuddy);
  EXPECT_EQ(t->clones.size(), 1u);

  // The copy never copies back to the left, but carries on to the right.
  cam->localPosition.x = 60;
  h.Step(2);
  EXPECT_EQ(Tiles().size(), 2u);
  cam->localPosition.x = 140;
  h.Step(2);
  tiles = Tiles();
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(tiles[2]->gameObject()->localPosition.x, 200);
}

TEST_F(TilingTest, CopiesToTheLeftMirroredWhenAsked) {
  fight::Tiling* t = MakeTile(0);
  t->reverseScale = true;
  cam->localPosition.x = -40;
  h.Step(1);
  auto tiles = Tiles();
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[1]->gameObject()->localPosition.x, -100);
  EXPECT_EQ(tiles[1]->gameObject()->localScale.x, -1);
  EXPECT_TRUE(tiles[1]->hasARightBuddy);
  EXPECT_TRUE(t->hasALeftBuddy);
}

TEST_F(TilingTest, TileWithBothBuddiesOrNoWidthMakesNoCopy) {
  MakeTile(0, true, true);
  fight::Tiling* narrow = MakeTile(0);
  narrow->tileWidth = 0;
  cam->localPosition.x = 45;
  h.Step(3);
  EXPECT_EQ(Tiles().size(), 2u);
  EXPECT_TRUE(h.Logged("has no sprite width"));
}

TEST_F(TilingTest, ReleaseRemovesCopiesOfCopiesAndClearsTheFlagsItsCopiesSet) {
  fight::Tiling* t = MakeTile(0, /*left=*/true);  // placed with a left neighbour
  auto* para = h.world().CreateObject("Scenery")->AddScript<fight::Parallaxing>();
  para->m_pTiling.emplace_back(t);
  cam->localPosition.x = 45;
  h.Step(1);
  cam->localPosition.x = 145;
  h.Step(1);  // the copy copies too
  ASSERT_EQ(Tiles().size(), 3u);

  para->Relase();
  cam->localPosition.x = 0;
  h.Step(1);
  ASSERT_EQ(Tiles().size(), 1u);
  EXPECT_TRUE(t->clones.empty());
  EXPECT_FALSE(t->hasARightBuddy);
  EXPECT_TRUE(t->hasALeftBuddy);  // the scene's own flag stays

  cam->localPosition.x = 45;
  h.Step(1);
  auto tiles = Tiles();
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[1]->gameObject()->localPosition.x, 100);
}

// The stage set-up releases the tiles and gives them a picture of another width: wherever the
// camera goes afterwards, the tiles' pictures cover the whole view.
TEST_F(TilingTest, AfterReleaseAndANewPictureTheViewNeverShowsAGap) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  auto atlas = eng::SpriteAtlas::FromMemory("Test/stage_tiles", R"({"pixelsPerUnit": 100, "sprites": [
      {"name": "wide", "x": 0, "y": 0, "w": 100, "h": 8}, {"name": "narrow", "x": 0, "y": 0, "w": 60, "h": 8}]})",
                                            s);
  ASSERT_NE(atlas, nullptr);
  eng::GameObject* o = h.world().CreateObject("tile", parentObj);
  o->localScale = {100, 100, 1};  // a tile's width is its picture's width times 100
  auto* r = o->AddScript<eng::SpriteRenderer>();
  r->SetSprite(eng::Sprite(atlas, 0));
  auto* t = o->AddScript<fight::Tiling>();
  auto* para = h.world().CreateObject("Scenery")->AddScript<fight::Parallaxing>();
  para->m_pTiling.emplace_back(t);

  const float half = camera->orthographicSize * 16.0f / 9.0f;
  auto gapAt = [&](float c) -> std::string {
    std::vector<std::pair<float, float>> spans;
    for (fight::Tiling* tile : Tiles()) {
      const eng::Rect b = tile->GetScript<eng::SpriteRenderer>()->worldBounds();
      spans.emplace_back(b.x, b.x + b.w);
    }
    std::sort(spans.begin(), spans.end());
    float covered = c - half;
    for (auto [from, to] : spans)
      if (from <= covered + 0.01f) covered = std::max(covered, to);
    return covered >= c + half - 0.01f ? "" : "uncovered from " + std::to_string(covered);
  };
  auto sweep = [&](float from, float to) {
    const float step = from < to ? 5.0f : -5.0f;
    for (float c = from; step > 0 ? c <= to : c >= to; c += step) {
      cam->localPosition.x = c;
      h.Step(1);
      ASSERT_EQ(gapAt(c), "") << "camera at " << c;
    }
  };
  sweep(0, 450);  // the wide picture tiles out to the right
  ASSERT_GE(Tiles().size(), 5u);

  cam->localPosition.x = 0;  // the next stage starts at the street's beginning
  para->Relase();
  r->SetSprite(eng::Sprite(atlas, 1));
  sweep(0, 450);
  sweep(450, -300);
  sweep(-300, 0);
  for (fight::Tiling* tile : Tiles()) {
    EXPECT_NEAR(tile->tileWidth, 60, 0.01f);
    EXPECT_NEAR(std::remainder(tile->gameObject()->position().x, 60.0f), 0, 0.01f) << "a stale tile is left over";
  }
}

TEST_F(TilingTest, WidthComesFromTheSpriteBoundsTimesOneHundred) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  auto atlas = eng::SpriteAtlas::FromMemory(
      "Test/tiles", R"({"pixelsPerUnit": 100, "sprites": [{"name": "bg", "x": 0, "y": 0, "w": 50, "h": 8}]})", s);
  ASSERT_NE(atlas, nullptr);
  eng::GameObject* o = h.world().CreateObject("tile");
  o->AddScript<eng::SpriteRenderer>()->SetSprite(eng::Sprite(atlas, 0));
  auto* t = o->AddScript<fight::Tiling>();
  h.Step(1);
  EXPECT_FLOAT_EQ(t->tileWidth, 50);
}

// ---- target camera

class TargetCameraTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    tc = cam->AddScript<fight::TargetCamera>();
    target = h.world().CreateObject("Fighter");
  }
  fight::TargetCamera* tc = nullptr;
  eng::GameObject* target = nullptr;
};

TEST_F(TargetCameraTest, RegistersAndStartsOnTheTarget) {
  EXPECT_EQ(fight::TargetCamera::Instance(), tc);
  EXPECT_EQ(cam->name, "TargetCamera");
  target->localPosition = {1000, 500, -2};
  tc->InitTarget(1, target);
  EXPECT_EQ(cam->position(), Vec3(1000, 500, -800));
  EXPECT_EQ(tc->m_iUserIndex, 1);
  tc->Init1vs1();
  EXPECT_EQ(cam->localPosition, Vec3(9623, 695, -237));
}

TEST_F(TargetCameraTest, FollowsInRealTimeAndSitsBackTen) {
  target->localPosition = {1000, 500, 0};
  tc->InitTarget(0, target);
  target->localPosition = {2000, 800, 0};
  h.world().SetTimeScale(0);  // a frozen game still pans
  h.Step(1, 0.1f);            // t = 0.5
  EXPECT_FLOAT_EQ(cam->position().x, 1500);
  EXPECT_FLOAT_EQ(cam->position().y, 650);
  EXPECT_FLOAT_EQ(cam->position().z, -410);
  h.Step(1, 0.5f);  // t clamps to 1: on the target, 10 back
  EXPECT_EQ(cam->position(), Vec3(2000, 800, -10));
}

TEST_F(TargetCameraTest, ClampsToItsLimits) {
  struct Case {
    Vec3 target;
    float x, y;
  };
  for (Case c : {Case{{100, 0, 0}, 510, 370}, Case{{9000, 5000, 0}, 6893, 1173}, Case{{3000, 800, 0}, 3000, 800}}) {
    target->localPosition = c.target;
    h.Step(1, 0.25f);  // t = 1
    tc->InitTarget(0, target);
    h.Step(1, 0.25f);
    EXPECT_EQ(cam->position().x, c.x);
    EXPECT_EQ(cam->position().y, c.y);
  }
  // Arguments come x1, y1, x2, y2; y1 is the upper limit.
  tc->InitLimitXY(100, 900, 300, 200);
  EXPECT_EQ(tc->m_fLimitX1, 100);
  EXPECT_EQ(tc->m_fLimitY1, 900);
  EXPECT_EQ(tc->m_fLimitX2, 300);
  EXPECT_EQ(tc->m_fLimitY2, 200);
  target->localPosition = {0, 0, 0};
  h.Step(1, 0.25f);
  EXPECT_EQ(cam->position().x, 100);
  EXPECT_EQ(cam->position().y, 200);
  target->localPosition = {1000, 1000, 0};
  h.Step(1, 0.25f);
  EXPECT_EQ(cam->position().x, 300);
  EXPECT_EQ(cam->position().y, 900);
}

TEST_F(TargetCameraTest, ZoomStepSitsOnTheTargetThenHidesTheCover) {
  eng::GameObject* black = h.world().CreateObject("Black");
  tc->m_pBlack = black;
  tc->m_pMainCamera = camera;
  camera->orthographicSize = 6;
  target->localPosition = {100, 100, 0};  // outside the limits: ignored while zooming
  tc->InitTarget(0, target);
  tc->InitZoom();
  EXPECT_TRUE(tc->m_bZoom);
  h.Step(1);
  EXPECT_EQ(cam->position(), Vec3(100, 100, -10));

  tc->m_fZoom = 1.02f;  // raised meanwhile: the step shrinks it over a few frames
  h.StepSeconds(2.5f);
  EXPECT_TRUE(tc->m_bZoom);
  EXPECT_LT(camera->orthographicSize, 6);
  EXPECT_TRUE(h.RunUntil([&] { return !tc->m_bZoom; }, 20));
  EXPECT_EQ(tc->m_fZoom, 1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 6);
  EXPECT_TRUE(black->activeSelf());
  h.StepSeconds(0.5f);
  h.Step(1);
  EXPECT_FALSE(black->activeSelf());
  // Back to following within the limits.
  EXPECT_EQ(cam->position().x, 510);
}

// ---- bounds log

TEST_F(ViewTest, CameraBoundLogsTheViewEdgesOnM) {
  cam->localPosition = {10, 20, 0};
  camera->orthographicSize = 9;
  auto* b = h.world().CreateObject("Bound")->AddScript<fight::CameraBound>();
  b->camera_ = camera;
  h.Step(1);
  EXPECT_EQ(b->Width(), 32);
  EXPECT_EQ(b->m_fScreenX, 240);
  EXPECT_FALSE(h.Logged("스크린 좌표"));
  h.Press(eng::KeyCode::M);
  h.Step(1);
  EXPECT_TRUE(h.Logged("스크린 좌표: (-6, 29) ~ (26, 11) : 32 x 18"));
  EXPECT_TRUE(h.Logged("1920"));
  EXPECT_TRUE(h.Logged("1080"));
}

// ---- shakes

// Queued jitter draws are clamped to the range asked for, so a huge value shows the range.
void QueueEdges(float x, float y) {
  eng::Random::Shared().QueueFloat(x);
  eng::Random::Shared().QueueFloat(y);
}

TEST_F(ViewTest, CameraShakeRangeShrinksAndRestsAtItsPoint) {
  eng::GameObject* o = h.world().CreateObject("Shaker");
  o->localPosition = {0, 0, -5};
  auto* s = o->AddScript<fight::CameraShake>();
  s->m_iX = 100;
  s->m_iY = 50;
  h.Step(1);
  EXPECT_EQ(o->localPosition, Vec3(100, 50, -5));  // nothing left: pinned at rest
  o->localPosition = {7, 7, -5};
  h.Step(1);
  EXPECT_EQ(o->localPosition, Vec3(100, 50, -5));

  s->Shake(4, 0.5f);
  QueueEdges(1e6f, -1e6f);
  h.Step(1);  // full range
  EXPECT_EQ(o->localPosition, Vec3(104, 46, -5));
  QueueEdges(1e6f, 1e6f);
  h.Step(1);  // 0.375 of 0.5 left: three quarters of the range
  EXPECT_EQ(o->localPosition, Vec3(103, 53, -5));
  h.Step(2);
  h.Step(1);  // over
  EXPECT_EQ(o->localPosition, Vec3(100, 50, -5));
}

TEST_F(ViewTest, CameraShake2JittersAroundItsOrigin) {
  eng::GameObject* o = h.world().CreateObject("Shaker");
  o->localPosition = {0, 0, 3};
  auto* s = o->AddScript<fight::CameraShake2>();
  s->originpos = {10, 20, 99};
  s->Shake(2, 0.25f);
  QueueEdges(-1e6f, 1e6f);
  h.Step(1);
  EXPECT_EQ(o->localPosition, Vec3(8, 22, 3));  // its own depth stays
  h.Step(2);
  EXPECT_EQ(o->localPosition, Vec3(10, 20, 3));
}

TEST_F(ViewTest, ShakeCalledTwiceReturnsToWhereTheFirstStarted) {
  eng::GameObject* o = h.world().CreateObject("Shaker");
  o->localPosition = {5, 6, 7};
  auto* s = o->AddScript<fight::Shake>();
  h.Step(1);
  EXPECT_EQ(o->localPosition, Vec3(5, 6, 7));  // idle: left alone
  o->localPosition = {5, 6, 7};
  s->_Shake(3, 0.5f);
  QueueEdges(1e6f, 1e6f);
  h.Step(1);
  EXPECT_EQ(o->localPosition, Vec3(8, 9, 7));
  s->_Shake(2, 0.5f);  // during the shake: restarts amplitude and time only
  EXPECT_EQ(s->originpos, Vec3(5, 6, 7));
  EXPECT_EQ(s->m_fShakeLeft, 0.5f);
  h.Step(4);
  EXPECT_TRUE(s->m_bOneFlag);
  h.Step(1);
  EXPECT_FALSE(s->m_bOneFlag);
  EXPECT_EQ(o->localPosition, Vec3(5, 6, 7));
  // Idle again: the object may be moved freely.
  o->localPosition = {1, 1, 1};
  h.Step(1);
  EXPECT_EQ(o->localPosition, Vec3(1, 1, 1));
}

TEST_F(ViewTest, ShakeIsCancelledByReEnabling) {
  eng::GameObject* o = h.world().CreateObject("Shaker");
  auto* s = o->AddScript<fight::Shake>();
  s->_Shake(3, 1);
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_FALSE(s->m_bOneFlag);
  o->localPosition = {2, 2, 2};
  h.Step(1);
  EXPECT_EQ(o->localPosition, Vec3(2, 2, 2));
}

}  // namespace
