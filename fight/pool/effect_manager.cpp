/*
 * Maps an effect kind to a pool index and passes it on to PManager::Spawn at a fixed z of -20.
 */
#include "fight/pool/effect_manager.h"

#include "engine/instance.h"
#include "engine/log.h"
#include "engine/world.h"
#include "fight/pool/p_manager.h"

namespace fight {

EffectManager* EffectManager::Instance() { return eng::FoundOrCreated<EffectManager>("EffectManager"); }

void EffectManager::AddEffect(int kind, float x, float y, float order) {
  int index;
  switch (kind) {
    case 0: index = PManager::kPoolHit0; break;
    case 2: index = PManager::kPoolHit2; break;
    // Unknown kinds leave before PManager is looked up, so they log nothing.
    default: return;
  }
  PManager* pm = PManager::Instance();
  if (!pm) {
    eng::LogError("EffectManager: no PManager in the scene, effect " + std::to_string(kind) + " not shown");
    return;
  }
  pm->Spawn(index, x, y, -20, order);
}

}  // namespace fight
