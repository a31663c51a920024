/*
 * Keeps the skill rows in a plain list that SetSkill refills and the queries scan from the front.
 */
#include "fight/hud/skill_manager.h"

#include "engine/instance.h"

namespace fight {

SkillManager* SkillManager::Instance() { return eng::Registered<SkillManager>(); }

void SkillManager::Awake() {
  if (eng::RegisterInScene(this)) gameObject()->name = "SkillManager";
}

void SkillManager::SetSkill(int /*fighterType*/) {
  ClearSkill();
  // Mirrored motions share a skill: command 3 at facing 2 and command 4 at facing 1 both give 8,
  // while the opposite pairing gives 12 at level 2.
  AddSkill(3, 2, 8, 1, false);
  AddSkill(4, 1, 8, 1, false);
  AddSkill(3, 1, 12, 2, false);
  AddSkill(4, 2, 12, 2, false);
  AddSkill(10, 1, 10, 1, false);
  AddSkill(10, 2, 10, 1, false);
}

void SkillManager::ClearSkill() { _SkillList.clear(); }

void SkillManager::AddSkill(int command, int dir, int skill, int level, bool flag) {
  _SkillList.push_back({command, dir, skill, level, flag});
}

bool SkillManager::IsSkill(int skill) const {
  for (const SkillEntry& e : _SkillList)
    if (e.m_iSkill == skill) return true;
  return false;
}

// The level must be equal, not just reached: (3, 1, 2, false) gives 12, but level 3 gives -1.
int SkillManager::CheckSkill(int command, int dir, int level, bool flag) const {
  for (const SkillEntry& e : _SkillList)
    if (e.m_iCommand == command && e.m_iSkillDir == dir && e.m_iSkillLevel == level && e.m_bSkillFlag == flag)
      return e.m_iSkill;
  return -1;
}

}  // namespace fight
