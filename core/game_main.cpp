#include "core/game_main.h"

#include "engine/world.h"

namespace core {

GameMain* GameMain::Instance() {
  eng::World* w = eng::World::Current();
  return w ? w->FindOrCreateInstance<GameMain>("GameMain") : nullptr;
}

void GameMain::Awake() {
  eng::World& w = world();
  GameMain* registered = w.GetInstance<GameMain>();
  if (registered && registered != this) {
    // A second holder (a scene that brought its own) removes itself; the first keeps the state.
    w.Destroy(this);
    return;
  }
  w.SetInstance<GameMain>(this);
  w.DontDestroyOnLoad(gameObject());
}

}  // namespace core
