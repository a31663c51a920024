#pragma once
#include "engine/world.h"

namespace frontend {

// The title scene. The menus arrive with the title screen itself; until then it shows the
// game's name so the boot has somewhere to land.
void BuildTitleScene(eng::World& world);
inline constexpr const char* kTitleScene = "Title";

}  // namespace frontend
