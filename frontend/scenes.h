#pragma once
#include "engine/world.h"

namespace frontend {

// Every scene of the game, by name. The first scene the game opens is "Boot".
void RegisterGameScenes(eng::World& world);

}  // namespace frontend
