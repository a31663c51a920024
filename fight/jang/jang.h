#pragma once
// The projectile a player fighter throws: flies straight along x a fixed distance per fixed
// step, asks the enemy list every step whether it hits, and runs out after its lifetime. Once
// it has hit or run out its live flag is clear and it tests nothing more; the battle loop takes
// it off its list and hands it back to its pool.
#include <string>

#include "engine/object.h"
#include "engine/pool.h"

namespace fight {

class Jang : public eng::Script, public eng::PoolHooks {
 public:
  static constexpr int kHitKind = 1;
  static constexpr int kDefaultDamage = 4;  // when the thrower gives no projectile power
  static constexpr int kHalfBox = 10;       // the hit box reaches this far around the centre

  std::string idName;  // its pool
  int m_iUserIndex = 0;
  int m_iCharacterType = 0;
  float m_fPX = 0, m_fPY = 0;
  int m_iBADAKY = 0;
  float m_fJangX = 0;
  float m_fJangY = 0;  // kept; the flight is straight
  float m_fLifeTime = 0;
  int m_iDir = 1;  // 1 toward +x, 2 toward -x
  bool m_bJangLife = false;
  std::string m_szDamage;
  // Damage of the hit: the thrower's projectile power when it has one (set by the battle loop
  // after SetJang), else kDefaultDamage.
  int m_iDamage = kDefaultDamage;

  void SetJang(int userIndex, int characterType, float speedX, float speedY, int ground, int dir,
               float lifeTime);
  void Return();
  void SetPosZ(float order);

  void FixedUpdate() override;
  void OnTakenFromPool() override {}
  void OnCreatedByPool() override {}
};

}  // namespace fight
