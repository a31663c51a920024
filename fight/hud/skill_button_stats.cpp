/*
 * Polls the level and the special meter each frame; without a Global or a PlayManager they count
 * as 0, so a button needing level 1 or more shows its lock.
 */
#include "fight/hud/skill_button_stats.h"

#include "core/global.h"
#include "fight/play/play_manager.h"

namespace fight {

SkillButtonStats::Look SkillButtonStats::LookFor(int level, float meter) const {
  if (level < m_iLevel) return {true, false};
  return {false, meter < static_cast<float>(m_iSkillPoint)};
}

void SkillButtonStats::Update() {
  const core::Global* g = core::Global::Instance();
  const PlayManager* pm = PlayManager::Instance();
  const Look look = LookFor(g ? g->GetLevel() : 0, pm ? pm->GetSpecialKi() : 0);
  if (m_pLock) m_pLock->SetActive(look.lock);
  if (m_pNoUse) m_pNoUse->SetActive(look.noUse);
}

}  // namespace fight
