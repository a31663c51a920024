#pragma once
// The fight's one front to the object pools: typed spawns that take an object from a pool by
// index and place it, and returns that hand it back to the pool its script names (idName).
//
// A bad index, a template without the expected script or an idName that names no pool is a
// set-up error of the scene: it is logged, the spawn yields null and nothing is left active.
#include <string>
#include <type_traits>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/pool.h"

namespace fight {

class DelayEffect;
class Shadow;
class Jang;
class EnemyJang;
class Enemy;

class PManager : public eng::Script {
 public:
  // The pool index table: the scene adds its pools in this order.
  static constexpr int kPoolHit0 = 0;         // hit effect kind 0
  static constexpr int kPoolHit2 = 1;         // hit effect kind 2
  static constexpr int kPoolSuper = 2;        // super move of fighters 0 and 1
  static constexpr int kPoolJang = 3;         // the player projectile
  static constexpr int kPoolKnife = 4;        // enemy projectiles: knife, bullet, bomb
  static constexpr int kPoolBullet = 5;
  static constexpr int kPoolBomb = 6;
  static constexpr int kPoolExplosion = 7;    // the bomb's explosion
  static constexpr int kPoolEnemy0 = 8;       // + enemy kind 0..13
  static constexpr int kEnemyKinds = 14;
  static constexpr int kPoolEnemyShadow = 22;
  static constexpr int kPoolSuper2 = 23;      // fighter 2's super move
  static constexpr int kPoolCount = 24;

  // Effects spawned with an order at or above this are drawn at kSpawnDrawOrder.
  static constexpr float kKeepOrderBelow = -999;
  static constexpr int kSpawnDrawOrder = 150;

  // The registered one; null when the scene has none.
  static PManager* Instance();

  eng::Handle<eng::ObjectPool> m_pPool;

  void Awake() override;

  // Takes an object of pool index, sets its local position and returns its T (null on a set-up
  // error). The later pooled scripts (Enemy, EnemyJang, Jang) spawn through this.
  template <class T>
  T* SpawnAs(int index, float x, float y, float z);

  Shadow* SpawnEnemyShadow(int index, float x, float y, float z);
  // The pooled fight actors, by the names the fight code calls them.
  Jang* SpawnJang(int index, float x, float y, float z);
  EnemyJang* SpawnEnemyJang(int index, float x, float y, float z);
  // A template so the enemy script need only be complete where an enemy is spawned.
  template <class E = Enemy>
  E* SpawnEnemy(int index, float x, float y, float z) {
    return SpawnAs<E>(index, x, y, z);
  }
  DelayEffect* SpawnRet(int index, float x, float y, float z);
  // A fire-and-forget effect. order at or above -999 draws it at 150, below keeps the template's.
  void Spawn(int index, float x, float y, float z, float order);

  // Hands a pooled object back to the pool named by its idName.
  void ReturnPool(DelayEffect* obj);
  void ReturnPool(Shadow* obj);
  template <class T>
  void ReturnPool(T* obj) {
    if (obj) GiveBack(obj->idName, obj->gameObject());
  }

  // ReturnPool through Instance, for pooled scripts going back by themselves. With no PManager
  // the object is still deactivated, so it does not linger on screen.
  template <class T>
  static void ReturnToPool(T* obj);

 private:
  eng::GameObject* TakePlaced(int index, float x, float y, float z);
  void GiveBack(const std::string& poolName, eng::GameObject* obj);
};

template <class T>
T* PManager::SpawnAs(int index, float x, float y, float z) {
  eng::GameObject* o = TakePlaced(index, x, y, z);
  if (!o) return nullptr;
  T* t = o->GetScript<T>();
  if (!t) {
    eng::LogError("PManager: the object of pool " + std::to_string(index) + " lacks the expected script");
    o->SetActive(false);
  }
  return t;
}

template <class T>
void PManager::ReturnToPool(T* obj) {
  if (!obj) return;
  if (PManager* pm = Instance()) {
    pm->ReturnPool(obj);
    return;
  }
  eng::LogError("PManager: no instance to take back '" + obj->idName + "'");
  if (eng::GameObject* o = obj->gameObject()) o->SetActive(false);
}

}  // namespace fight
