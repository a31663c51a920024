#pragma once
// The ground shadow of an actor. The owner writes m_fPX and m_fBadak every fixed step; the
// shadow stands there every frame, keeping its depth.
#include <string>

#include "engine/object.h"
#include "engine/pool.h"

namespace fight {

class Shadow : public eng::Script, public eng::PoolHooks {
 public:
  std::string idName;  // the pool it returns to
  float m_fPX = 0;     // x to stand at
  float m_fBadak = 0;  // y to stand at: the owner's ground line

  void Return();

  void Update() override;
  void OnTakenFromPool() override {}
  void OnCreatedByPool() override {}
};

}  // namespace fight
