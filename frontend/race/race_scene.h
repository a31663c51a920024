#pragma once
#include "core/scene_names.h"
#include "engine/world.h"

namespace frontend {

// The dog-race mini-game: the track, five dogs in their lanes, a bet button per lane, the
// player's coins and a way back to the title.
void BuildRaceScene(eng::World& world);
using core::kRaceScene;

}  // namespace frontend
