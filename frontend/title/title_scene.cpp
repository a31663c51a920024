#include "frontend/title/title_scene.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace frontend {

void BuildTitleScene(eng::World& w) {
  eng::GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();
  eng::GameObject* bg = w.CreateObject("Background", canvas);
  auto* img = bg->AddScript<eng::Image>();
  img->size = {1920, 1080};
  img->SetColor({0.09f, 0.11f, 0.2f, 1});
  eng::GameObject* logo = w.CreateObject("TitleLogo", canvas);
  logo->localPosition = {0, 120, 0};
  auto* li = logo->AddScript<eng::Image>();
  li->SetSprite("UI/logo", "logo");
  li->size = {1200, 400};
  li->preserveAspect = true;
}

}  // namespace frontend
