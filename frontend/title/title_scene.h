#pragma once
#include "core/scene_names.h"
#include "engine/world.h"

namespace frontend {

// The title scene: the intro, the main menu with its mini-game, option, character and shop
// panels, and the character- and area-select screens, run by TitleManager.
void BuildTitleScene(eng::World& world);
using core::kTitleScene;

}  // namespace frontend
