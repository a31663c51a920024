// The HUD drawn offscreen at 1280 by 720 with its own art: in play, paused, during a level-up
// and in survival's wave banner. With BRAWLER_HUD_SHOTS set to a folder the frames are written
// there as PNGs (the README's pictures come from here).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/offscreen_renderer.h"
#include "engine/render/scene_renderer.h"
#include "fight/hud/level_up_process.h"
#include "harness/ui_harness.h"
#include "test_play_fixture.h"

namespace {

class HudRenderTest : public playtest::FightTest {
 protected:
  void Render(const char* shot) {
    scene.RenderFrame(h->world(), *out);
    if (const char* dir = std::getenv("BRAWLER_HUD_SHOTS")) {
      EXPECT_TRUE(out->SaveScreenshot((std::filesystem::path(dir) / shot).string()));
    }
  }
  // A canvas point (1920 by 1080, origin centre, y up) in the 1280 by 720 frame.
  eng::Color At(float x, float y) {
    auto p = out->ReadPixel(static_cast<int>((x + 960) * 2 / 3), static_cast<int>((540 - y) * 2 / 3));
    return p ? eng::Color{p->r / 255.0f, p->g / 255.0f, p->b / 255.0f, 1} : eng::Color{};
  }
  std::shared_ptr<eng::OffscreenRenderer> out = eng::OffscreenRenderer::Create(1280, 720);
  eng::SceneRenderer scene;
};

TEST_F(HudRenderTest, PlayPausedLevelUpAndSurvival) {
  ASSERT_NE(out, nullptr);
  h->world().SetService<eng::Renderer>(out);
  g->m_iLevel[0] = g->Mask(3);
  Open("Game");
  h->Step(2);
  Render("hud_play.png");
  const eng::Color a = At(800, -400);
  EXPECT_GT(a.r, 0.6f) << "the red A button";
  EXPECT_LT(a.g, 0.5f);
  const eng::Color pause = At(870, 470);
  EXPECT_GT(pause.r, 0.8f) << "the gold pause button";
  EXPECT_GT(pause.g, 0.5f);

  ASSERT_TRUE(test::ClickButton(*h, "PauseButton"));
  h->Step(1);
  Render("hud_paused.png");
  EXPECT_GT(At(830, 470).g, At(830, 470).r) << "the green resume button";
  ASSERT_TRUE(test::ClickButton(*h, "PlayButton"));

  h->StepSeconds(4.5f);  // past the "STAGE 1" banner
  eng::Prefs::Shared().DeleteKey("LV2VIEW");
  g->m_iLevel[0] = g->Mask(2);
  fight::LevelUpProcess::Instance()->InitLvUp();
  h->StepSeconds(0.75f);  // the banner streaking through, the text fading in
  Render("hud_levelup.png");
  ASSERT_TRUE(h->RunUntil([&] { return fight::LevelUpProcess::Instance()->IsPopupOpen(); }, 600));
  h->Step(1);
  Render("hud_levelup_popup.png");

  Open("Survival");
  h->StepSeconds(2.3f);  // the first wave's banner at rest in the centre
  Render("hud_survival.png");
  EXPECT_FALSE(h->Logged("has no sprite"));
}

}  // namespace
