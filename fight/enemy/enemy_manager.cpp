#include "fight/enemy/enemy_manager.h"

#include "engine/instance.h"

namespace fight {

EnemyManager* EnemyManager::Instance() { return eng::Registered<EnemyManager>(); }

void EnemyManager::Awake() {
  if (eng::RegisterInScene(this)) gameObject()->name = "EnemyManager";
}

bool EnemyManager::CheckEnemy(int x1, int y1, int x2, int y2, int type, int power, User* fighter) {
  return m_TestHooks.checkEnemy && m_TestHooks.checkEnemy(x1, y1, x2, y2, type, power, fighter);
}

bool EnemyManager::CheckHolding() { return m_TestHooks.checkHolding && m_TestHooks.checkHolding(); }

bool EnemyManager::CheckThrow(int distance) { return m_TestHooks.checkThrow && m_TestHooks.checkThrow(distance); }

bool EnemyManager::CheckEnemyThrow(int distance) {
  return m_TestHooks.checkEnemyThrow && m_TestHooks.checkEnemyThrow(distance);
}

bool EnemyManager::CheckEnemyHoldingAtt() {
  return m_TestHooks.checkEnemyHoldingAtt && m_TestHooks.checkEnemyHoldingAtt();
}

bool EnemyManager::CheckEnemyThrowWithHolding() {
  return m_TestHooks.checkEnemyThrowWithHolding && m_TestHooks.checkEnemyThrowWithHolding();
}

bool EnemyManager::CheckEnemyHoldingCrash(int index) {
  return m_TestHooks.checkEnemyHoldingCrash && m_TestHooks.checkEnemyHoldingCrash(index);
}

bool EnemyManager::CheckEnemyDistance(int distance) {
  return m_TestHooks.checkEnemyDistance && m_TestHooks.checkEnemyDistance(distance);
}

void EnemyManager::SetDamageFlag(bool on) {
  if (m_TestHooks.setDamageFlag) m_TestHooks.setDamageFlag(on);
}

void EnemyManager::RemoveShield() {
  if (m_TestHooks.removeShield) m_TestHooks.removeShield();
}

}  // namespace fight
