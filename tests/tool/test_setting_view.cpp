// The tool's scene drawn offscreen: markers appear where they were placed, over the stage.
#include "engine/render/camera.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/scene_renderer.h"
#include "harness/ui_harness.h"
#include "tool/setting_enemy.h"
#include "tool_fixture.h"

namespace {

// The tool's scene with a small offscreen picture and the four enemy fields filled.
class SettingView : public ::testing::Test {
 protected:
  void SetUp() override {
    out = eng::OffscreenRenderer::Create(480, 270);
    ASSERT_NE(out, nullptr);
    h.world().SetService<eng::Renderer>(out);
    h.world().RegisterScene({tool::kSettingToolScene, tool::BuildSettingToolScene});
    ASSERT_TRUE(h.world().LoadScene(tool::kSettingToolScene));
    h.Step(1);
    t = tool::SettingTool::Instance();
    ASSERT_NE(t, nullptr);
    for (auto* f : {&t->m_pHP, &t->m_pPower, &t->m_pMoveType, &t->m_pWaitType}) (*f)->SetText("1");
  }
  // True when the picture's pixel is the marker disc's red.
  bool Red(eng::Vec2 px) {
    auto p = out->ReadPixel(static_cast<int>(px.x), static_cast<int>(px.y));
    EXPECT_TRUE(p.has_value());
    return p && p->r > 120 && p->g < 90;
  }

  tooltest::ScratchDataDir data;
  test::Harness h;
  std::shared_ptr<eng::OffscreenRenderer> out;
  tool::SettingTool* t = nullptr;
};

TEST_F(SettingView, APlacedEnemyMarkerIsDrawnAtItsPlace) {
  t->OnClickCreateEnemy(0, 700, -100, -1);
  h.Step(1);
  eng::SceneRenderer scene;
  scene.RenderFrame(h.world(), *out);
  EXPECT_TRUE(Red(eng::Camera::Main(h.world())->WorldToScreen({700, -100})));  // the red disc's middle
  EXPECT_FALSE(h.Logged("missing")) << "the marker sprites are in the tool's atlas";
}

// Ctrl and a click on the stage: the marker is drawn where the pointer was, not above it.
TEST_F(SettingView, AClickedMarkerIsCentredOnTheClickPoint) {
  const eng::Vec2 clicks[] = {{300, -100}, {700, 250}};
  for (const eng::Vec2 click : clicks) {
    h.Press(eng::KeyCode::LeftControl);
    test::PointerClick(h, click);
    h.Release(eng::KeyCode::LeftControl);
    h.Step(1);
  }
  ASSERT_EQ(t->GetEnemyCount(), 2);
  h.Find("EnemyBrush")->SetActive(false);  // only the markers in the picture

  eng::SceneRenderer scene;
  scene.RenderFrame(h.world(), *out);
  eng::Camera* cam = eng::Camera::Main(h.world());
  for (int index : {1, 2}) {
    SCOPED_TRACE(index);
    const eng::Vec2 px = test::CanvasToPixels(h, clicks[index - 1]);
    const eng::Vec3 placed = t->GetEnemy(index)->gameObject()->position();
    const eng::Vec2 at = cam->WorldToScreen({placed.x, placed.y});
    EXPECT_NEAR(at.x, px.x, 1);
    EXPECT_NEAR(at.y, px.y, 1);
    // The disc round the click point: as far to each side, as far below as above.
    for (const eng::Vec2 d : {eng::Vec2{-6, 0}, eng::Vec2{6, 0}, eng::Vec2{0, 7}, eng::Vec2{0, -7}})
      EXPECT_TRUE(Red({px.x + d.x, px.y + d.y})) << d.x << "," << d.y;
  }
}

}  // namespace
