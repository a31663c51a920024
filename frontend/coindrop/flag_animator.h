#pragma once
// A tiny animator driven by named flags. The coin drop's reward objects use "isRewardFly": while
// it is set the reward bobs and swells in its slot; cleared, it settles back.
#include <map>
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace frontend {

class FlagAnimator : public eng::Script {
 public:
  static constexpr const char* kRewardFly = "isRewardFly";
  float bobHeight = 14;   // canvas units
  float bobSpeed = 7;     // radians per second
  float flyScale = 1.2f;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;

  void Awake() override;
  void Update() override;

 private:
  std::map<std::string, bool> m_flags;
  eng::Vec3 m_basePosition;
  float m_fPhase = 0;
};

}  // namespace frontend
