#pragma once
// PNG encoding of SDL surfaces (SDL2_image), in memory, and saved through WriteFileAtomic.
#include <filesystem>
#include <optional>
#include <string>

struct SDL_Surface;

namespace eng {

std::optional<std::string> EncodePng(SDL_Surface* surface);
bool SavePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace eng
