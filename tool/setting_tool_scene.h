#pragma once
#include "core/scene_names.h"
// The setting tool's scene, opened directly (never switched to), and the sample CSV editor's.
#include "engine/world.h"

namespace tool {

void BuildSettingToolScene(eng::World& world);
using core::kSettingToolScene;

// One screen holding the sample CSV editor of "Setting.csv".
void BuildCSVSampleScene(eng::World& world);
using core::kCSVSampleScene;

}  // namespace tool
