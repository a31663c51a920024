// Every scene the game knows, registered by the subsystem that owns it.
#include <SDL2/SDL.h>

#include <cmath>
#include <string>

#include "app/game_app.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace app {
namespace {

// Until the boot scene is built: a sprite that glides across the view, a label and a bar that
// fills and empties, so a screenshot shows the loop, the world pass and the UI pass working.
class Placeholder : public eng::Script {
 public:
  eng::Handle<eng::Image> bar;
  eng::Handle<eng::Text> label;

  void Update() override {
    phase_ += world().time().deltaTime;
    gameObject()->localPosition.x = 6.0f * std::sin(phase_);
    gameObject()->localRotation = phase_ * 45.0f;
    float fill = 0.5f + 0.5f * std::sin(phase_ * 1.3f);
    if (bar) bar->SetFillAmount(fill);
    if (label) label->text = "loading " + std::to_string(static_cast<int>(std::lround(fill * 100))) + "%";
  }

 private:
  float phase_ = 0;
};

// A small picture made in code (a gold diamond on a ring), so the placeholder needs no art.
eng::Sprite MakePlaceholderSprite() {
  const int n = 64;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return {};
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
      float r = std::sqrt(dx * dx + dy * dy);
      Uint8* p = px + y * s->pitch + x * 4;
      bool diamond = std::fabs(dx) + std::fabs(dy) < 22;
      bool ring = r > 26 && r < 31;
      p[0] = diamond ? 250 : 90;
      p[1] = diamond ? 190 : 150;
      p[2] = diamond ? 60 : 230;
      p[3] = diamond || ring ? 255 : 0;
    }
  auto atlas = eng::SpriteAtlas::FromMemory(
      "Boot/placeholder",
      R"({"image": "placeholder.png", "pixelsPerUnit": 32,
          "sprites": [{"name": "mark", "x": 0, "y": 0, "w": 64, "h": 64}]})",
      s);
  return atlas ? atlas->GetSprite("mark") : eng::Sprite{};
}

void BuildPlaceholder(eng::World& w) {
  auto* cam = w.CreateObject("Main Camera")->AddScript<eng::Camera>();
  cam->orthographicSize = 5;
  cam->backgroundColor = {0.09f, 0.12f, 0.22f, 1};

  eng::GameObject* mark = w.CreateObject("Placeholder");
  auto* sr = mark->AddScript<eng::SpriteRenderer>();
  sr->SetSprite(MakePlaceholderSprite());
  auto* script = mark->AddScript<Placeholder>();

  eng::GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();
  auto* title = w.CreateObject("Title", canvas)->AddScript<eng::Text>();
  title->gameObject()->localPosition = {0, 300, 0};
  title->size = {1200, 140};
  title->text = "BRAWLER";
  title->fontSize = 120;
  title->bold = true;
  title->alignment = eng::TextAlign::Center;
  title->SetColor({1, 0.85f, 0.35f, 1});

  eng::GameObject* frame = w.CreateObject("BarFrame", canvas);
  frame->localPosition = {0, -330, 0};
  auto* back = frame->AddScript<eng::Image>();
  back->size = {808, 48};
  back->SetColor({0.02f, 0.03f, 0.06f, 1});
  eng::GameObject* fillObj = w.CreateObject("BarFill", frame);
  fillObj->localPosition = {-400, 0, 0};
  auto* fill = fillObj->AddScript<eng::Image>();
  fill->size = {800, 40};
  fill->pivot = {0, 0.5f};
  fill->SetColor({0.35f, 0.85f, 0.45f, 1});

  eng::GameObject* labelObj = w.CreateObject("BarLabel", canvas);
  labelObj->localPosition = {0, -400, 0};
  auto* label = labelObj->AddScript<eng::Text>();
  label->size = {800, 60};
  label->fontSize = 40;
  label->alignment = eng::TextAlign::Center;

  script->bar = fill;
  script->label = label;
}

}  // namespace

void RegisterScenes(eng::World& world) {
  world.RegisterScene({std::string(kBootScene), BuildPlaceholder});
}

}  // namespace app
