#pragma once
// The fight's skill table: which skill a motion command and a facing give. The battle loop
// fills it when it adds a fighter; the fighter picks its skills itself, so the table only
// answers questions.
#include <vector>

#include "engine/object.h"

namespace fight {

struct SkillEntry {
  int m_iCommand = 0;   // motion-command code
  int m_iSkillDir = 0;  // facing, 1 or 2
  int m_iSkill = 0;     // the fighter's attack type
  int m_iSkillLevel = 0;
  bool m_bSkillFlag = false;
};

class SkillManager : public eng::Script {
 public:
  // The registered one; null when the scene has none.
  static SkillManager* Instance();

  std::vector<SkillEntry> _SkillList;

  // The same six rows for every fighter; a second call replaces the first.
  void SetSkill(int fighterType);
  void ClearSkill();
  void AddSkill(int command, int dir, int skill, int level, bool flag);
  bool IsSkill(int skill) const;
  // The first row matching all four; -1 when none does.
  int CheckSkill(int command, int dir, int level, bool flag) const;

  void Awake() override;
};

}  // namespace fight
