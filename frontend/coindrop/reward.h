#pragma once
// On each spawned reward object: the label that shows its amount.
#include "engine/object.h"
#include "engine/ui/text.h"

class Reward : public eng::Script {
 public:
  eng::Handle<eng::Text> rewardAmountText;
};
