#include "fight/pool/delay_effect.h"

#include "engine/world.h"
#include "fight/pool/p_manager.h"

namespace fight {

void DelayEffect::OnTakenFromPool() { m_fRemain = m_fDelay; }

void DelayEffect::Return() { PManager::ReturnToPool(this); }

void DelayEffect::Update() {
  // Scaled frame time, so a spark holds while the game is frozen.
  m_fRemain -= world().time().deltaTime;
  if (m_fRemain <= 0) Return();
}

}  // namespace fight
