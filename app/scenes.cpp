// Every scene the game knows, registered by the subsystem that owns it.
#include "app/game_app.h"
#include "frontend/scenes.h"
#include "tool/setting_tool_scene.h"

namespace app {

void RegisterScenes(eng::World& world) {
  frontend::RegisterGameScenes(world);
  // Opened directly with --scene; nothing in the game switches to them.
  world.RegisterScene({tool::kSettingToolScene, tool::BuildSettingToolScene});
  world.RegisterScene({tool::kCSVSampleScene, tool::BuildCSVSampleScene});
}

}  // namespace app
