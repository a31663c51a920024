// Drawing: atlases, world sprites through the camera, the UI pass, and the back-ends. The
// pictures are checked pixel by pixel in a small offscreen image, so a broken draw fails
// without a display.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/file_io.h"
#include "engine/render/camera.h"
#include "engine/render/null_renderer.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/png.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "harness/harness.h"

namespace fs = std::filesystem;
using eng::Pixel;

namespace {

// Paints a rectangle of an RGBA32 surface.
void Paint(SDL_Surface* s, int x, int y, int w, int h, Pixel c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      auto* p = static_cast<Uint8*>(s->pixels) + j * s->pitch + i * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
}

constexpr Pixel kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};

// A resource folder with one atlas "Art/test" (10 pixels a unit):
//   red    8x8 solid red
//   split  8x4, left half white, right half blue (shows flips and turns)
//   panel  12x12, a 3-pixel green border around a black centre, border [3,3,3,3]
//   green  4x4 solid green
// The view is 160x90 pixels with a camera of size 4.5, so one sprite pixel is one output pixel
// and the world origin is pixel (80, 45). Every picture is checked twice: drawn as software
// blits (the offscreen default) and as batched triangles (what a window's renderer gets).
class RenderTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    static int n = 0;
    root_ = fs::temp_directory_path() / ("brawler-render-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Art");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    Paint(s, 0, 0, 32, 16, {0, 0, 0, 0});
    Paint(s, 0, 0, 8, 8, kRed);
    Paint(s, 8, 0, 4, 4, kWhite);
    Paint(s, 12, 0, 4, 4, kBlue);
    Paint(s, 16, 0, 12, 12, kGreen);
    Paint(s, 19, 3, 6, 6, kBlack);
    Paint(s, 8, 8, 4, 4, kGreen);
    ASSERT_TRUE(eng::SavePng(s, root_ / "Art" / "test.png"));
    SDL_FreeSurface(s);
    WriteText("Art/test.json", R"({"image": "test.png", "pixelsPerUnit": 10, "sprites": [
      {"name": "red", "x": 0, "y": 0, "w": 8, "h": 8, "pivotX": 0.5, "pivotY": 0.5},
      {"name": "split", "x": 8, "y": 0, "w": 8, "h": 4},
      {"name": "panel", "x": 16, "y": 0, "w": 12, "h": 12, "border": [3, 3, 3, 3]},
      {"name": "green", "x": 8, "y": 8, "w": 4, "h": 4, "pivotX": 0, "pivotY": 0}]})");
    eng::Resources::SetRoot(root_);
    eng::SpriteAtlas::ClearCache();
    out_ = eng::OffscreenRenderer::Create(160, 90);
    ASSERT_NE(out_, nullptr);
    out_->SetUprightBlits(GetParam());
    h.world().SetService<eng::Renderer>(out_);
    auto* cam = h.world().CreateObject("Camera")->AddScript<eng::Camera>();
    cam->orthographicSize = 4.5f;
    cam->backgroundColor = {0.2f, 0.2f, 0.2f, 1};
  }
  void TearDown() override {
    eng::SpriteAtlas::ClearCache();
    eng::Resources::SetRoot({});
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void WriteText(const std::string& rel, const std::string& text) {
    ASSERT_TRUE(eng::WriteFileAtomic(root_ / rel, text));
  }
  eng::SpriteRenderer* AddSprite(const std::string& name, const std::string& sprite, eng::Vec2 at) {
    auto* o = h.world().CreateObject(name);
    o->localPosition = {at.x, at.y, 0};
    auto* sr = o->AddScript<eng::SpriteRenderer>();
    sr->SetSprite("Art/test", sprite);
    return sr;
  }
  void Render() { scene_.RenderFrame(h.world(), *out_); }
  Pixel At(int x, int y) { return out_->ReadPixel(x, y).value_or(Pixel{1, 2, 3, 4}); }
  int CountLogged(const std::string& fragment) {
    int n = 0;
    for (const auto& l : h.log())
      if (l.find(fragment) != std::string::npos) ++n;
    return n;
  }

  test::Harness h;
  fs::path root_;
  std::shared_ptr<eng::OffscreenRenderer> out_;
  eng::SceneRenderer scene_;
};

constexpr Pixel kBackground{51, 51, 51, 255};

TEST_P(RenderTest, SmallSceneOffscreenShowsSpritesLabelAndHalfBar) {
  AddSprite("Plain", "red", {-5, 2});  // pixels 26..33 x 21..28
  auto* flipped = AddSprite("Flipped", "split", {0, 2});  // pixels 76..83 x 23..26
  flipped->flipX = true;
  flipped->SetColor({1, 0.5f, 0.5f, 1});

  auto* canvas = h.world().CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();
  // Bottom left quarter of the canvas: a big yellow label.
  auto* labelObj = h.world().CreateObject("Label", canvas);
  labelObj->localPosition = {-480, -300, 0};
  auto* label = labelObj->AddScript<eng::Text>();
  label->size = {800, 300};
  label->fontSize = 240;
  label->bold = true;
  label->alignment = eng::TextAlign::Center;
  label->text = "HI";
  label->SetColor({1, 1, 0, 1});
  // Bottom right: a plain green bar, half filled from the left (pixels 80..159 x 65..74).
  auto* barObj = h.world().CreateObject("Bar", canvas);
  barObj->localPosition = {480, -300, 0};
  auto* bar = barObj->AddScript<eng::Image>();
  bar->size = {960, 120};
  bar->SetColor({0, 1, 0, 1});
  bar->SetFillAmount(0.5f);

  Render();

  EXPECT_EQ(At(2, 2), kBackground);
  EXPECT_EQ(At(30, 25), kRed);
  EXPECT_EQ(At(25, 25), kBackground) << "the sprite ends at its edge";
  // Flipped: the white half is now on the right; the tint scales green and blue by half.
  EXPECT_EQ(At(77, 24), (Pixel{0, 0, 128, 255}));
  EXPECT_EQ(At(82, 24), (Pixel{255, 128, 128, 255}));
  EXPECT_EQ(At(90, 70), kGreen);
  EXPECT_EQ(At(115, 70), kGreen);
  EXPECT_EQ(At(125, 70), kBackground) << "a half-filled bar stops half way";
  EXPECT_EQ(At(150, 70), kBackground);
  // The label: yellow glyph pixels inside its box, nothing outside it.
  int yellow = 0;
  for (int y = 58; y < 83; ++y)
    for (int x = 7; x < 74; ++x) {
      Pixel p = At(x, y);
      if (p.r > 200 && p.g > 200 && p.b < 80) ++yellow;
    }
  EXPECT_GT(yellow, 40) << "the label's glyphs are drawn";
  EXPECT_EQ(At(40, 52), kBackground);
}

TEST_P(RenderTest, SortingOrderThenCreationOrderDecideWhatIsOnTop) {
  auto* low = AddSprite("Low", "red", {0, 0});
  auto* high = AddSprite("High", "green", {-0.2f, -0.2f});  // 4x4 from pixel (78, 44) up and right
  high->sortingOrder = 5;
  low->sortingOrder = 10;
  Render();
  EXPECT_EQ(At(79, 43), kRed) << "the higher order draws later, over the other";
  low->sortingOrder = 5;
  Render();
  EXPECT_EQ(At(79, 43), kGreen) << "equal orders: the later created draws on top";
  high->visible = false;
  Render();
  EXPECT_EQ(At(79, 43), kRed);
}

TEST_P(RenderTest, ObjectScaleRotationAndParentsApply) {
  auto* parent = h.world().CreateObject("Parent");
  parent->localPosition = {3, 0, 0};
  parent->localScale = {2, 2, 1};
  auto* o = h.world().CreateObject("Child", parent);
  o->localPosition = {1, 0, 0};  // world x = 3 + 2 = 5 -> pixel 130
  auto* sr = o->AddScript<eng::SpriteRenderer>();
  sr->SetSprite("Art/test", "split");
  Render();
  // Scaled twice: 16x8 pixels from x 122 to 137, y 41 to 48.
  EXPECT_EQ(At(123, 42), kWhite);
  EXPECT_EQ(At(136, 47), kBlue);
  EXPECT_EQ(At(120, 45), kBackground);
  // A quarter turn to the left puts the left (white) half at the bottom.
  o->localRotation = 90;
  Render();
  EXPECT_EQ(At(130, 50), kWhite);
  EXPECT_EQ(At(130, 39), kBlue);
  eng::Rect b = sr->worldBounds();
  EXPECT_NEAR(b.w, 0.8f, 1e-4f);
  EXPECT_NEAR(b.h, 1.6f, 1e-4f);
}

TEST_P(RenderTest, BoundsFollowPivotPixelsPerUnitAndFlip) {
  auto* sr = AddSprite("Split", "split", {1, 1});
  EXPECT_EQ(sr->localBounds(), (eng::Rect{-0.4f, -0.2f, 0.8f, 0.4f}));
  auto* corner = AddSprite("Corner", "green", {0, 0});  // pivot at its bottom left
  EXPECT_EQ(corner->localBounds(), (eng::Rect{0, 0, 0.4f, 0.4f}));
  corner->flipX = true;
  EXPECT_EQ(corner->localBounds(), (eng::Rect{-0.4f, 0, 0.4f, 0.4f}));
  corner->gameObject()->localScale = {-3, 2, 1};
  EXPECT_NEAR(corner->size().x, 1.2f, 1e-5f);
  EXPECT_NEAR(corner->size().y, 0.8f, 1e-5f);
}

TEST_P(RenderTest, SameSpriteNameInTwoAtlasesIsTwoPictures) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  Paint(s, 0, 0, 8, 8, kBlue);
  ASSERT_TRUE(eng::SavePng(s, root_ / "Art" / "other.png"));
  SDL_FreeSurface(s);
  WriteText("Art/other.json",
            R"({"image": "other.png", "pixelsPerUnit": 10, "sprites": [{"name": "red", "x": 0, "y": 0, "w": 8, "h": 8}]})");
  auto* a = AddSprite("A", "red", {-3, 0});
  auto* b = AddSprite("B", "red", {3, 0});
  b->SetAtlas("Art/other");
  EXPECT_TRUE(b->sprite().valid());
  EXPECT_FALSE(a->sprite() == b->sprite());
  Render();
  EXPECT_EQ(At(50, 45), kRed);
  EXPECT_EQ(At(110, 45), kBlue);
}

// Every run over a fresh resource folder (a test's copy, a mod folder) loads its own atlases;
// the cache must not keep the pictures of folders no one reads any more.
TEST_P(RenderTest, AtlasesOfAnOldResourceFolderAreDroppedWhenTheFolderChanges) {
  std::weak_ptr<const eng::SpriteAtlas> first;
  {
    auto a = eng::SpriteAtlas::Load("Art/test");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(eng::SpriteAtlas::Load("Art/test.json"), a) << "one folder's atlas is loaded once and shared";
    first = a;
  }
  ASSERT_FALSE(first.expired()) << "kept for the next scene while its folder is in use";
  const fs::path other = root_.string() + "-copy";
  fs::remove_all(other);
  fs::copy(root_, other, fs::copy_options::recursive);
  eng::Resources::SetRoot(other);
  auto held = eng::SpriteAtlas::Load("Art/test");
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(first.expired()) << "the old folder's atlas is still held by the cache";
  eng::Resources::SetRoot(root_);
  EXPECT_NE(eng::SpriteAtlas::Load("Art/test"), nullptr);
  EXPECT_TRUE(held->GetSprite("red").valid()) << "an atlas in use outlives the switch";
  std::error_code ec;
  fs::remove_all(other, ec);
}

TEST_P(RenderTest, MissingAtlasAndSpriteAreLoggedOnceAndDrawNothing) {
  auto* a = AddSprite("NoAtlas", "red", {0, 0});
  a->SetSprite("Art/nothing_here", "red");
  a->SetSprite("Art/nothing_here", "red2");
  auto* b = AddSprite("NoSprite", "ghost", {0, 0});
  for (int i = 0; i < 5; ++i) b->SetSpriteName("ghost");
  auto* other = AddSprite("AnotherNoSprite", "ghost", {0, 0});
  (void)other;
  auto* img = h.world().CreateObject("Canvas")->AddScript<eng::Canvas>();
  auto* ui = h.world().CreateObject("Img", img->gameObject())->AddScript<eng::Image>();
  ui->SetSprite("Art/test", "ghost");
  Render();
  Render();
  EXPECT_EQ(CountLogged("nothing_here"), 1) << "one line for the missing atlas, however often it is asked for";
  EXPECT_EQ(CountLogged("no sprite named 'ghost'"), 1);
  EXPECT_FALSE(a->sprite().valid());
  EXPECT_EQ(a->spriteName(), "red2");
  EXPECT_FALSE(b->WillDraw());
  EXPECT_EQ(At(80, 45), kBackground) << "nothing is drawn in their place, not even a plain box";
}

TEST_P(RenderTest, DamagedAtlasIndexIsRefusedAndBadSpritesDropped) {
  WriteText("Art/broken.json", "{\"image\": \"test.png\", \"sprites\": [");
  EXPECT_EQ(eng::SpriteAtlas::Load("Art/broken"), nullptr);
  EXPECT_TRUE(h.Logged("'Art/broken' cannot be loaded"));
  WriteText("Art/nopic.json", R"({"image": "missing.png", "sprites": []})");
  EXPECT_EQ(eng::SpriteAtlas::Load("Art/nopic.json"), nullptr);
  WriteText("Art/escape.json", R"({"image": "../../etc/passwd", "sprites": []})");
  EXPECT_EQ(eng::SpriteAtlas::Load("Art/escape"), nullptr);
  WriteText("Art/mixed.json", R"({"image": "test.png", "pixelsPerUnit": -3, "sprites": [
      {"name": "ok", "x": 0, "y": 0, "w": 8, "h": 8, "border": [1, 2]},
      {"name": "outside", "x": 30, "y": 0, "w": 8, "h": 8},
      {"name": "negative", "x": -1, "y": 0, "w": 8, "h": 8},
      {"name": "huge", "x": 0, "y": 0, "w": 2147483647, "h": 1},
      {"x": 0, "y": 0, "w": 1, "h": 1},
      "not an object",
      {"name": "wide", "x": 0, "y": 0, "w": 8, "h": 8, "border": [5, 0, 5, 0]},
      {"name": "ok", "x": 8, "y": 0, "w": 4, "h": 4}]})");
  auto atlas = eng::SpriteAtlas::Load("Art/mixed");
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->count(), 2);
  EXPECT_EQ(atlas->pixelsPerUnit(), 100.0f);
  EXPECT_EQ(atlas->def(0).x, 0) << "the first of two equal names is kept";
  EXPECT_FALSE(atlas->def(0).hasBorder()) << "a border of the wrong shape is ignored";
  EXPECT_FALSE(atlas->def(1).hasBorder()) << "borders wider than the sprite are ignored";
  EXPECT_TRUE(h.Logged("'outside' lies outside the picture"));
}

TEST_P(RenderTest, NineSliceKeepsBordersAndStretchesTheCentre) {
  auto* canvas = h.world().CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();
  auto* o = h.world().CreateObject("Panel", canvas);
  auto* img = o->AddScript<eng::Image>();
  img->SetSprite("Art/test", "panel");
  // 720x360 canvas units = 60x30 pixels at 1/12; the border is 3 px * (100/10) = 30 units,
  // 2.5 output pixels, so pixels 50..52 are border and 53.. centre.
  img->size = {720, 360};
  Render();
  EXPECT_EQ(At(51, 45), kGreen);
  EXPECT_EQ(At(56, 45), kBlack);
  EXPECT_EQ(At(80, 45), kBlack);
  EXPECT_EQ(At(80, 31), kGreen);
  EXPECT_EQ(At(108, 45), kGreen);
  img->sliceBorders = false;
  Render();
  EXPECT_EQ(At(56, 45), kGreen) << "stretched whole, the border grows with the picture";
}

TEST_P(RenderTest, UiDrawsInHierarchyOrderAndCanvasesBySortOrder) {
  auto* top = h.world().CreateObject("Top");
  top->AddScript<eng::Canvas>()->sortingOrder = 2;
  auto* bottom = h.world().CreateObject("Bottom");
  bottom->AddScript<eng::Canvas>()->sortingOrder = 1;
  auto add = [&](eng::GameObject* parent, eng::Color c, eng::Vec2 size) {
    auto* o = h.world().CreateObject("Box", parent);
    auto* img = o->AddScript<eng::Image>();
    img->size = size;
    img->SetColor(c);
    return o;
  };
  add(top, {1, 0, 0, 1}, {240, 240});      // red, small, on the later canvas
  auto* blue = add(bottom, {0, 0, 1, 1}, {600, 600});
  add(blue, {0, 1, 0, 1}, {360, 360});     // a child draws over its parent
  add(bottom, {1, 1, 1, 1}, {120, 1200});  // a later sibling draws over the earlier one's child
  Render();
  EXPECT_EQ(At(80, 45), kRed);
  EXPECT_EQ(At(80, 60), kWhite);
  EXPECT_EQ(At(68, 45), kGreen);
  EXPECT_EQ(At(60, 45), kBlue);
  top->GetScript<eng::Canvas>()->sortingOrder = 0;
  Render();
  EXPECT_EQ(At(80, 45), kWhite) << "the lower canvas draws first";
  blue->SetActive(false);
  Render();
  EXPECT_EQ(At(68, 45), kBackground) << "a hidden panel hides its children";
}

TEST_P(RenderTest, ClippingParentHidesWhatLiesOutsideIt) {
  auto* canvas = h.world().CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();
  auto* view = h.world().CreateObject("View", canvas);
  auto* frame = view->AddScript<eng::Image>();
  frame->size = {480, 480};  // pixels 60..99 x 25..64
  frame->SetColor({0, 0, 1, 1});
  frame->clipChildren = true;
  auto* big = h.world().CreateObject("Content", view)->AddScript<eng::Image>();
  big->size = {960, 240};  // pixels 40..119 x 35..54, wider than the view
  big->SetColor({1, 0, 0, 1});
  auto* after = h.world().CreateObject("After", canvas)->AddScript<eng::Image>();
  after->gameObject()->localPosition = {600, 0, 0};  // a later sibling, not clipped
  after->size = {120, 120};
  after->SetColor({0, 1, 0, 1});
  Render();
  EXPECT_EQ(At(80, 45), kRed);
  EXPECT_EQ(At(61, 45), kRed);
  EXPECT_EQ(At(50, 45), kBackground) << "the child is cut at its parent's edge";
  EXPECT_EQ(At(110, 45), kBackground);
  EXPECT_EQ(At(80, 30), kBlue);
  EXPECT_EQ(At(130, 45), kGreen);
}

TEST_P(RenderTest, FillMethodsAndOrigins) {
  auto* canvas = h.world().CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();
  auto* img = h.world().CreateObject("Fill", canvas)->AddScript<eng::Image>();
  img->SetSprite("Art/test", "red");
  img->size = {960, 960};  // 80x80 px: 40..119 x 5..84
  img->fillMethod = eng::FillMethod::Vertical;
  img->SetFillAmount(0.25f);
  Render();
  EXPECT_EQ(At(80, 80), kRed) << "a vertical fill grows from the bottom";
  EXPECT_EQ(At(80, 60), kBackground);
  img->fillOrigin = 1;
  Render();
  EXPECT_EQ(At(80, 8), kRed) << "origin 1: from the top";
  EXPECT_EQ(At(80, 80), kBackground);
  img->fillMethod = eng::FillMethod::Horizontal;
  Render();
  EXPECT_EQ(At(115, 45), kRed) << "horizontal, origin 1: from the right";
  EXPECT_EQ(At(90, 45), kBackground);
  img->SetFillAmount(0);
  Render();
  EXPECT_EQ(At(115, 45), kBackground);
}

TEST_P(RenderTest, PreserveAspectFitsTheSprite) {
  auto* canvas = h.world().CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();
  auto* img = h.world().CreateObject("Wide", canvas)->AddScript<eng::Image>();
  img->SetSprite("Art/test", "split");  // 2:1
  img->size = {480, 480};               // 40x40 px centred: 60..99 x 25..64
  img->preserveAspect = true;
  Render();
  EXPECT_EQ(At(62, 45), kWhite);
  EXPECT_EQ(At(97, 45), kBlue);
  EXPECT_EQ(At(80, 30), kBackground) << "the picture keeps its 2:1 shape, 20 px high";
  img->SetNativeSize();
  EXPECT_EQ(img->size, (eng::Vec2{80, 40}));
}

TEST_P(RenderTest, ScreenshotIsAPngOfTheFrame) {
  AddSprite("Plain", "red", {0, 0});
  Render();
  fs::path file = root_ / "shot.png";
  ASSERT_TRUE(out_->SaveScreenshot(file.string()));
  SDL_Surface* back = IMG_Load(file.string().c_str());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 160);
  EXPECT_EQ(back->h, 90);
  SDL_FreeSurface(back);
  // A full disk: the old picture stays whole and the failure is reported.
  eng::SetWriteFaultForTests(eng::WriteFault::OnWrite);
  bool saved = out_->SaveScreenshot(file.string());
  eng::SetWriteFaultForTests(eng::WriteFault::None);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(h.Logged("cannot write the screenshot"));
  back = IMG_Load(file.string().c_str());
  ASSERT_NE(back, nullptr);
  SDL_FreeSurface(back);
}

TEST_P(RenderTest, StaticLabelsReuseTheirRenderedText) {
  auto* canvas = h.world().CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();
  for (int i = 0; i < 100; ++i) {
    auto* t = h.world().CreateObject("L" + std::to_string(i), canvas)->AddScript<eng::Text>();
    t->text = "label " + std::to_string(i % 10);
  }
  Render();
  size_t cached = out_->cachedTextCount();
  EXPECT_EQ(cached, 10u);
  Render();
  Render();
  EXPECT_EQ(out_->cachedTextCount(), cached);
  eng::Renderer& r = *out_;
  eng::TextureRef a = r.TextTexture("same", eng::FontFace::Regular, 20);
  eng::TextureRef b = r.TextTexture("same", eng::FontFace::Regular, 20);
  eng::TextureRef c = r.TextTexture("same", eng::FontFace::Bold, 20);
  EXPECT_EQ(a.handle, b.handle);
  EXPECT_NE(a.handle, c.handle);
  EXPECT_GT(a.w, 0);
}

TEST_P(RenderTest, CameraMapsWorldToTheLetterbox) {
  auto v = eng::CameraView::Make({10, -2}, 5, 1000, 1000);  // 16:9 band 562.5 high
  EXPECT_NEAR(v.viewport.y, 218.75f, 1e-3f);
  eng::Vec2 p = v.WorldToPixels({10, -2});
  EXPECT_NEAR(p.x, 500, 1e-3f);
  EXPECT_NEAR(p.y, 500, 1e-3f);
  eng::Vec2 top = v.WorldToPixels({10, 3});
  EXPECT_NEAR(top.y, 218.75f, 1e-3f) << "orthographicSize is half the view's height";
  eng::Vec2 back = v.PixelsToWorld(v.WorldToPixels({3.5f, 1.25f}));
  EXPECT_NEAR(back.x, 3.5f, 1e-4f);
  EXPECT_NEAR(back.y, 1.25f, 1e-4f);
}

TEST_P(RenderTest, TranslucentSpritesBlendOverWhatIsBelow) {
  auto* half = AddSprite("Half", "red", {-5, 0});  // pixels 26..33 x 41..48
  half->SetColor({1, 1, 1, 0.5f});
  auto* dim = AddSprite("Dim", "split", {5, 0});  // white half at pixels 126..129
  dim->SetColor({0.5f, 1, 1, 0.25f});
  Render();
  // 128/255 of red over the grey background (51): 153, 25, 25; within one either way.
  Pixel p = At(30, 45);
  EXPECT_NEAR(p.r, 153, 1);
  EXPECT_NEAR(p.g, 25, 1);
  EXPECT_NEAR(p.b, 25, 1);
  EXPECT_EQ(p.a, 255);
  // White tinted to (128, 255, 255) at alpha 64: 70, 102, 102.
  Pixel q = At(127, 45);
  EXPECT_NEAR(q.r, 70, 1);
  EXPECT_NEAR(q.g, 102, 1);
  EXPECT_NEAR(q.b, 102, 1);
}

// The message box dims the whole screen with a translucent layer: what lies below stays
// visible through it. Only an opaque layer over the whole picture hides it.
TEST_P(RenderTest, TranslucentFullScreenLayerKeepsWhatIsBelow) {
  AddSprite("Red", "red", {0, 0});  // pixels 76..83 x 41..48
  auto* canvas = h.world().CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();
  auto* dim = h.world().CreateObject("Dim", canvas)->AddScript<eng::Image>();
  dim->size = {4000, 4000};
  dim->SetColor({0, 0, 0, 0.5f});
  Render();
  // 127/255 of red and of the grey background stay: 127, 0, 0 and 25, 25, 25.
  Pixel p = At(80, 45);
  EXPECT_NEAR(p.r, 127, 1);
  EXPECT_EQ(p.g, 0);
  EXPECT_NEAR(At(10, 10).r, 25, 1);
  dim->SetColor({0, 0, 1, 1});
  Render();
  EXPECT_EQ(At(80, 45), kBlue);
  EXPECT_EQ(At(10, 10), kBlue);
}

TEST_P(RenderTest, SpritesAtTheEdgeOrFarOffArePartlyOrNotDrawn) {
  AddSprite("Edge", "red", {-8, 4.5f});  // centre on the top left corner: a quarter shows
  AddSprite("Far", "red", {1e20f, -1e20f});
  auto* turned = AddSprite("FarTurned", "red", {-3e9f, 0});
  turned->gameObject()->localRotation = 30;
  auto* flat = AddSprite("Flat", "red", {0, 0});
  flat->gameObject()->localScale = {1, 0, 1};
  Render();
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(3, 3), kRed);
  EXPECT_EQ(At(5, 5), kBackground);
  EXPECT_EQ(At(80, 45), kBackground) << "a sprite squashed flat draws nothing";
  EXPECT_EQ(At(159, 89), kBackground);
}

INSTANTIATE_TEST_SUITE_P(Paths, RenderTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Blits" : "Triangles"; });

TEST(NullRenderer, CountsWithoutDrawing) {
  test::Harness h;
  auto null = std::make_shared<eng::NullRenderer>();
  h.world().SetService<eng::Renderer>(null);
  auto* canvas = h.world().CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();
  auto* t = h.world().CreateObject("T", canvas)->AddScript<eng::Text>();
  t->text = "score";
  h.world().CreateObject("I", canvas)->AddScript<eng::Image>();
  eng::SceneRenderer scene;
  scene.RenderFrame(h.world(), *null);
  EXPECT_EQ(null->quadsThisFrame(), 2);
  EXPECT_EQ(null->textRunsThisFrame(), 1);
  EXPECT_EQ(null->stats().frames, 1);
}

// SDL's own software renderer drawing upright quads as blits, as a software window does: the
// reference the offscreen rasteriser must match.
class SdlBlitRenderer : public eng::SdlRenderer {
 public:
  explicit SdlBlitRenderer(SDL_Surface* target) {
    preferBlits_ = true;
    Attach(SDL_CreateSoftwareRenderer(target));
  }
  std::string_view backendName() const override { return "sdl blits"; }
};

std::string PictureBytes(const SDL_Surface* p) {
  std::string bytes;
  for (int y = 0; y < p->h; ++y)
    bytes.append(static_cast<const char*>(p->pixels) + static_cast<size_t>(y) * p->pitch, static_cast<size_t>(p->w) * 4);
  return bytes;
}

// A busy scene on a picture whose rows do not split evenly into bands: sprites with soft
// alpha, mirrored, tinted, scaled (whole and in-between factors), across the picture's edges,
// a 9-slice panel clipping a translucent label, and optionally turned sprites and a turned box.
class BusyScene : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("brawler-render-busy-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "Art");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        Paint(s, x, y, 1, 1, Pixel{static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 90,
                                   static_cast<uint8_t>((x + y) % 5 == 0 ? 0 : (x + y) % 5 == 1 ? 255 : 40 + x * 12)});
    ASSERT_TRUE(eng::SavePng(s, root_ / "Art" / "grad.png"));
    SDL_FreeSurface(s);
    ASSERT_TRUE(eng::WriteFileAtomic(root_ / "Art" / "grad.json",
                                     R"({"image": "grad.png", "pixelsPerUnit": 10, "sprites": [
        {"name": "all", "x": 0, "y": 0, "w": 16, "h": 16, "border": [4, 4, 4, 4]}]})"));
    eng::Resources::SetRoot(root_);
    eng::SpriteAtlas::ClearCache();
  }
  void TearDown() override {
    h.world().SetService<eng::Renderer>(nullptr);
    eng::SpriteAtlas::ClearCache();
    eng::Resources::SetRoot({});
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Build(bool turned) {
    h.world().CreateObject("Camera")->AddScript<eng::Camera>()->orthographicSize = 5;
    for (int i = 0; i < 40; ++i) {
      auto* o = h.world().CreateObject("S" + std::to_string(i));
      o->localPosition = {static_cast<float>(i % 8) * 2.2f - 8.2f, static_cast<float>(i / 8) * 2.1f - 4.7f, 0};
      if (turned && i % 3 == 0) o->localRotation = static_cast<float>(i * 17);
      o->localScale = {i % 4 == 1 ? 1.5f : i % 4 == 2 ? 2.0f : 1.0f, i % 4 == 1 ? 1.5f : i % 4 == 2 ? 2.0f : 1.0f, 1};
      auto* sr = o->AddScript<eng::SpriteRenderer>();
      sr->SetSprite("Art/grad", "all");
      sr->flipX = i % 3 == 2;
      if (i % 5 == 1) sr->SetColor({0.9f, 0.4f, 1, 0.7f});
    }
    auto* canvas = h.world().CreateObject("Canvas");
    canvas->AddScript<eng::Canvas>();
    auto* panel = h.world().CreateObject("Panel", canvas)->AddScript<eng::Image>();
    panel->SetSprite("Art/grad", "all");
    panel->size = {700, 500};
    panel->clipChildren = true;
    auto* label = h.world().CreateObject("Label", panel->gameObject())->AddScript<eng::Text>();
    label->size = {900, 200};
    label->fontSize = 90;
    label->text = "Bands 123";
    label->SetColor({1, 0.8f, 0.2f, 0.9f});
    auto* box = h.world().CreateObject("Box", canvas)->AddScript<eng::Image>();
    box->gameObject()->localPosition = {500, 200, 0};
    if (turned) box->gameObject()->localRotation = 20;
    box->size = {300, 150};
    box->SetColor({0.2f, 0.9f, 0.3f, 0.6f});
  }
  test::Harness h;
  fs::path root_;
  eng::SceneRenderer scene_;
};

// The offscreen picture is drawn in horizontal bands on several threads; each band runs every
// draw clipped to its rows, so the picture must not depend on how many bands there are.
TEST_F(BusyScene, PictureIsTheSameForAnyNumberOfBands) {
  auto out = eng::OffscreenRenderer::Create(203, 117);
  ASSERT_NE(out, nullptr);
  h.world().SetService<eng::Renderer>(out);
  Build(true);
  auto picture = [&](int bands) {
    out->SetBands(bands);
    scene_.RenderFrame(h.world(), *out);
    return PictureBytes(out->surface());
  };
  const std::string one = picture(1);
  EXPECT_EQ(out->bands(), 1);
  for (int bands : {2, 3, 7}) {
    EXPECT_TRUE(picture(bands) == one) << bands << " bands";
    EXPECT_EQ(out->bands(), bands);
  }
  EXPECT_TRUE(picture(1) == one) << "drawing again gives the same picture";
}

// Upright quads are drawn as SDL's software blits drew them, to within one step a channel.
TEST_F(BusyScene, UprightQuadsMatchSdlSoftwareBlits) {
  auto out = eng::OffscreenRenderer::Create(203, 117);
  ASSERT_NE(out, nullptr);
  out->SetBands(3);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 203, 117, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  Build(false);
  {
    auto sdl = std::make_shared<SdlBlitRenderer>(target);
    ASSERT_NE(sdl->sdl(), nullptr);
    h.world().SetService<eng::Renderer>(sdl);
    scene_.RenderFrame(h.world(), *sdl);
    h.world().SetService<eng::Renderer>(nullptr);
  }
  h.world().SetService<eng::Renderer>(out);
  scene_.RenderFrame(h.world(), *out);
  const std::string want = PictureBytes(target), got = PictureBytes(out->surface());
  SDL_FreeSurface(target);
  ASSERT_EQ(want.size(), got.size());
  int worst = 0, differing = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    int d = std::abs(static_cast<int>(static_cast<uint8_t>(want[i])) - static_cast<int>(static_cast<uint8_t>(got[i])));
    worst = std::max(worst, d);
    differing += d > 0;
  }
  EXPECT_LE(worst, 1) << differing << " channel values differ";
}

// A scale tween stretches the picture to a new size every frame: the stretched copies kept
// for reuse are let go as they pile up, and what is drawn stays right.
TEST_F(BusyScene, GrowingSpriteStaysRightWhileOldStretchesAreDropped) {
  auto out = eng::OffscreenRenderer::Create(203, 117);
  ASSERT_NE(out, nullptr);
  h.world().SetService<eng::Renderer>(out);
  h.world().CreateObject("Camera")->AddScript<eng::Camera>()->orthographicSize = 5;
  auto* o = h.world().CreateObject("Grow");
  o->AddScript<eng::SpriteRenderer>()->SetSprite("Art/grad", "all");
  for (int i = 0; i < 400; ++i) {
    float k = 1.0f + static_cast<float>(i) * 0.01f;
    o->localScale = {k, k, 1};
    scene_.RenderFrame(h.world(), *out);
  }
  auto fresh = eng::OffscreenRenderer::Create(203, 117);
  ASSERT_NE(fresh, nullptr);
  h.world().SetService<eng::Renderer>(fresh);
  scene_.RenderFrame(h.world(), *fresh);
  EXPECT_TRUE(PictureBytes(out->surface()) == PictureBytes(fresh->surface()));
}

TEST(AtlasIndex, ParseKeepsOnlySpritesInsideThePicture) {
  test::Harness h;
  EXPECT_FALSE(eng::SpriteAtlas::ParseIndex("[1, 2]", 8, 8, "a"));
  EXPECT_FALSE(eng::SpriteAtlas::ParseIndex("{\"sprites\": [", 8, 8, "a"));
  auto index = eng::SpriteAtlas::ParseIndex(R"({"image": "p.png", "pixelsPerUnit": 0, "sprites": [
      {"name": "a", "x": 0, "y": 0, "w": 8, "h": 8}, {"name": "b", "x": 1, "y": 0, "w": 8, "h": 8},
      {"name": "c", "x": 1e30, "y": 0, "w": -1e30, "h": 1}, {"name": "a", "x": 0, "y": 0, "w": 1, "h": 1}]})",
                                            8, 8, "a");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->image, "p.png");
  EXPECT_EQ(index->pixelsPerUnit, 100.0f);
  ASSERT_EQ(index->sprites.size(), 1u);
  EXPECT_EQ(index->sprites[0].w, 8);
  EXPECT_TRUE(h.Logged("'b' lies outside the picture"));
}

}  // namespace
