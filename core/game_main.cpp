#include "core/game_main.h"

#include <algorithm>

#include "core/global.h"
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

int GameMain::DifficultFactor() {
  Global* g = Global::Instance();
  if (g && g->m_bSurvivalMode) return 1;
  GameMain* m = Instance();
  return std::clamp(m ? m->m_iDifficult : _DIFFICULT_NORMAL, _DIFFICULT_VERYHARD, _DIFFICULT_EASY);
}

float GameMain::DivideByDifficult(float base) { return base / static_cast<float>(DifficultFactor()); }

}  // namespace core
