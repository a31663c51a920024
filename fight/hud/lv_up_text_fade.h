#pragma once
// The level-up text: each time it is shown it fades in by frames, holds for 1.5 s of game time,
// fades out by frames and hides itself.
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/text.h"

namespace fight {

class LvUpTextFade : public eng::Script {
 public:
  eng::Handle<eng::Text> m_pText;

  static constexpr float kStep = 0.03f, kHoldSeconds = 1.5f;

  void OnEnable() override;

 private:
  eng::Routine LvUpTextFadeRoutine();
  void SetAlpha(float a);
};

}  // namespace fight
