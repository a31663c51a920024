#pragma once
// A pooled effect that goes back to its pool by itself m_fDelay seconds of game time after it
// was taken, unless its owner hands it back first.
#include <string>

#include "engine/object.h"
#include "engine/pool.h"

namespace fight {

class DelayEffect : public eng::Script, public eng::PoolHooks {
 public:
  std::string idName;    // the pool it returns to
  float m_fDelay = 0;    // seconds, set on the template
  float m_fRemain = 0;   // seconds left

  void Return();

  void Update() override;
  void OnTakenFromPool() override;
  void OnCreatedByPool() override {}
};

}  // namespace fight
