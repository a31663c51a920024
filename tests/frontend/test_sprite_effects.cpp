// The sprite effect scripts on the manual clock: the once-per-enabling clip, the spinner, the
// curve tweens of every kind, and the two blinkers with their time bases and sounds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/global.h"
#include "core/sound_manager.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/wav.h"
#include "engine/file_io.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "frontend/effects/image_flash.h"
#include "frontend/effects/sprite_animator.h"
#include "frontend/effects/sprite_auto_play_disable.h"
#include "frontend/effects/sprite_rotator.h"
#include "frontend/effects/sprite_tween_alpha.h"
#include "frontend/effects/sprite_tween_scale.h"
#include "frontend/effects/text_flash.h"
#include "harness/harness.h"

namespace {

namespace fs = std::filesystem;
using eng::Vec3;
using Show = SpriteTweenBase::ShowType;

// Frames of 1/64 s: every time below is a whole number of frames, exact in binary.
constexpr float kFrame = 1.0f / 64.0f;

class EffectTest : public ::testing::Test {
 protected:
  EffectTest() { h.SetFrameTime(kFrame); }
  // Runs frames until the world has the frame length as its last frame time, so an enable step
  // taken between frames uses it.
  void Warm() { h.Step(1); }

  test::Harness h;
};

// ---------------------------------------------------------------- SpriteAutoPlayDisable

struct ClipFixture {
  eng::GameObject* obj;
  eng::SpriteRenderer* spr;
  frontend::SpriteAnimator* ani;
  SpriteAutoPlayDisable* auto_;
};

// Four frames at 16 a second: a quarter of a second, sixteen frames of the clock.
ClipFixture MakeClip(eng::World& w, bool destroy) {
  eng::World::BuildScope scope(w);
  ClipFixture f{};
  f.obj = w.CreateObject("spark");
  f.spr = f.obj->AddScript<eng::SpriteRenderer>();
  f.ani = f.obj->AddScript<frontend::SpriteAnimator>();
  f.ani->clips.push_back({"burst", {"a", "b", "c", "d"}, 16, frontend::SpriteClip::Wrap::Once});
  f.auto_ = f.obj->AddScript<SpriteAutoPlayDisable>();
  f.auto_->m_destroy = destroy;
  return f;
}

TEST_F(EffectTest, AutoPlayDisablePlaysItsClipOncePerEnablingThenSwitchesOff) {
  ClipFixture f = MakeClip(h.world(), false);
  EXPECT_EQ(f.auto_->m_animator.get(), f.ani);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(f.spr->spriteName(), "a");
    EXPECT_TRUE(f.ani->Playing());
    h.Step(4);
    EXPECT_EQ(f.spr->spriteName(), "b");
    h.Step(11);
    EXPECT_EQ(f.spr->spriteName(), "d");
    EXPECT_TRUE(f.obj->activeSelf());
    h.Step(1);  // the last frame has had its time: the clip completes
    EXPECT_FALSE(f.obj->activeSelf());
    h.Step(10);
    f.obj->SetActive(true);  // enabling again replays from the first frame
  }
}

TEST_F(EffectTest, AutoPlayDisableWithDestroyRemovesTheObjectAndHoldsAtTimeScaleZero) {
  ClipFixture f = MakeClip(h.world(), true);
  eng::Handle<eng::GameObject> obj(f.obj);
  h.world().SetTimeScale(0);
  h.Step(100);
  EXPECT_EQ(f.spr->spriteName(), "a");  // scaled time: frozen with the game
  h.world().SetTimeScale(1);
  h.Step(16);
  EXPECT_FALSE(obj);
}

TEST_F(EffectTest, AutoPlayDisableWithoutAnAnimatorIsLogged) {
  eng::GameObject* o = h.world().CreateObject("bare");
  o->AddScript<SpriteAutoPlayDisable>();
  EXPECT_TRUE(h.Logged("has no sprite animator"));
  h.Step(3);
  EXPECT_TRUE(o->activeSelf());
}

// ---------------------------------------------------------------- SpriteRotator

TEST_F(EffectTest, RotatorTurnsAQuarterTurnPerSecondOnScaledTime) {
  eng::GameObject* o = h.world().CreateObject("wheel");
  auto* r = o->AddScript<SpriteRotator>();
  r->m_rotationSpeed = {0, 0, 90};
  h.Step(64);
  EXPECT_FLOAT_EQ(o->localRotation, 90);
  h.world().SetTimeScale(0);
  h.Step(64);
  EXPECT_FLOAT_EQ(o->localRotation, 90);
  h.world().SetTimeScale(1);
  h.Step(64 * 3);
  EXPECT_NEAR(o->localRotation, 0, 1e-3);  // a whole turn, kept within one turn

  r->m_rotationSpeed = {0, 0, -90};
  h.Step(32);
  EXPECT_NEAR(o->localRotation, 315, 1e-3);
}

// ---------------------------------------------------------------- curve tweens

template <class T>
T* MakeTween(eng::World& w, Show type, float time, bool active = true, void (*setup)(T&) = nullptr) {
  eng::World::BuildScope scope(w);
  eng::GameObject* o = w.CreateObject("tween");
  o->SetActive(active);
  auto* spr = o->AddScript<eng::SpriteRenderer>();
  spr->SetColor({0.2f, 0.4f, 0.6f, 1});
  T* t = o->AddScript<T>();
  t->m_showType = type;
  t->m_time = time;
  if (setup) setup(*t);
  return t;
}

SpriteTweenScale* MakeScale(eng::World& w, Show type, float time, bool active = true) {
  return MakeTween<SpriteTweenScale>(w, type, time, active, [](SpriteTweenScale& t) {
    t.m_startScale = {1, 1, 1};
    t.m_endScale = {3, 5, 1};
  });
}

TEST_F(EffectTest, EnableTweenRunsOnePassAndStops) {
  Warm();
  auto* t = MakeScale(h.world(), Show::Enable, 1);
  eng::GameObject* o = t->gameObject();
  // The enable step takes one frame at once.
  EXPECT_TRUE(t->m_playing);
  EXPECT_FLOAT_EQ(t->m_elapsed, kFrame);
  h.Step(31);
  EXPECT_FLOAT_EQ(o->localScale.x, 2);
  EXPECT_FLOAT_EQ(o->localScale.y, 3);
  h.Step(31);
  EXPECT_TRUE(t->m_playing);
  h.Step(1);  // one second since the enabling
  EXPECT_FALSE(t->m_playing);
  EXPECT_EQ(o->localScale, (Vec3{3, 5, 1}));
  EXPECT_TRUE(o->activeSelf());  // neither auto flag: it stays
  h.Step(10);
  EXPECT_EQ(o->localScale, (Vec3{3, 5, 1}));

  // Enabling again starts a new pass from the start.
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_TRUE(t->m_playing);
  EXPECT_NEAR(o->localScale.x, 1 + 2 * kFrame, 1e-5);
}

TEST_F(EffectTest, EnableTweenAppliesTheCurveAtItsEnd) {
  Warm();
  auto* t = MakeScale(h.world(), Show::Enable, 0.5f);
  t->m_animationCurve = eng::Curve::Linear(0, 0, 1, 0.5f);
  h.Step(40);
  EXPECT_FALSE(t->m_playing);
  EXPECT_EQ(t->gameObject()->localScale, (Vec3{2, 3, 1}));
}

TEST_F(EffectTest, EnableTweenSwitchesOffOrDestroysItsObjectWhenAsked) {
  Warm();
  auto* off = MakeScale(h.world(), Show::Enable, 0.25f);
  off->m_autoDisable = true;
  auto* gone = MakeScale(h.world(), Show::Enable, 0.25f);
  gone->m_autoDestroy = true;
  eng::Handle<eng::GameObject> goneObj(gone->gameObject());
  h.Step(14);
  EXPECT_TRUE(off->gameObject()->activeSelf());
  EXPECT_TRUE(goneObj);
  h.Step(1);
  EXPECT_FALSE(off->gameObject()->activeSelf());
  EXPECT_EQ(off->gameObject()->localScale, (Vec3{3, 5, 1}));
  EXPECT_FALSE(goneObj);
}

TEST_F(EffectTest, DisableTweenWaitsForDisableThenRunsOnePassAndSwitchesOff) {
  Warm();
  auto* t = MakeScale(h.world(), Show::Disable, 0.5f);
  eng::GameObject* o = t->gameObject();
  h.Step(50);
  EXPECT_FALSE(t->m_playing);
  EXPECT_EQ(o->localScale, (Vec3{1, 1, 1}));  // untouched: never sampled

  t->Disable();
  h.Step(31);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_NEAR(o->localScale.x, 1 + 2 * 31.0f / 32.0f, 1e-5);
  h.Step(1);
  EXPECT_FALSE(o->activeSelf());  // always, auto flags or not
  EXPECT_FALSE(t->m_playing);

  // Shown again it waits; a second Disable ends on the next frame, the elapsed time being kept.
  o->SetActive(true);
  h.Step(5);
  EXPECT_TRUE(o->activeSelf());
  t->Disable();
  h.Step(1);
  EXPECT_FALSE(o->activeSelf());

  // Disable on other kinds does nothing.
  auto* e = MakeScale(h.world(), Show::Loop, 1, false);
  e->Disable();
  EXPECT_FALSE(e->m_playing);
}

TEST_F(EffectTest, PingPongRisesAndFallsEachPass) {
  Warm();
  auto* t = MakeTween<SpriteTweenAlpha>(h.world(), Show::PingPong, 2);
  auto* spr = t->GetScript<eng::SpriteRenderer>();
  struct Point {
    int frames;  // since the enabling (the enable step counts as one)
    float alpha;
    bool forward;
  };
  const Point points[] = {
      {64, 0.5f, true}, {128, 1, false}, {192, 0.5f, false}, {256, 0, true}, {288, 0.25f, true},
  };
  int at = 1;
  for (const Point& p : points) {
    h.Step(p.frames - at);
    at = p.frames;
    SCOPED_TRACE(p.frames);
    EXPECT_NEAR(spr->color().a, p.alpha, 1e-5);
    EXPECT_EQ(t->m_forward, p.forward);
    // Only the alpha moves; the tint stays.
    EXPECT_FLOAT_EQ(spr->color().r, 0.2f);
    EXPECT_FLOAT_EQ(spr->color().b, 0.6f);
  }
  EXPECT_TRUE(t->m_playing);
}

TEST_F(EffectTest, LoopWrapsToNearZeroAfterEachPassAndHoldsAtTimeScaleZero) {
  Warm();
  auto* t = MakeScale(h.world(), Show::Loop, 1);
  eng::GameObject* o = t->gameObject();
  h.Step(63);  // one second since the enabling
  EXPECT_NEAR(o->localScale.x, 1, 1e-5);
  EXPECT_NEAR(t->m_elapsed, 0, 1e-5);
  h.Step(16);
  EXPECT_NEAR(o->localScale.x, 1.5f, 1e-5);
  h.world().SetTimeScale(0);
  h.Step(100);
  EXPECT_NEAR(o->localScale.x, 1.5f, 1e-5);
  h.world().SetTimeScale(1);
  h.Step(64 * 3);
  EXPECT_NEAR(o->localScale.x, 1.5f, 1e-4);
  EXPECT_TRUE(t->m_playing);
}

TEST_F(EffectTest, AlphaTweenFadesTheTextLabelToo) {
  Warm();
  eng::Text* text = nullptr;
  SpriteTweenAlpha* t = nullptr;
  {
    eng::World::BuildScope scope(h.world());
    eng::GameObject* o = h.world().CreateObject("label");
    text = o->AddScript<eng::Text>();
    text->SetColor({1, 0.5f, 0, 1});
    t = o->AddScript<SpriteTweenAlpha>();
    t->m_time = 0.5f;
    t->m_animationCurve = eng::Curve::Linear(0, 1, 1, 0);  // a fade-out
  }
  h.Step(15);
  EXPECT_NEAR(text->color().a, 0.5f, 1e-5);
  EXPECT_EQ(text->color().g, 0.5f);
  h.Step(16);
  EXPECT_FALSE(t->m_playing);
  EXPECT_EQ(text->color(), (eng::Color{1, 0.5f, 0, 0}));
}

TEST_F(EffectTest, PassesOfNoLengthOrShorterThanAFrameStayInRange) {
  Warm();
  auto* once = MakeScale(h.world(), Show::Enable, 0);
  EXPECT_FALSE(once->m_playing);  // over at once, at the end value
  EXPECT_EQ(once->gameObject()->localScale, (Vec3{3, 5, 1}));
  auto* loop = MakeScale(h.world(), Show::Loop, 0);
  auto* ping = MakeScale(h.world(), Show::PingPong, -1);
  auto* fast = MakeScale(h.world(), Show::Loop, 0.005f);  // about a third of a frame
  auto* fastPing = MakeScale(h.world(), Show::PingPong, 0.005f);
  h.Step(200);
  for (auto* t : {loop, ping, fast, fastPing}) {
    const Vec3 s = t->gameObject()->localScale;
    EXPECT_TRUE(std::isfinite(s.x));
    EXPECT_GE(s.x, 1);
    EXPECT_LE(s.x, 3);
    EXPECT_LE(t->m_elapsed, std::max(t->m_time, 0.0f));
  }
}

// ---------------------------------------------------------------- blinkers

std::string Tone(float seconds, int rate = 8000) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i % 40) * 400 - 8000);
  return eng::EncodeWavPcm16(s, rate);
}

// A resource root with the effect "blink", and effects switched on.
class FlashTest : public EffectTest {
 protected:
  void SetUp() override {
    previousRoot_ = eng::Resources::Root();
    root_ = fs::temp_directory_path() / ("brawler_flash_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    ASSERT_TRUE(eng::WriteFileAtomic(root_ / "Sound/Effect/blink.wav", Tone(0.1f)));
    eng::Resources::SetRoot(root_);
    core::Global::Instance()->m_iSOUND = 1;
  }
  void TearDown() override {
    eng::Resources::SetRoot(previousRoot_);
    fs::remove_all(root_);
  }
  int Count(eng::AudioRequest::Op op) { return h.audio().Count(op, "blink"); }

  fs::path root_, previousRoot_;
};

ImageFlash* MakeImageFlash(eng::World& w, const std::string& sound) {
  eng::World::BuildScope scope(w);
  eng::GameObject* o = w.CreateObject("flash");
  auto* img = o->AddScript<eng::Image>();
  auto* f = o->AddScript<ImageFlash>();
  f->m_pText = img;
  f->m_fSpeed = 2;  // half a second down, half a second up
  f->m_szSound = sound;
  return f;
}

TEST_F(FlashTest, ImageFlashBlinksAndPlaysItsSoundOncePerBlink) {
  ImageFlash* f = MakeImageFlash(h.world(), "blink");
  eng::Image* img = f->m_pText.get();
  h.Step(1);
  EXPECT_FLOAT_EQ(img->color().a, 1);  // starts opaque; the colour is set before the step
  EXPECT_TRUE(f->m_bFlag);
  h.Step(31);
  EXPECT_FLOAT_EQ(f->m_fAlpha, 0);
  EXPECT_FALSE(f->m_bFlag);
  EXPECT_EQ(Count(eng::AudioRequest::Op::Play), 1);  // on becoming fully clear
  h.Step(1);
  EXPECT_FLOAT_EQ(img->color().a, 0);
  h.Step(31);
  EXPECT_FLOAT_EQ(f->m_fAlpha, 1);
  EXPECT_TRUE(f->m_bFlag);
  EXPECT_EQ(Count(eng::AudioRequest::Op::Play), 1);  // not on becoming opaque
  h.Step(64);
  EXPECT_EQ(Count(eng::AudioRequest::Op::Play), 2);

  // Scaled time: frozen with the game.
  h.world().SetTimeScale(0);
  const float a = f->m_fAlpha;
  h.Step(50);
  EXPECT_FLOAT_EQ(f->m_fAlpha, a);
  h.world().SetTimeScale(1);

  const int stops = Count(eng::AudioRequest::Op::Stop);
  f->gameObject()->SetActive(false);
  EXPECT_EQ(Count(eng::AudioRequest::Op::Stop), stops + 1);
}

TEST_F(FlashTest, ImageFlashWithoutASoundTouchesNoSoundService) {
  ImageFlash* f = MakeImageFlash(h.world(), "");
  h.Step(200);
  f->gameObject()->SetActive(false);
  EXPECT_EQ(h.world().FindScript<core::SoundManager>(true), nullptr);
  EXPECT_TRUE(h.audio().requests().empty());
}

TEST_F(EffectTest, TextFlashBlinksOnRealTimeWhileThePauseHoldsTheGame) {
  eng::Text* a = nullptr;
  eng::Text* b = nullptr;
  TextFlash* f = nullptr;
  TextFlash* half = nullptr;
  {
    eng::World::BuildScope scope(h.world());
    eng::GameObject* o = h.world().CreateObject("press");
    a = o->AddScript<eng::Text>();
    b = h.world().CreateObject("rich", o)->AddScript<eng::Text>();
    b->SetColor({1, 0, 0, 0.3f});
    f = o->AddScript<TextFlash>();
    f->m_pText = a;
    f->m_pText2 = b;
    half = h.world().CreateObject("only_rich")->AddScript<TextFlash>();  // neither label
  }
  h.world().SetTimeScale(0);
  h.Step(1);
  EXPECT_EQ(b->color(), eng::Color::White());  // both labels, white at full opacity
  h.Step(31);  // half a second of real time
  EXPECT_FLOAT_EQ(f->m_fAlpha, 0);
  h.Step(1);
  EXPECT_FLOAT_EQ(a->color().a, 0);
  EXPECT_FLOAT_EQ(b->color().a, 0);
  h.Step(31);
  EXPECT_FLOAT_EQ(f->m_fAlpha, 1);
  EXPECT_TRUE(f->m_bFlag);
  h.Step(16);
  EXPECT_FLOAT_EQ(f->m_fAlpha, 0.5f);
  EXPECT_FLOAT_EQ(half->m_fAlpha, 0.5f);
}

}  // namespace
