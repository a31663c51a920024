// The tool's scene drawn offscreen: markers appear where they were placed, over the stage.
#include "engine/render/camera.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/scene_renderer.h"
#include "tool_fixture.h"

namespace {

TEST(SettingView, APlacedEnemyMarkerIsDrawnAtItsPlace) {
  tooltest::ScratchDataDir data;
  test::Harness h;
  auto out = eng::OffscreenRenderer::Create(480, 270);
  ASSERT_NE(out, nullptr);
  h.world().SetService<eng::Renderer>(out);
  h.world().RegisterScene({tool::kSettingToolScene, tool::BuildSettingToolScene});
  ASSERT_TRUE(h.world().LoadScene(tool::kSettingToolScene));
  h.Step(1);
  tool::SettingTool* t = tool::SettingTool::Instance();
  for (auto* f : {&t->m_pHP, &t->m_pPower, &t->m_pMoveType, &t->m_pWaitType}) (*f)->SetText("1");
  t->OnClickCreateEnemy(0, 700, -100, -1);
  h.Step(1);

  eng::SceneRenderer scene;
  scene.RenderFrame(h.world(), *out);
  const eng::Vec2 px = eng::Camera::Main(h.world())->WorldToScreen({700, -76});  // inside the red disc
  auto p = out->ReadPixel(static_cast<int>(px.x), static_cast<int>(px.y));
  ASSERT_TRUE(p.has_value());
  EXPECT_GT(p->r, 120);
  EXPECT_LT(p->g, 90);
  EXPECT_FALSE(h.Logged("missing")) << "the marker sprites are in the tool's atlas";
}

}  // namespace
