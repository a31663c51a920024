// Every scene the game knows, registered by the subsystem that owns it.
#include "app/game_app.h"
#include "frontend/scenes.h"

namespace app {

void RegisterScenes(eng::World& world) { frontend::RegisterGameScenes(world); }

}  // namespace app
