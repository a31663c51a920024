#pragma once
// The fighter templates ("CharPrefabs/Brask" and the rest) and the ground shadow ("shadow"),
// registered by the game so the fight and the title's previews can build them by path.
#include <string>

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace fight {

// The sprite atlas each fighter template draws from, by template path; empty when unknown.
std::string FighterAtlas(const std::string& templatePath);

// The template of a fighter's skin (skin 0, 1, ...) by the fighter's own template path, as
// "CharPrefabs/Brask" with skin 1 gives "CharPrefabs/BraskSkin1"; empty when there is no such skin.
std::string FighterSkinTemplate(const std::string& templatePath, int skin);

// Registers every fighter template and "shadow"; registering again replaces them.
void RegisterFighterTemplates();

}  // namespace fight
