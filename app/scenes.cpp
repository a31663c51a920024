// Every scene the game knows, registered by the subsystem that owns it.
#include <SDL2/SDL.h>

#include <cmath>

#include "app/game_app.h"
#include "engine/platform.h"
#include "engine/world.h"

namespace app {
namespace {

// Until the boot scene is built: a square that glides across the canvas, so the loop runs.
class Placeholder : public eng::Script {
 public:
  void Update() override {
    phase_ += world().time().deltaTime;
    gameObject()->localPosition.x = 0.5f + 0.4f * std::sin(phase_);
  }

 private:
  float phase_ = 0;
};

}  // namespace

void RegisterScenes(eng::World& world) {
  world.RegisterScene({std::string(kBootScene), [](eng::World& w) {
                         eng::GameObject* o = w.CreateObject("Placeholder");
                         o->AddScript<Placeholder>();
                         if (auto* p = eng::Platform::Current()) {
                           eng::Handle<eng::GameObject> h(o);
                           p->SetDraw([h](SDL_Renderer* r, eng::Rect c) {
                             SDL_SetRenderDrawColor(r, 24, 32, 56, 255);
                             SDL_FRect bg{c.x, c.y, c.w, c.h};
                             SDL_RenderFillRectF(r, &bg);
                             if (!h) return;
                             float x = c.x + c.w * h->localPosition.x;
                             SDL_FRect sq{x - c.h * 0.05f, c.y + c.h * 0.45f, c.h * 0.1f, c.h * 0.1f};
                             SDL_SetRenderDrawColor(r, 240, 180, 60, 255);
                             SDL_RenderFillRectF(r, &sq);
                           });
                         }
                       }});
}

}  // namespace app
