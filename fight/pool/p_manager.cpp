/*
 * Hands out objects from the ObjectPool on its own GameObject and takes them back. Awake has to
 * find that pool first; without it, TakePlaced gives null and GiveBack merely switches the object
 * off, each with a log line. Effects and shadows go back by the pool name in their idName, not by
 * the index they were taken with.
 */
#include "fight/pool/p_manager.h"

#include "engine/instance.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "fight/pool/delay_effect.h"
#include "fight/pool/shadow.h"
#include "fight/jang/enemy_jang.h"
#include "fight/jang/jang.h"

namespace fight {

PManager* PManager::Instance() { return eng::Registered<PManager>(); }

void PManager::Awake() {
  eng::RegisterInSceneByName(this, "PManager");
  m_pPool = GetScript<eng::ObjectPool>();
  if (!m_pPool) eng::LogError("PManager: no object pool on '" + gameObject()->name + "'");
}

eng::GameObject* PManager::TakePlaced(int index, float x, float y, float z) {
  if (!m_pPool) {
    eng::LogError("PManager: no object pool to spawn index " + std::to_string(index) + " from");
    return nullptr;
  }
  eng::GameObject* o = m_pPool->Take(index);  // logs a bad index
  // A reused object still has the place of its last use, so it is moved on each take.
  if (o) o->localPosition = {x, y, z};
  return o;
}

void PManager::GiveBack(const std::string& poolName, eng::GameObject* obj) {
  if (!obj) return;
  if (!m_pPool) {
    eng::LogError("PManager: no object pool to take back '" + poolName + "'");
    obj->SetActive(false);
    return;
  }
  // A name that matches no pool is logged by the pool; the object is still put out of play.
  if (!m_pPool->GiveBack(poolName, obj)) obj->SetActive(false);
}

Shadow* PManager::SpawnEnemyShadow(int index, float x, float y, float z) { return SpawnAs<Shadow>(index, x, y, z); }

Jang* PManager::SpawnJang(int index, float x, float y, float z) { return SpawnAs<Jang>(index, x, y, z); }

EnemyJang* PManager::SpawnEnemyJang(int index, float x, float y, float z) {
  return SpawnAs<EnemyJang>(index, x, y, z);
}

DelayEffect* PManager::SpawnRet(int index, float x, float y, float z) { return SpawnAs<DelayEffect>(index, x, y, z); }

void PManager::Spawn(int index, float x, float y, float z, float order) {
  DelayEffect* e = SpawnAs<DelayEffect>(index, x, y, z);
  // order only decides whether sorting is touched: below kKeepOrderBelow the pictures are left as
  // they are, otherwise they get kSpawnDrawOrder, whatever the value of order.
  if (!e || order < kKeepOrderBelow) return;
  // The whole effect sorts as one group: every picture in it takes the order.
  for (eng::SpriteRenderer* r : e->gameObject()->GetScriptsInChildren<eng::SpriteRenderer>(true))
    r->sortingOrder = kSpawnDrawOrder;
}

void PManager::ReturnPool(DelayEffect* obj) {
  if (obj) GiveBack(obj->idName, obj->gameObject());
}

void PManager::ReturnPool(Shadow* obj) {
  if (obj) GiveBack(obj->idName, obj->gameObject());
}

}  // namespace fight
