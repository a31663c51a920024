#pragma once
// The two fight scenes, "Game" (the arcade stages) and "Survival", built in code.
#include "engine/world.h"

namespace fight {

// Both fight scenes, and the fighter templates they and the title need.
void RegisterFightScenes(eng::World& world);

void BuildGameScene(eng::World& world);
void BuildSurvivalScene(eng::World& world);

}  // namespace fight
