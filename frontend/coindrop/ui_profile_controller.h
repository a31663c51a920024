#pragma once
// A panel of per-reward-type elements: shows the elements of the types the slots hold and hides
// the element of each empty slot, once, before its first frame.
#include <vector>

#include "engine/object.h"
#include "frontend/coindrop/reward_type.h"

struct MultiDimensional {
  RewardType rewardType = RewardType::None;
  eng::Handle<eng::GameObject> UIElement;
};

class UIProfileController : public eng::Script {
 public:
  std::vector<MultiDimensional> UIProfileElements;

  void Start() override { ShowProfileElements(); }
  void ShowProfileElements();
  void ShowElementsOfType(RewardType type);
};
