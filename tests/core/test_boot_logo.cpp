// The boot scene's logo timeline: wait, fade in, hold, fade out, then the title is asked for.
#include <gtest/gtest.h>

#include "core/global.h"
#include "engine/prefs.h"
#include "engine/screen.h"
#include "core/boot/logo.h"
#include "core/fade/alpha_image.h"
#include "harness/harness.h"

namespace {

// Steps the boot scene in frames of 0.05 s and notes when each phase is first seen, then checks
// the gaps between phases rather than exact frames.
TEST(BootLogo, WaitsFadesInHoldsFadesOutThenAsksForTheTitle) {
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
  test::Harness h;
  h.SetFrameTime(0.05f);
  h.world().RegisterScene({core::kBootScene, core::BuildBootScene});
  h.world().RegisterScene({"Loading", [](eng::World& w) { w.CreateObject("LoadingRoot"); }});
  h.world().LoadScene("Boot");
  core::Logo* logo = core::Logo::Instance();
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->gameObject()->name, "Logo");
  EXPECT_EQ(h.time().targetFrameRate, 60);
  EXPECT_TRUE(eng::Screen::request().neverSleep);
  AlphaImage* img = logo->m_pLogo.get();
  ASSERT_NE(img, nullptr);
  EXPECT_FALSE(img->gameObject()->activeSelf());

  // -1 means not seen yet; a phase that never comes keeps it and fails its check below.
  double shown = -1, fadedIn = -1, hiding = -1, asked = -1;
  // 200 frames are 10 s, well over the roughly 3.6 s the sequence takes, so a stuck logo ends the
  // loop.
  for (int i = 0; i < 200 && asked < 0; ++i) {
    h.Step();
    double t = h.time().time;
    if (shown < 0 && img->gameObject()->activeSelf()) shown = t;
    // Flag 0 counts as faded in only on a frame after the logo appeared.
    if (shown >= 0 && fadedIn < 0 && img->m_iFlag == 0 && t > shown) fadedIn = t;
    if (hiding < 0 && img->m_iFlag == 2) hiding = t;
    if (core::Global::Instance()->m_szNextScene == "Title") asked = t;
  }
  // Phases are noticed only at frame ends, hence a tolerance of one frame plus a little for
  // rounding.
  const double frame = 0.05 + 1e-6;
  EXPECT_NEAR(shown, 0.5, frame);
  EXPECT_NEAR(fadedIn, 0.5 + 0.8, 2 * frame);  // fade speed 1.25 alpha a second
  EXPECT_NEAR(hiding, fadedIn + 1.5, frame);
  EXPECT_NEAR(asked, hiding + 0.8, 2 * frame);
  EXPECT_FALSE(img->gameObject()->activeSelf());  // hidden before the title is asked for
  h.Step(3);
  EXPECT_EQ(h.world().activeSceneName(), "Loading");
}

// Five seconds would cover the whole sequence at normal speed, yet the first 0.5 s wait must not
// run out.
TEST(BootLogo, TimeScaleZeroHoldsTheSequence) {
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
  test::Harness h;
  h.world().RegisterScene({core::kBootScene, core::BuildBootScene});
  h.world().LoadScene("Boot");
  h.world().SetTimeScale(0);
  h.StepSeconds(5);
  EXPECT_FALSE(core::Logo::Instance()->m_pLogo->gameObject()->activeSelf());
  EXPECT_TRUE(core::Global::Instance()->m_szNextScene.empty());
}

}  // namespace
