#pragma once
// What a coin-drop slot pays. Only None and Gold occur in play; the rest keep their numbers for
// the profile panel's elements.
#include <string>

#include "engine/resources.h"

enum class RewardType { None = 0, Gold = 1, Energy = 2, Gem1 = 3, Gem2 = 4, Gem3 = 5, Gem4 = 6, Money = 7 };

// A picture by atlas path and sprite name.
struct SpriteRef {
  std::string atlas;
  std::string name;
};

// One reward slot as the scene sets it up.
struct MultiDimensionalArray {
  RewardType rewardType = RewardType::None;
  eng::Resources::TemplateFn rewardTemplate;  // the slot's reward object
  SpriteRef icon;                  // shown in the popup
  SpriteRef confetiIcon;           // the confetti's picture when this slot's reward is taken
  int rewardAmount = 0;            // coins of the current turn
};
