#include "core/game_main.h"

#include <algorithm>

#include "core/global.h"
#include "engine/instance.h"
#include "engine/world.h"

namespace core {

GameMain* GameMain::Instance() { return eng::FoundOrCreated<GameMain>("GameMain"); }

// A second holder (a scene that brought its own) removes itself; the first keeps the state.
void GameMain::Awake() { eng::RegisterSurviving(this); }

int GameMain::DifficultFactor() {
  Global* g = Global::Instance();
  if (g && g->m_bSurvivalMode) return 1;
  GameMain* m = Instance();
  return std::clamp(m ? m->m_iDifficult : _DIFFICULT_NORMAL, _DIFFICULT_VERYHARD, _DIFFICULT_EASY);
}

float GameMain::DivideByDifficult(float base) { return base / static_cast<float>(DifficultFactor()); }

}  // namespace core
