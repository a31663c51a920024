#pragma once
// The enemy templates, one per kind ("EnemyPrefabs/Enemy0" .. "EnemyPrefabs/Enemy13"), registered
// by the game; the fight scene's enemy pools build their copies from them.
#include <string>

namespace fight {

// The template path of a kind; empty outside 0..13.
std::string EnemyTemplatePath(int kind);

// Registers every enemy template; registering again replaces them.
void RegisterEnemyTemplates();

}  // namespace fight
