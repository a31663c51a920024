#pragma once
// The look of one on-screen skill button, every frame: a lock while the fighter's level is
// below the button's, else a "not now" cover while the special meter is short of its cost.
#include "engine/object.h"

namespace fight {

class SkillButtonStats : public eng::Script {
 public:
  int m_iSkillPoint = 0;  // meter the skill needs
  int m_iLevel = 0;       // level the skill needs
  eng::Handle<eng::GameObject> m_pLock;
  eng::Handle<eng::GameObject> m_pNoUse;

  // The two overlays for a level and a meter; also what Update applies.
  struct Look {
    bool lock, noUse;
  };
  Look LookFor(int level, float meter) const;

  void Update() override;
};

}  // namespace fight
