#pragma once
// The setting tool's scene, opened directly (never switched to), and the sample CSV editor's.
#include "engine/world.h"

namespace tool {

void BuildSettingToolScene(eng::World& world);
inline constexpr const char* kSettingToolScene = "SettingTool";

// One screen holding the sample CSV editor of "Setting.csv".
void BuildCSVSampleScene(eng::World& world);
inline constexpr const char* kCSVSampleScene = "CSVSample";

}  // namespace tool
