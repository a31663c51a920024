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
  int m_iTakeCount = 0;  // times taken from the pool: tells an owner whether it is still theirs

  void Return();

  void Update() override;
  void OnTakenFromPool() override;
  void OnCreatedByPool() override {}
};

// An owner's hold on a pooled effect that may go back by itself: once the effect has gone back
// (and perhaps been taken again by someone else) the hold is void, and returning it does nothing.
class DelayEffectRef {
 public:
  DelayEffectRef() = default;
  explicit DelayEffectRef(DelayEffect* e);

  // The effect while it is still this hold's; null after it went back.
  DelayEffect* get() const;
  explicit operator bool() const { return get() != nullptr; }
  // Hands the effect back if it is still this hold's; the hold is empty afterwards.
  void Return();
  void reset() { *this = DelayEffectRef(); }

 private:
  eng::Handle<DelayEffect> p_;
  int take_ = 0;
};

}  // namespace fight
