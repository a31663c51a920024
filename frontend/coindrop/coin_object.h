#pragma once
// The dropped coin: lands in the first slot trigger it meets and reports it to the controller.
#include <string_view>

#include "engine/object.h"
#include "frontend/coindrop/physics_world_2d.h"

class CoinObject : public eng::Script, public frontend::Trigger2DHandler {
 public:
  // A falling coin slower than this for kStuckSteps fixed steps gets a small sideways push, so a
  // coin balanced on a peg or a divider cannot leave the turn open.
  static constexpr float kStuckSpeed = 4;  // canvas units per second
  static constexpr int kStuckSteps = 50;   // one second
  static constexpr float kNudge = 60;      // impulse, canvas units per second times kg

  bool isLanded = false;

  // 0..4 for "Slot01".."Slot05", -1 for any other tag.
  static int SlotOfTag(std::string_view tag);

  void OnTriggerEnter2D(frontend::Collider2D& other) override;
  void LandInSlot(int slot);
  void FixedUpdate() override;

 private:
  int m_iStillSteps = 0;
  int m_iNudges = 0;
};
