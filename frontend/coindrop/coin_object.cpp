/*
 * Turns the fall of a coin into the result of a turn: the first slot trigger it meets sets
 * isLanded and hands the slot's index to GameController, while the fixed step watches for a coin
 * that has come to rest elsewhere.
 */
#include "frontend/coindrop/coin_object.h"

#include "frontend/coindrop/game_controller.h"
#include "frontend/coindrop/rigidbody_2d.h"

int CoinObject::SlotOfTag(std::string_view tag) {
  static constexpr std::string_view kTags[] = {"Slot01", "Slot02", "Slot03", "Slot04", "Slot05"};
  for (int i = 0; i < 5; ++i)
    if (tag == kTags[i]) return i;
  return -1;
}

void CoinObject::OnTriggerEnter2D(frontend::Collider2D& other) {
  if (isLanded) return;
  const int slot = SlotOfTag(other.gameObject()->tag);
  if (slot < 0) return;  // not a slot: the coin keeps falling
  LandInSlot(slot);
}

void CoinObject::LandInSlot(int slot) {
  // Set before the controller is told, because a miss starts the next turn inside RewardResults
  // and retires this coin.
  isLanded = true;
  GameController* gc = GameController::ins();
  if (!gc) return;
  gc->CollectedRewardIndex = slot;
  gc->RewardResults();
}

void CoinObject::FixedUpdate() {
  auto* rb = GetScript<frontend::Rigidbody2D>();
  // A coin still swinging is not Dynamic and is never nudged.
  if (isLanded || !rb || rb->GetBodyType() != frontend::BodyType2D::Dynamic) return;
  if (rb->velocity().Length() >= kStuckSpeed) {
    m_iStillSteps = 0;
    return;
  }
  if (++m_iStillSteps < kStuckSteps) return;
  m_iStillSteps = 0;
  // Alternate sides, starting right: no draw from the game's generator, so a seed still repeats.
  rb->AddImpulse({(m_iNudges++ % 2 == 0 ? 1.0f : -1.0f) * kNudge, kNudge * 0.5f});
}
