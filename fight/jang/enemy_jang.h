#pragma once
// An enemy's projectile (knife, bullet, bomb), as far as the battle loop handles it: launched
// from a pool, listed while it lives, handed back once its life is 0. The flight and its hits
// come with the enemies.
#include <string>

#include "engine/object.h"
#include "engine/pool.h"

namespace fight {

class User;

class EnemyJang : public eng::Script, public eng::PoolHooks {
 public:
  std::string idName;  // its pool
  int m_iJangKind = 0;
  float m_fJangX = 0, m_fJangY = 0;
  int m_iBADAKY = 0;
  int m_iDir = 1;
  float m_fLifeTime = 0;
  int m_iJangLife = 0;  // 0: spent

  void SetJang(int kind, float speedX, float speedY, int ground, int dir, float lifeTime);
  void Return();
  // A player blow against this projectile; true when it was knocked down.
  bool CheckCrash(int x1, int y1, int x2, int y2, User* user);

  void OnTakenFromPool() override {}
  void OnCreatedByPool() override {}
};

}  // namespace fight
