// Drawing animations on sprites: the fighter sprite view and the named-sprite animators.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/file_io.h"
#include "engine/random.h"
#include "engine/render/png.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "fight/anim/anim_writer.h"
#include "fight/anim/auto_on.h"
#include "fight/anim/frame_ani.h"
#include "fight/anim/img_ani_mgr.h"
#include "fight/anim/spr_ani_mgr.h"
#include "fight/anim/spr_mgr.h"
#include "fight/anim/user_ani.h"
#include "harness/harness.h"
#include "test_anim_fixtures.h"

namespace fs = std::filesystem;
using fight::FrameAni;

namespace {

using Runs = std::vector<std::pair<std::string, int>>;

// Run-length coding: p0, p0, p1 becomes {p0, 2}, {p1, 1}. A picture that comes back after another
// starts a new run, so loops and replays stay visible in the list.
void AddRun(Runs& runs, const std::string& name) {
  if (!runs.empty() && runs.back().first == name)
    ++runs.back().second;
  else
    runs.emplace_back(name, 1);
}

// A resource folder with the atlas "Art/anim" at one pixel a unit: ani_0 (20 x 30),
// ani_1 (8 x 4), ani_12 (16 x 16), and p0 .. p5 (2 x 2).
class AnimSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for tests within one process.
    root_ = fs::temp_directory_path() / ("brawler-anim-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::create_directories(root_ / "Art");
    // The surface must cover every rectangle listed below: the tallest sprite is 30 high, and p5
    // starts at x 54 and ends at 56.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed assertion in SetUp skips the test body, but TearDown still runs and cleans up.
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    ASSERT_TRUE(eng::SavePng(s, root_ / "Art" / "anim.png"));
    SDL_FreeSurface(s);
    std::string sprites = R"({"name": "ani_0", "x": 0, "y": 0, "w": 20, "h": 30},
      {"name": "ani_1", "x": 20, "y": 0, "w": 8, "h": 4},
      {"name": "ani_12", "x": 28, "y": 0, "w": 16, "h": 16})";
    for (int i = 0; i < 6; ++i)
      sprites += R"(, {"name": "p)" + std::to_string(i) + R"(", "x": )" + std::to_string(44 + 2 * i) +
                 R"(, "y": 0, "w": 2, "h": 2})";
    ASSERT_TRUE(eng::WriteFileAtomic(root_ / "Art" / "anim.json",
                                     R"({"image": "anim.png", "pixelsPerUnit": 1, "sprites": [)" + sprites + "]}"));
    eng::Resources::SetRoot(root_);
    // Each test uses the same atlas name under a different root, so a cached atlas from an earlier
    // test must not be found.
    eng::SpriteAtlas::ClearCache();
    h.SetFrameTime(1.0f / 64);  // exact binary times: delays of 0.125 s are 8 frames
  }
  // Runs before the fixture's members are destroyed, so the harness and its world still exist
  // while the cache and the folder go.
  void TearDown() override {
    eng::SpriteAtlas::ClearCache();
    eng::Resources::SetRoot({});
    // With an error code remove_all reports failure instead of throwing, so a leftover folder does
    // not fail the test.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  eng::SpriteRenderer* NewSprite(const std::string& name, eng::GameObject* parent = nullptr) {
    auto* spr = h.world().CreateObject(name, parent)->AddScript<eng::SpriteRenderer>();
    // ani_1 is outside the "p" series, so a trace can tell an untouched sprite from one the
    // animator has drawn.
    spr->SetSprite("Art/anim", "ani_1");  // the template's picture
    return spr;
  }

  // Steps frames and records the sprite's picture after each.
  Runs Trace(const eng::SpriteRenderer& spr, int frames) {
    Runs runs;
    for (int i = 0; i < frames; ++i) {
      // Steps before recording, so a count of 8 means the picture stood at the end of 8 frames.
      h.Step(1);
      AddRun(runs, spr.spriteName());
    }
    return runs;
  }

  // A SprAniMgr with prefix "p", frames 0..5, 0.125 s a frame, its fields set before it wakes.
  fight::SprAniMgr* NewAnimator(eng::SpriteRenderer*& spr, const std::function<void(fight::SprAniMgr&)>& set) {
    // The scope must stay open past the call to set: scripts added there, such as AutoOn, then
    // wake together with the animator and see the final fields.
    eng::World::BuildScope scope(h.world());
    spr = NewSprite("effect");
    auto* a = spr->gameObject()->AddScript<fight::SprAniMgr>();
    a->m_pSpr = spr;
    a->m_szSprName = "p";
    a->m_iStart = 0;
    a->m_iMaxCount = 5;
    a->m_fDelay = 0.125f;
    set(*a);
    return a;
  }

  test::Harness h;
  fs::path root_;
};

FrameAni OneFrameAni(int sprite, int x, int y) {
  fight::AniSpec spec(1, 2);
  // x and y are the second and fourth values of a cell. Cell 1 has sprite -2, a frame that draws
  // no picture, which the UserAni test selects through m_iFrame.
  spec.Cell(0, 0) = fight::AniCell{sprite, x, 0, y, 0};
  spec.Cell(0, 1) = fight::AniCell{-2, 0, 0, 0, 0};
  FrameAni ani;
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this function
  // returns one.
  EXPECT_TRUE(animtest::Load(ani, spec));
  return ani;
}

}  // namespace

TEST_F(AnimSpriteTest, UserAniDrawsMirrorsPlacesAndMeasures) {
  eng::GameObject* owner = h.world().CreateObject("fighter");
  eng::SpriteRenderer* spr = NewSprite("sprite", owner);
  auto* view = spr->gameObject()->AddScript<fight::UserAni>();
  view->m_pSpr = spr;
  // The width is the picture's width plus 10, so 0 + 10 here and 20 + 10 = 30 once ani_0 is drawn.
  // The height has no such margin.
  EXPECT_EQ(view->GetWidth(), 10);  // nothing drawn yet
  EXPECT_EQ(view->GetHeight(), 0);

  FrameAni ani = OneFrameAni(0, 6, -4);
  spr->gameObject()->localPosition = {0, 0, 3};
  view->DrawUser(ani, 1);
  EXPECT_EQ(spr->spriteName(), "ani_0");
  EXPECT_FALSE(spr->flipX);
  // Facing 1 places the sprite at minus the x offset and facing 2 at plus it, so 6 gives -6 here
  // and 6 after the turn. The y offset is used as it is.
  EXPECT_FLOAT_EQ(spr->gameObject()->localPosition.x, -6);
  EXPECT_FLOAT_EQ(spr->gameObject()->localPosition.y, -4);
  EXPECT_FLOAT_EQ(spr->gameObject()->localPosition.z, 3);  // depth kept
  EXPECT_EQ(view->m_iSprX, 20);
  EXPECT_EQ(view->GetWidth(), 30);
  EXPECT_EQ(view->GetHeight(), 30);

  view->DrawUser(ani, 2);
  EXPECT_TRUE(spr->flipX);
  EXPECT_FLOAT_EQ(spr->gameObject()->localPosition.x, 6);

  // Any other facing: the picture changes, mirroring and placement do not.
  FrameAni other = OneFrameAni(12, 50, 50);
  view->DrawUser(other, 0);
  EXPECT_EQ(spr->spriteName(), "ani_12");
  EXPECT_TRUE(spr->flipX);
  EXPECT_FLOAT_EQ(spr->gameObject()->localPosition.x, 6);
  EXPECT_EQ(view->m_iSprX, 16);

  // A frame without a picture leaves picture, placement and size alone.
  other.m_iFrame = 1;
  view->DrawUser(other, 1);
  EXPECT_EQ(spr->spriteName(), "ani_12");
  EXPECT_TRUE(spr->flipX);
  EXPECT_EQ(view->m_iSprX, 16);

  view->SetColor(1, 0.5f, 0.25f, 0);
  EXPECT_EQ(spr->color(), (eng::Color{1, 0.5f, 0.25f, 0}));
}

TEST_F(AnimSpriteTest, SprMgrDrawsAGivenAnimation) {
  eng::SpriteRenderer* spr = NewSprite("shadow");
  auto* m = spr->gameObject()->AddScript<fight::SprMgr>();
  m->m_pSpr = spr;
  m->DrawUser(OneFrameAni(12, 3, 2), 2);
  EXPECT_EQ(spr->spriteName(), "ani_12");
  EXPECT_TRUE(spr->flipX);
  EXPECT_FLOAT_EQ(spr->gameObject()->localPosition.x, 3);
}

TEST_F(AnimSpriteTest, LoopShowsEveryFrameOnePerDelay) {
  eng::SpriteRenderer* spr = nullptr;
  // m_iMaxCount 5 is the last index, not a count, so six pictures play. At 64 frames a second
  // 0.125 s is 8 frames, and 7 x 8 = 56 covers one full loop and the first picture again.
  NewAnimator(spr, [](fight::SprAniMgr&) {});
  EXPECT_EQ(Trace(*spr, 56),
            (Runs{{"p0", 8}, {"p1", 8}, {"p2", 8}, {"p3", 8}, {"p4", 8}, {"p5", 8}, {"p0", 8}}));

  eng::SpriteRenderer* two = nullptr;
  // Steps of two give 0, 2, 4; the next would be 6, past the last index 5, so it starts over at 0.
  NewAnimator(two, [](fight::SprAniMgr& a) { a.m_iAdd_Count = 2; });
  EXPECT_EQ(Trace(*two, 32), (Runs{{"p0", 8}, {"p2", 8}, {"p4", 8}, {"p0", 8}}));
}

TEST_F(AnimSpriteTest, OnceStopsOnTheLastFrameAndPlaysAgainWhenShownAgain) {
  eng::SpriteRenderer* spr = nullptr;
  auto* a = NewAnimator(spr, [](fight::SprAniMgr& s) { s.m_iEndFlag = 1; });
  // Five pictures of 8 frames take 40, and the remaining 60 all show p5. m_iEndFlag 1 asks for a
  // single play and turns to 2 when it is done.
  EXPECT_EQ(Trace(*spr, 100), (Runs{{"p0", 8}, {"p1", 8}, {"p2", 8}, {"p3", 8}, {"p4", 8}, {"p5", 60}}));
  EXPECT_EQ(a->m_iEndFlag, 2);
  EXPECT_EQ(a->GetFrame(), 5);

  // Hiding puts the flag back from 2 to 1, which is what lets the animation play again when the
  // object is shown.
  spr->gameObject()->SetActive(false);
  EXPECT_EQ(a->m_iEndFlag, 1);
  EXPECT_EQ(spr->spriteName(), "p0");  // rewound and drawn on the way out
  spr->gameObject()->SetActive(true);
  const Runs again = Trace(*spr, 60);
  EXPECT_EQ(again.back().first, "p5");
  EXPECT_EQ(a->m_iEndFlag, 2);
}

TEST_F(AnimSpriteTest, AutoHideAndAutoDestroyOneDelayAfterTheLastFrame) {
  eng::SpriteRenderer* hide = nullptr;
  NewAnimator(hide, [](fight::SprAniMgr& a) { a.m_bAutoDestory = true; });
  eng::SpriteRenderer* gone = nullptr;
  NewAnimator(gone, [](fight::SprAniMgr& a) { a.m_bAutoDestruct = true; });
  // The handle is taken while the object lives and turns false once it is destroyed; the raw
  // pointer gone must not be used after that.
  eng::Handle<eng::GameObject> goneObj(gone->gameObject());
  // p5 is reached on frame 41; one delay later the one-shot ends.
  h.Step(48);
  // p5 fills frames 41 to 48, so both objects are still there now and the next step ends them.
  EXPECT_EQ(hide->spriteName(), "p5");
  EXPECT_TRUE(hide->gameObject()->activeSelf());
  EXPECT_TRUE(goneObj);
  h.Step(1);
  EXPECT_FALSE(hide->gameObject()->activeSelf());
  EXPECT_FALSE(goneObj);
}

TEST_F(AnimSpriteTest, StartWaitHoldsThePictureForItsTime) {
  eng::SpriteRenderer* spr = nullptr;
  NewAnimator(spr, [](fight::SprAniMgr& a) {
    a.m_bStartDelayFlag = true;
    a.m_fStartDelayTime = 1.0f;
  });
  const Runs runs = Trace(*spr, 70);
  ASSERT_GE(runs.size(), 2u);
  // 1 s is 64 frames, and the wait runs out in the 64th, so the old picture is seen 63 times.
  EXPECT_EQ(runs[0], (std::pair<std::string, int>{"ani_1", 63}));  // the template's picture for 1 s
  EXPECT_NE(runs[1].first, "ani_1");
}

TEST_F(AnimSpriteTest, AutoOnReplaysTheOneShot) {
  eng::SpriteRenderer* spr = nullptr;
  NewAnimator(spr, [](fight::SprAniMgr& a) {
    a.m_iEndFlag = 1;
    // Each play runs p0, p1, p2 and rests on p2. It passes p1 once, so counting runs of p1 counts
    // plays.
    a.m_iMaxCount = 2;
    auto* on = a.gameObject()->AddScript<fight::AutoOn>();
    on->m_fDelay = 3;
  });
  int plays = 0;
  for (const auto& [name, count] : Trace(*spr, 640))  // 10 s
    if (name == "p1") ++plays;
  EXPECT_EQ(plays, 4);  // at the start, then after 3, 6 and 9 s
}

TEST_F(AnimSpriteTest, SetAndSetDelay) {
  eng::SpriteRenderer* spr = nullptr;
  // Starting at 3 makes a restart from frame 0 distinguishable from one at m_iStart.
  auto* a = NewAnimator(spr, [](fight::SprAniMgr& s) { s.m_iStart = 3; });
  h.Step(1);
  a->Set("p", 2, 0.25f, 1);  // from frame 0, not m_iStart
  EXPECT_EQ(a->GetFrame(), 0);
  EXPECT_EQ(a->m_iMaxCount, 2);
  EXPECT_EQ(a->m_iEndFlag, 1);
  a->SetDelay(0.5f);
  EXPECT_FLOAT_EQ(a->m_fDelay, 0.5f);
  // The delay is also held in the animation's own slot, so SetDelay has to change both.
  EXPECT_FLOAT_EQ(a->m_pAni.m_fSlotDelay[0], 0.5f);
  // 40 frames are 0.625 s: one delay of 0.5 s has passed, giving frame 1. With the old 0.25 s it
  // would already be at frame 2.
  h.Step(40);
  EXPECT_EQ(a->GetFrame(), 1);
  a->ClearAni();
  EXPECT_EQ(a->GetFrame(), 0);
}

TEST_F(AnimSpriteTest, ImageAnimatorRandomWaitAndReplay) {
  // A fixed seed makes the random waits the same on every run.
  eng::Random::Shared().Seed(7);
  eng::Image* img = nullptr;
  fight::ImgAniMgr* a = nullptr;
  {
    eng::World::BuildScope scope(h.world());
    eng::GameObject* o = h.world().CreateObject("banner");
    img = o->AddScript<eng::Image>();
    a = o->AddScript<fight::ImgAniMgr>();
    a->m_pSpr = img;
    a->m_pAtlas = eng::SpriteAtlas::Load("Art/anim");
    a->m_szSprName = "p";
    a->m_iMaxCount = 2;
    a->m_fDelay = 0.125f;
    a->m_iEndFlag = 1;
    a->m_bStartDelayFlag = true;
    a->m_fStartDelayTime = -1;  // a random wait
    a->m_bAniLoop = true;
  }
  // Read after the scope has closed and before any step: the wait has been chosen by then, and
  // m_fStartDelayTime2 holds it.
  const float wait = a->m_fStartDelayTime2;
  EXPECT_GE(wait, 0.1f);
  EXPECT_LE(wait, 2.1f);
  // Nothing before the wait; then p0, p1, p2 and, with m_bAniLoop, the same again after a new wait.
  int plays = 0;
  std::string last;
  for (int i = 0; i < 64 * 12; ++i) {
    h.Step(1);
    // One frame of margin, since the first picture may appear in the step where the wait runs out.
    if (h.time().time < wait - 1.0 / 64) {
      EXPECT_FALSE(img->hasSpriteRequest()) << i;
    }
    // Counts changes to p2 rather than frames showing it, so a picture that stays up for many
    // frames is one play.
    if (img->spriteName() != last && img->spriteName() == "p2") ++plays;
    last = img->spriteName();
  }
  // 12 s divided by the longest round of 2.6 s is about 4.6, so at least four rounds fit whatever
  // waits are drawn.
  EXPECT_GE(plays, 4);  // each round is at most 2.1 s of wait and 0.5 s of frames
  EXPECT_EQ(a->m_iEndFlag, 1);
}
