#pragma once
// Where the game keeps its files: $XDG_DATA_HOME/brawler, else ~/.local/share/brawler;
// --data-dir moves it.
#include <filesystem>

namespace eng {

std::filesystem::path DataDir();                     // created on first use
void SetDataDir(const std::filesystem::path& dir);  // --data-dir, tests; empty: back to the default

}  // namespace eng
