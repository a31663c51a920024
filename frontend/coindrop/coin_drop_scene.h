#pragma once
#include "core/scene_names.h"
// The coin-drop scene: a peg board with five slots below a swinging coin, the drop and back
// controls, the player's coins, the reward popup and its confetti.
#include "engine/math.h"
#include "engine/world.h"

namespace frontend {

void BuildCoinDropScene(eng::World& world);
using core::kCoinDropScene;

// The board's layout, in canvas units (the canvas centre is 0, 0; y up).
struct CoinDropLayout {
  static constexpr float kContainerY = -400;     // the coin starts 780 above it
  static constexpr float kWallX = 540;           // inner faces at +-520
  static constexpr float kFloorTop = -520;
  static constexpr float kDividerTop = -370;
  static constexpr float kSlotCenterY = -480;
  static constexpr float kSlotX[5] = {-414, -200, 0, 200, 414};
  static constexpr float kCoinRadius = 40;
};

}  // namespace frontend
