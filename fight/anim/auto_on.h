#pragma once
// Replays the one-shot of the SprAniMgr beside it every m_fDelay seconds of game time.
#include "engine/object.h"

namespace fight {

class AutoOn : public eng::Script {
 public:
  float m_fDelay = 0;
  float m_fNow = 0;

  void Start() override;
  void Update() override;
};

}  // namespace fight
