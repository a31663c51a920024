#include "fight/jang/enemy_jang.h"

#include "fight/pool/p_manager.h"

namespace fight {

void EnemyJang::SetJang(int kind, float speedX, float speedY, int ground, int dir, float lifeTime) {
  m_iJangKind = kind;
  m_fJangX = speedX;
  m_fJangY = speedY;
  m_iBADAKY = ground;
  m_iDir = dir;
  m_fLifeTime = lifeTime;
  m_iJangLife = 1;
}

void EnemyJang::Return() { PManager::ReturnToPool(this); }

bool EnemyJang::CheckCrash(int, int, int, int, User*) { return false; }

}  // namespace fight
