#pragma once
// Where the game keeps its files: $XDG_DATA_HOME/brawler, else ~/.local/share/brawler;
// --data-dir moves it.
#include <filesystem>
#include <string>

namespace eng {

std::filesystem::path DataDir();                     // created on first use
void SetDataDir(const std::filesystem::path& dir);  // --data-dir, tests; empty: back to the default
// --data-dir: a folder the player named is used or refused, never swapped for another. Creates
// it when missing; false with the reason when dir is a file or cannot be made a folder.
bool UseDataDir(const std::filesystem::path& dir, std::string* why);

}  // namespace eng
