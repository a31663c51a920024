#pragma once
// Every scene of the game by name, in one place. Scene lookups ignore letter case, but requests
// and fallbacks use these spellings.
namespace core {

inline constexpr const char* kBootScene = "Boot";          // the first scene the game opens
inline constexpr const char* kLoadingScene = "Loading";    // every switch goes through it
inline constexpr const char* kTitleScene = "Title";
inline constexpr const char* kGameScene = "Game";          // the arcade fight
inline constexpr const char* kSurvivalScene = "Survival";  // the survival fight
inline constexpr const char* kRaceScene = "Race";
inline constexpr const char* kCoinDropScene = "CoinDrop";
inline constexpr const char* kSettingToolScene = "SettingTool";  // opened directly, never switched to
inline constexpr const char* kCSVSampleScene = "CSVSample";

}  // namespace core
