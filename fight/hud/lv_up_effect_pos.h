#pragma once
// The level-up banner in the fight's world: each time it is shown it slides across the view,
// from beyond the left edge to beyond the right, and hides itself.
#include "core/fade/tween_starters.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace fight {

class LvUpEffectPos : public eng::Script {
 public:
  eng::Handle<PositionStart> m_pPos;

  static constexpr float kHalfRun = 423, kY = -30, kZ = -104;
  static constexpr float kSlideSeconds = 1, kShownSeconds = 1.2f;

  void OnEnable() override;

 private:
  eng::Routine LvUpEffectPosRoutine();
};

}  // namespace fight
