/*
 * Places the shadow at the spot its owner last wrote, leaving z alone.
 */
#include "fight/pool/shadow.h"

#include "fight/pool/p_manager.h"

namespace fight {

void Shadow::Return() { PManager::ReturnToPool(this); }

void Shadow::Update() {
  eng::Vec3& p = gameObject()->localPosition;
  p = {m_fPX, m_fBadak, p.z};
}

}  // namespace fight
