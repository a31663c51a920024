// The fade scripts, the tween starters, SetString and CustomInputField on the manual clock;
// and the generated art they show.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/file_io.h"
#include "engine/tween/tween_position.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "core/fade/alpha_flag.h"
#include "core/fade/alpha_image.h"
#include "core/fade/custom_input_field.h"
#include "core/fade/set_string.h"
#include "core/fade/sprite_alpha.h"
#include "core/fade/tween_starters.h"
#include "harness/harness.h"

namespace {

using eng::Color;
using eng::Vec3;

// Stands in for a sprite renderer: a coloured script on the object.
struct Tint : eng::Script, eng::Colored {
  // Neither white nor opaque to begin with, so a test can tell that a fade wrote its own colour:
  // red goes from 0.2 to 1 and alpha from 0.5 to 0 when a fade-in starts.
  Color c{0.2f, 0.3f, 0.4f, 0.5f};
  Color color() const override { return c; }
  void SetColor(Color v) override { c = v; }
};

// gtest builds a new fixture for each test, so every test gets its own harness and world, and
// nothing left over from one fade reaches the next.
class FadeTest : public ::testing::Test {
 protected:
  // The frame counts in these tests rest on this step of 0.02 s, or 50 frames a second: h.Step(25)
  // is half a second. Changing it shifts the expected values throughout.
  FadeTest() { h.SetFrameTime(0.02f); }

  // Frames until the fade is idle again, or -1 after `limit`.
  int FramesToIdle(const FadeScript& f, int limit = 1000) {
    // The flag is read before the step, so a fade that is already idle returns 0 and no time
    // passes. The extra check after the loop catches a fade that ends on the very last permitted
    // frame.
    for (int i = 0; i < limit; ++i) {
      if (f.m_iFlag == 0) return i;
      h.Step(1);
    }
    return f.m_iFlag == 0 ? limit : -1;
  }

  test::Harness h;
};

// ---------------------------------------------------------------- AlphaImage

struct LogoFixture {
  eng::GameObject* obj;
  eng::Image* img;
  AlphaImage* fade;
};

// The object stays inactive while it is put together, because AlphaImage begins its fade when
// enabled and needs its image and speed by then. With active = false the caller gets it wired but
// not started.
LogoFixture MakeAlphaImage(eng::World& w, float speed, bool active = true) {
  LogoFixture f{};
  f.obj = w.CreateObject("logo");
  f.obj->SetActive(false);
  f.img = f.obj->AddScript<eng::Image>();
  f.fade = f.obj->AddScript<AlphaImage>();
  f.fade->m_pImg = f.img;
  f.fade->m_fAlphaSpeed = speed;
  f.obj->SetActive(active);
  return f;
}

TEST_F(FadeTest, AlphaImageFadesInEachTimeItIsEnabled) {
  auto f = MakeAlphaImage(h.world(), 1.0f);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(f.fade->m_iFlag, 1);
    EXPECT_FLOAT_EQ(f.img->color().a, 0);  // invisible the moment it is enabled
    EXPECT_EQ(f.img->color().r, 1);
    h.Step(25);
    // 25 frames of 0.02 s at speed 1 add 0.5 to the alpha, which leaves about 25 more frames for
    // the count below.
    EXPECT_NEAR(f.img->color().a, 0.5f, 1e-4);
    int frames = FramesToIdle(*f.fade);
    EXPECT_GE(frames, 25);
    EXPECT_LE(frames, 26);  // 1 s at speed 1, give or take the float sum
    EXPECT_FLOAT_EQ(f.img->color().a, 1);
    EXPECT_FLOAT_EQ(f.fade->m_fAlpha, 1);
    // Switching the object off and on is what starts the second round; its first checks then prove
    // that a finished fade goes back to invisible.
    f.obj->SetActive(false);
    f.obj->SetActive(true);
  }
}

TEST_F(FadeTest, AlphaImageKangheShowAndHideAreImmediateAndIdle) {
  auto f = MakeAlphaImage(h.world(), 1.0f);
  // Called in the middle of the fade-in that enabling began, so the flag has to drop from 1 to 0
  // as well as the picture becoming opaque.
  f.fade->KangheShow();
  EXPECT_EQ(f.fade->m_iFlag, 0);
  EXPECT_FLOAT_EQ(f.img->color().a, 1);
  EXPECT_FLOAT_EQ(f.fade->m_fAlpha, 0);  // untouched
  // 30 frames would add 0.6 if the fade were still running from its untouched alpha of 0, and the
  // image would drop below 1.
  h.Step(30);
  EXPECT_FLOAT_EQ(f.img->color().a, 1);
  f.fade->KangheHide();
  EXPECT_FLOAT_EQ(f.img->color().a, 0);
  // Idle leaves the colour to others.
  f.img->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
  h.Step(10);
  EXPECT_EQ(f.img->color(), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST_F(FadeTest, AlphaImageInitHideFadesOutFromTheNextFrameAndStaysActive) {
  auto f = MakeAlphaImage(h.world(), 2.0f);
  f.fade->KangheShow();
  f.fade->InitHide();
  EXPECT_EQ(f.fade->m_iFlag, 2);
  EXPECT_FLOAT_EQ(f.fade->m_fAlpha, 1);
  EXPECT_FLOAT_EQ(f.img->color().a, 1);  // not yet
  h.Step(1);
  // Speed 2 takes 2 * 0.02 = 0.04 off per frame, so the first frame gives 0.96 and the whole fade
  // lasts 25 frames, 24 of them still to come.
  EXPECT_NEAR(f.img->color().a, 0.96f, 1e-4);
  int frames = FramesToIdle(*f.fade);
  EXPECT_GE(frames, 24);
  EXPECT_LE(frames, 25);
  EXPECT_FLOAT_EQ(f.img->color().a, 0);
  EXPECT_TRUE(f.obj->activeSelf());

  // Unlike InitHide, which leaves the picture alone until the next frame, InitShow makes it
  // invisible within the call. Five frames then bring it to 5 * 0.04 = 0.2.
  f.fade->InitShow();
  EXPECT_FLOAT_EQ(f.img->color().a, 0);
  h.Step(5);
  EXPECT_NEAR(f.img->color().a, 0.2f, 1e-4);
  // Continuing from 0.2 would give 0.16 after one frame; 0.96 shows that the fade-out began from
  // full.
  f.fade->InitHide();  // a hide during a fade-in restarts from 1
  h.Step(1);
  EXPECT_NEAR(f.img->color().a, 0.96f, 1e-4);
}

TEST_F(FadeTest, FadesHaltWhileTimeIsFrozen) {
  auto f = MakeAlphaImage(h.world(), 1.0f);
  h.Step(10);
  float at = f.img->color().a;
  h.world().SetTimeScale(0);
  // Six seconds of frames, far more than the one-second fade needs, yet scaled time does not
  // advance. The flag must stay at 1 so the fade can resume.
  h.Step(300);
  EXPECT_FLOAT_EQ(f.img->color().a, at);
  EXPECT_EQ(f.fade->m_iFlag, 1);
  h.world().SetTimeScale(0.5f);
  // At half speed, 10 frames are worth 10 * 0.02 * 0.5 = 0.1 of alpha.
  h.Step(10);
  EXPECT_NEAR(f.img->color().a, at + 0.1f, 1e-4);

  auto* o = h.world().CreateObject("s");
  o->AddScript<Tint>();
  auto* s = o->AddScript<SpriteAlpha>();  // fades in on enable
  h.world().SetTimeScale(0);
  h.Step(100);
  EXPECT_FLOAT_EQ(s->m_fAlpha, 0);
}

// A rate of 0 would never move the alpha, and a negative one would move it away from its goal, so
// the flag would never return to 0. Both have to land on the end value within a single frame, for
// showing and for hiding.
TEST_F(FadeTest, AFadeWithNoRateFinishesAtOnceRatherThanNever) {
  auto f = MakeAlphaImage(h.world(), 0.0f);
  h.Step(1);
  EXPECT_EQ(f.fade->m_iFlag, 0);
  EXPECT_FLOAT_EQ(f.img->color().a, 1);
  f.fade->m_fAlphaSpeed = -3;
  f.fade->InitHide();
  h.Step(1);
  EXPECT_EQ(f.fade->m_iFlag, 0);
  EXPECT_FLOAT_EQ(f.img->color().a, 0);
}

TEST_F(FadeTest, MissingImageIsLoggedNotFatal) {
  auto* o = h.world().CreateObject("noimage");
  auto* fade = o->AddScript<AlphaImage>();
  fade->m_fAlphaSpeed = 5;
  // FramesToIdle returns -1 on giving up, so this only asks that the fade ends. Its timing must
  // run on even though m_pImg was never set.
  EXPECT_GE(FramesToIdle(*fade), 0);
  fade->KangheShow();
  EXPECT_TRUE(h.Logged("nothing to colour"));
}

// ---------------------------------------------------------------- sprite fades

struct SpriteFadeCase {
  const char* name;
  // Alpha per second. The test never passes it to the script, so it has to equal the rate the
  // class itself uses.
  float rate;
  // Whether the object is switched off once its fade-out has finished.
  bool deactivates;
  bool showOnlyWhenNeeded;  // Show/Hide do nothing when already there
  // Makes the script on the given object. The pointer it returns is the one to hand to show and
  // hide of the same case, since they cast it back to that type.
  std::function<FadeScript*(eng::GameObject*)> add;
  std::function<void(FadeScript*)> show, hide;
};

// Wraps one script type so that the tests can loop over different classes. The lambdas capture
// nothing; T alone ties add, show and hide together, which is what makes the static_cast valid.
template <class T>
SpriteFadeCase Case(const char* name, float rate, bool deactivates, bool onlyWhenNeeded) {
  return {name,
          rate,
          deactivates,
          onlyWhenNeeded,
          [](eng::GameObject* o) { return o->AddScript<T>(); },
          [](FadeScript* f) { static_cast<T*>(f)->Show(); },
          [](FadeScript* f) { static_cast<T*>(f)->Hide(); }};
}

// AlphaFlag2 is the odd one out: it stays active after fading out, and its Show and Hide start
// over even when the picture is already there.
std::vector<SpriteFadeCase> SpriteFades() {
  return {Case<AlphaFlag>("AlphaFlag", 1.5f, true, true), Case<AlphaFlag2>("AlphaFlag2", 0.5f, false, false),
          Case<SpriteAlpha>("SpriteAlpha", 0.6f, true, true), Case<SpriteAlpha2>("SpriteAlpha2", 0.6f, true, true)};
}

TEST_F(FadeTest, SpriteFadesRunAtTheirRatesAndEndAsTheyShould) {
  for (const auto& c : SpriteFades()) {
    SCOPED_TRACE(c.name);
    auto* o = h.world().CreateObject(c.name);
    // The Tint goes on before the fade script, so that there is something to colour when the fade
    // is enabled.
    auto* tint = o->AddScript<Tint>();
    FadeScript* f = c.add(o);
    if (f->m_iFlag == 0) c.show(f);  // the SpriteAlpha pair fade in by themselves
    EXPECT_FLOAT_EQ(tint->c.a, 0);
    EXPECT_EQ(tint->c.r, 1);
    const int inFrames = FramesToIdle(*f);
    // Frames for a full fade, rounded up: 1 / (1.5 * 0.02) = 33.3 gives 34, a rate of 0.6 gives 84
    // and 0.5 gives 100. The checks allow one frame either way for float sums.
    const int expected = static_cast<int>(std::ceil(1.0f / (c.rate * 0.02f)));
    EXPECT_GE(inFrames, expected - 1);
    EXPECT_LE(inFrames, expected + 1);
    EXPECT_FLOAT_EQ(tint->c.a, 1);

    // Show on a fully visible picture: nothing, or a jump to invisible and a new fade-in.
    c.show(f);
    EXPECT_EQ(f->m_iFlag, c.showOnlyWhenNeeded ? 0 : 1);
    EXPECT_FLOAT_EQ(tint->c.a, c.showOnlyWhenNeeded ? 1 : 0);
    // Brings a restarted fade-in back to full, so hide starts from the same state in every case.
    // Where Show did nothing, it returns at once.
    FramesToIdle(*f);

    c.hide(f);
    EXPECT_EQ(f->m_iFlag, 2);
    EXPECT_FLOAT_EQ(tint->c.a, 1);  // applied at once
    const int outFrames = FramesToIdle(*f);
    EXPECT_GE(outFrames, expected - 1);
    EXPECT_LE(outFrames, expected + 1);
    EXPECT_FLOAT_EQ(tint->c.a, 0);
    EXPECT_EQ(o->activeSelf(), !c.deactivates);

    // A switched-off object is left out; in the present table only AlphaFlag2 gets here, and its
    // Hide begins a new fade-out from invisible.
    if (!c.deactivates) {
      c.hide(f);  // at 0 already
      EXPECT_EQ(f->m_iFlag, c.showOnlyWhenNeeded ? 0 : 2);
    }
  }
}

TEST_F(FadeTest, ShowDuringAFadeOutRestartsFromZero) {
  for (const auto& c : SpriteFades()) {
    SCOPED_TRACE(c.name);
    auto* o = h.world().CreateObject(c.name);
    auto* tint = o->AddScript<Tint>();
    FadeScript* f = c.add(o);
    if (f->m_iFlag == 0) c.show(f);
    FramesToIdle(*f);
    c.hide(f);
    // Far too short to finish: at the fastest rate, 1.5, five frames take off 0.15 and leave 0.85.
    // Show must drop from there to 0 instead of climbing on from it.
    h.Step(5);
    ASSERT_EQ(f->m_iFlag, 2);
    c.show(f);
    EXPECT_EQ(f->m_iFlag, 1);
    EXPECT_FLOAT_EQ(tint->c.a, 0);
  }
}

TEST_F(FadeTest, EnablingSetsTheStartingLook) {
  // AlphaFlag: invisible until Show, the flag as it was.
  auto* a = h.world().CreateObject("a");
  auto* aTint = a->AddScript<Tint>();
  auto* flag = a->AddScript<AlphaFlag>();
  EXPECT_FLOAT_EQ(aTint->c.a, 0);
  EXPECT_EQ(flag->m_iFlag, 0);
  h.Step(20);
  EXPECT_FLOAT_EQ(aTint->c.a, 0);

  // SpriteAlpha with m_bShow: fully visible at once; hidden, gone in about 1.67 s.
  auto* s = h.world().CreateObject("s");
  // m_bShow is read on enabling, so it has to be set while the object is inactive; otherwise
  // SpriteAlpha would begin its usual fade-in.
  s->SetActive(false);
  auto* sTint = s->AddScript<Tint>();
  auto* sa = s->AddScript<SpriteAlpha>();
  sa->m_bShow = true;
  s->SetActive(true);
  EXPECT_EQ(sa->m_iFlag, 0);
  EXPECT_FLOAT_EQ(sTint->c.a, 1);
  sa->Hide();
  // 80 frames are 1.6 s, and 1.6 * 0.6 = 0.96, so a trace is left and the object is still on. Five
  // more frames pass the 84 needed, and it switches off.
  h.Step(80);
  EXPECT_TRUE(s->activeSelf());
  h.Step(5);
  EXPECT_FALSE(s->activeSelf());
  EXPECT_FLOAT_EQ(sTint->c.a, 0);
}

// ---------------------------------------------------------------- tween starters

TEST_F(FadeTest, PositionStartMovesItsTarget) {
  auto* starter = h.world().CreateObject("starter")->AddScript<PositionStart>();
  auto* banner = h.world().CreateObject("banner");
  starter->m_pTemp = banner;

  starter->PositionBegin({0, 0, 0}, {100, 50, 0}, 0);
  EXPECT_EQ(banner->localPosition, (Vec3{100, 50, 0}));  // a duration of 0: there at once

  starter->PositionBegin({0, 0, 0}, {10, 0, 0});  // 0.1 s
  EXPECT_EQ(banner->localPosition, (Vec3{0, 0, 0}));
  // Two of the five frames in 0.1 s: 0.4 of the way to 10 is 4.
  h.Step(2);
  EXPECT_NEAR(banner->localPosition.x, 4, 1e-3);
  h.Step(3);
  EXPECT_FLOAT_EQ(banner->localPosition.x, 10);
  EXPECT_EQ(banner->GetScripts<eng::TweenPosition>().size(), 1u);  // one tween, reused

  starter->SetDelay(0.2f);
  starter->PositionBegin({0, 0, 0}, {10, 0, 0}, 1);
  // These ten frames use up exactly the 0.2 s delay, with the target held at the start position.
  // The next 25 are half of the one-second move.
  h.Step(10);
  EXPECT_FLOAT_EQ(banner->localPosition.x, 0);
  h.Step(25);
  EXPECT_NEAR(banner->localPosition.x, 5, 1e-3);

  starter->SetDelay(0);
  // Each pass takes 25 frames. The first ends at 10, and 20 frames later the target is 0.8 of the
  // way back, at 2.
  starter->PositionBeginPingPong({0, 0, 0}, {10, 0, 0}, 0.5f);
  h.Step(25);
  EXPECT_NEAR(banner->localPosition.x, 10, 1e-3);
  h.Step(20);
  EXPECT_NEAR(banner->localPosition.x, 2, 1e-3);
  h.Step(35);  // 1.6 s: out, back, out, and a fifth of the way back
  EXPECT_NEAR(banner->localPosition.x, 8, 1e-3);
}

TEST_F(FadeTest, RotationStartLoopsFromTheStartAnglesOrStopsOnce) {
  auto* starter = h.world().CreateObject("starter")->AddScript<RotationStart>();
  auto* wheel = h.world().CreateObject("wheel");
  starter->m_pTemp = wheel;
  starter->RotationBegin({0, 0, 0}, {0, 0, 360}, 1);
  // Below any angle the wheel can show, so the first frame is not counted as a wrap.
  float last = -1;
  int wraps = 0;
  for (int i = 0; i < 150; ++i) {
    h.Step(1);
    // The angle only falls when a pass starts over. With 50 frames to a pass, that happens at
    // frames 50, 100 and 150, so the loop ends on a fresh 0 and not on 360.
    if (wheel->localRotation < last) ++wraps;
    last = wheel->localRotation;
  }
  EXPECT_EQ(wraps, 3);  // 3 s: each new pass starts again at 0
  EXPECT_NEAR(wheel->localRotation, 0, 1e-2);

  starter->SetDuration(2);  // the running tween's passes get longer
  // The expected 270 counts time from the tween's start, not from the change: 3.5 s over passes of
  // 2 s is 1.75 passes, and 0.75 of 360 is 270. A restarted pass would show 90.
  h.Step(25);
  EXPECT_NEAR(wheel->localRotation, 270, 1e-2);

  starter->RotationBeginOnce({0, 0, 10}, {0, 0, 90}, 0.4f);
  // Two seconds, five times the duration, so a tween that looped would have moved away from 90 or
  // started again.
  h.Step(100);
  EXPECT_FLOAT_EQ(wheel->localRotation, 90);
}

TEST_F(FadeTest, ScaleAndColorStarters) {
  auto* host = h.world().CreateObject("host");
  auto* target = h.world().CreateObject("target");
  auto* img = target->AddScript<eng::Image>();
  auto* scale = host->AddScript<ScaleStart>();
  auto* colour = host->AddScript<ColorStart>();
  scale->m_pTemp = target;
  colour->m_pTemp = target;

  scale->ScaleBegin({1, 1, 1}, {2, 4, 1});  // 0.3 s
  h.Step(15);
  EXPECT_EQ(target->localScale, (Vec3{2, 4, 1}));
  scale->ScaleBegin({1, 1, 1}, {3, 3, 1}, 1);
  h.Step(25);
  EXPECT_NEAR(target->localScale.x, 2, 1e-3);

  // The duration comes first here, while the other starters take it last. The start colour is
  // applied within the call, before any frame runs.
  colour->ColorBegin(1, {1, 0, 0, 0}, {0, 0, 1, 1});
  EXPECT_EQ(img->color(), (Color{1, 0, 0, 0}));
  h.Step(25);
  EXPECT_NEAR(img->color().r, 0.5f, 1e-3);
  EXPECT_NEAR(img->color().a, 0.5f, 1e-3);
  colour->ColorBegin(0, {1, 1, 1, 1}, {0, 1, 0, 1});
  EXPECT_EQ(img->color(), (Color{0, 1, 0, 1}));
}

TEST_F(FadeTest, StarterWithoutTargetIsLoggedNotFatal) {
  auto* starter = h.world().CreateObject("lonely")->AddScript<PositionStart>();
  // Two ways to have no target: here m_pTemp was never set, and further down it was set to an
  // object that has since been destroyed.
  starter->PositionBegin({0, 0, 0}, {1, 1, 0}, 1);
  starter->SetDelay(1);
  auto* target = h.world().CreateObject("gone");
  starter->m_pTemp = target;
  h.world().Destroy(target);
  h.Step(1);
  starter->PositionBegin({0, 0, 0}, {1, 1, 0}, 1);
  EXPECT_TRUE(h.Logged("no object to move"));
}

// ---------------------------------------------------------------- SetString, CustomInputField

TEST_F(FadeTest, SetStringWritesItsLabelWhenThereIsOne) {
  auto* withLabel = h.world().CreateObject("label");
  auto* text = withLabel->AddScript<eng::Text>();
  auto* s = withLabel->AddScript<SetString>();
  s->SetText("LV 12");
  EXPECT_EQ(text->text, "LV 12");
  EXPECT_EQ(s->GetText(), "LV 12");

  // Without a Text on the object there is nowhere to keep the string, so it is dropped and GetText
  // gives an empty one.
  auto* bare = h.world().CreateObject("bare")->AddScript<SetString>();
  bare->SetText("ignored");
  EXPECT_EQ(bare->GetText(), "");
}

TEST_F(FadeTest, CustomInputFieldKeepsTheCaretAtTheEnd) {
  auto* o = h.world().CreateObject("name");
  o->AddScript<eng::Image>();
  o->AddScript<eng::Text>();
  auto* field = o->AddScript<CustomInputField>();
  field->SetText("Brask");
  EXPECT_FALSE(field->Focused);
  EXPECT_FALSE(field->Deactivated);

  field->ActivateInputField();
  EXPECT_TRUE(field->Focused);
  EXPECT_TRUE(field->isFocused());
  // Moves the caret off the end, so that the value of 5 after the frame can only come from the
  // field putting it there.
  field->SetCaret(1);
  h.Step(1);
  // Focused is a request that the next frame uses up, not the focus state; isFocused() answers for
  // that.
  EXPECT_FALSE(field->Focused);
  EXPECT_EQ(field->caretPosition(), 5);
  EXPECT_EQ(field->selectionAnchor(), 1);  // the selection is extended to the end

  field->OnDeselect();
  EXPECT_TRUE(field->Deactivated);
  EXPECT_FALSE(field->isFocused());
  // Away from the end again. No frame runs after the click, so the click itself must move the
  // caret to 5.
  field->SetCaret(2);
  field->OnPointerClick({0, 0});
  EXPECT_FALSE(field->Deactivated);
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(field->caretPosition(), 5);
}

// ---------------------------------------------------------------- generated art

std::pair<int, int> PngSize(const std::string& bytes) {
  // A PNG has an 8-byte signature, then the IHDR chunk's length and type, then width at byte 16
  // and height at byte 20, so 24 bytes are needed. The letters "PNG" follow one non-text byte.
  // Anything else gives 0 by 0, which the caller's check on the width rejects.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be = [&](size_t at) {
    // PNG numbers are big-endian: 00 00 01 00 is 256. The casts matter because plain char may be
    // signed, and a byte of 0x80 or more would then spread its sign over the higher bits.
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  return {be(16), be(20)};
}

TEST(GeneratedArt, AtlasesHoldTheSpritesTheGameNames) {
  namespace fs = std::filesystem;
  const fs::path res(BRAWLER_RESOURCE_DIR);
  // The names that must be present, by atlas path without its extension. Further sprites in an
  // atlas are accepted.
  const std::map<std::string, std::vector<std::string>> want{
      {"UI/logo", {"logo"}},
      {"UI/loading", {"loading_bg"}},
      {"UI/ui",
       {"panel", "button_normal", "button_pressed", "button_disabled", "bar_frame", "bar_fill", "popup_frame", "spinner",
        "coin", "diamond"}},
      {"UI/number", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "jum", "-"}}};
  for (const auto& [atlas, names] : want) {
    SCOPED_TRACE(atlas);
    auto index = eng::ReadFile(res / (atlas + ".json"));
    ASSERT_TRUE(index);
    auto doc = nlohmann::json::parse(*index);
    // The image name in the index is relative to the atlas's own folder, hence the parent path:
    // UI/logo looks in UI.
    auto png = eng::ReadFile(res / fs::path(atlas).parent_path() / doc.at("image").get<std::string>());
    ASSERT_TRUE(png);
    auto [w, h] = PngSize(*png);
    ASSERT_GT(w, 0);
    EXPECT_EQ(doc.at("pixelsPerUnit").get<float>(), 100.0f);
    std::set<std::string> seen;
    for (const auto& s : doc.at("sprites")) {
      std::string name = s.at("name");
      seen.insert(name);
      int x = s.at("x"), y = s.at("y"), sw = s.at("w"), sh = s.at("h");
      // The rectangle must have an area and lie wholly inside the picture; touching the right or
      // bottom edge is fine, as x + sw may equal w.
      EXPECT_TRUE(x >= 0 && y >= 0 && sw > 0 && sh > 0 && x + sw <= w && y + sh <= h) << name;
      float px = s.at("pivotX"), py = s.at("pivotY");
      EXPECT_TRUE(px >= 0 && px <= 1 && py >= 0 && py <= 1) << name;
      if (s.contains("border")) {
        auto b = s.at("border");
        // Checked before indexing. Entries 0 and 2 are set against the width, 1 and 3 against the
        // height.
        ASSERT_EQ(b.size(), 4u) << name;
        // A 9-slice needs a middle to stretch.
        EXPECT_LT(b[0].get<int>() + b[2].get<int>(), sw) << name;
        EXPECT_LT(b[1].get<int>() + b[3].get<int>(), sh) << name;
      }
    }
    for (const auto& n : names) EXPECT_TRUE(seen.count(n)) << n;
  }
}

}  // namespace
