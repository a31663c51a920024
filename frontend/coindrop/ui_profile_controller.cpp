/*
 * Shows profile elements by reward type but hides them by position: a slot of type None switches
 * off the element at its own index, if there is one, and any other slot switches on every element
 * of its type.
 */
#include "frontend/coindrop/ui_profile_controller.h"

#include "frontend/coindrop/game_controller.h"

void UIProfileController::ShowProfileElements() {
  GameController* gc = GameController::ins();
  if (!gc) return;
  for (size_t i = 0; i < gc->RewardSlots.size(); ++i) {
    const RewardType t = gc->RewardSlots[i].rewardType;
    if (t == RewardType::None) {
      if (i < UIProfileElements.size())
        if (eng::GameObject* o = UIProfileElements[i].UIElement.get()) o->SetActive(false);
    } else {
      ShowElementsOfType(t);
    }
  }
}

void UIProfileController::ShowElementsOfType(RewardType type) {
  for (const MultiDimensional& e : UIProfileElements)
    if (e.rewardType == type)
      if (eng::GameObject* o = e.UIElement.get()) o->SetActive(true);
}
