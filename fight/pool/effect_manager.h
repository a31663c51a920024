#pragma once
// Turns a request for a hit effect of a kind at a place into a spawn from the effect pools.
#include "engine/object.h"

namespace fight {

class EffectManager : public eng::Script {
 public:
  // The registered one, else the first in the loaded scenes, else a new object "EffectManager".
  // Null only when there is no world.
  static EffectManager* Instance();

  // Kind 0 is the spark of pool 0, kind 2 that of pool 1; other kinds show nothing. order is the
  // caller's ground line.
  void AddEffect(int kind, float x, float y, float order);
  void Release() {}
};

}  // namespace fight
