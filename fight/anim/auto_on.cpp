/*
 * Compares game time on each update and, past m_fDelay, restarts the wait, then sets m_iEndFlag
 * and clears the SprAniMgr if present.
 */
#include "fight/anim/auto_on.h"

#include "engine/world.h"
#include "fight/anim/spr_ani_mgr.h"

namespace fight {

void AutoOn::Start() { m_fNow = static_cast<float>(world().time().time); }

void AutoOn::Update() {
  const float now = static_cast<float>(world().time().time);
  if (now - m_fNow <= m_fDelay) return;
  m_fNow = now;
  if (SprAniMgr* ani = GetScript<SprAniMgr>()) {
    ani->m_iEndFlag = 1;
    ani->ClearAni();
  }
}

}  // namespace fight
