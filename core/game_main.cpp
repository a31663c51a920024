#include "core/game_main.h"

#include "engine/instance.h"
#include "engine/world.h"

namespace core {

GameMain* GameMain::Instance() { return eng::FoundOrCreated<GameMain>("GameMain"); }

// A second holder (a scene that brought its own) removes itself; the first keeps the state.
void GameMain::Awake() { eng::RegisterSurviving(this); }

}  // namespace core
