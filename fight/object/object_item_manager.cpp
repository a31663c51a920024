/*
 * Holds the props and puts each box query to them in turn. AddObject appends to two parallel
 * lists, one of objects and one of their scripts, and Remove erases the same position from both,
 * so they must always change together. The queries skip handles that have become empty.
 */
#include "fight/object/object_item_manager.h"

#include <climits>

#include "engine/instance.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "fight/object/object_item.h"

namespace fight {

ObjectItemManager* ObjectItemManager::Instance() { return eng::Registered<ObjectItemManager>(); }

void ObjectItemManager::Awake() {
  if (eng::RegisterInScene(this)) gameObject()->name = "ObjectItemManager";
}

ObjectItem* ObjectItemManager::AddObject(int type, int x, int y) {
  // The template is registered on first use, so no earlier set-up step is needed.
  if (!eng::Resources::HasTemplate(ObjectItem::kTemplatePath)) ObjectItem::RegisterTemplate();
  eng::GameObject* o = eng::Resources::Instantiate(world(), ObjectItem::kTemplatePath);
  ObjectItem* item = o ? o->GetScript<ObjectItem>() : nullptr;
  if (!item) {
    eng::LogError("ObjectItemManager: the prop template lacks its script; the prop is not placed");
    if (o) world().Destroy(o);
    return nullptr;
  }
  o->localPosition = {static_cast<float>(x), static_cast<float>(y), -2};
  item->Init(m_iNextIndex, x, y, type);
  ObjectList.emplace_back(o);
  m_sObjectList.emplace_back(item);
  // Wraps before a signed overflow. The index is an identity, not a list position: after removing
  // 1 from 0, 1 and 2, the next prop is still 3.
  m_iNextIndex = m_iNextIndex == INT_MAX ? 0 : m_iNextIndex + 1;
  return item;
}

void ObjectItemManager::Release() {
  for (const auto& o : ObjectList)
    if (o) world().Destroy(o.get());
  ObjectList.clear();
  m_sObjectList.clear();
  m_iNextIndex = 0;
}

void ObjectItemManager::Remove(int index) {
  for (size_t i = 0; i < m_sObjectList.size(); ++i) {
    ObjectItem* item = m_sObjectList[i].get();
    if (!item || item->m_iIndex != index) continue;
    world().Destroy(item->gameObject());
    // Erasing shifts the later entries down, so the loop must not simply go on; it returns after
    // the first match.
    m_sObjectList.erase(m_sObjectList.begin() + static_cast<std::ptrdiff_t>(i));
    ObjectList.erase(ObjectList.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

// Stops at the first success, so one call collects at most one drop even where several overlap.
bool ObjectItemManager::CheckObjectJoopki(int x1, int y1, int x2, int y2, User* user) {
  if (m_TestHooks.checkObjectJoopki) return m_TestHooks.checkObjectJoopki(x1, y1, x2, y2, user);
  for (const auto& item : m_sObjectList)
    if (item && item->CheckCrashJoopki(x1, y1, x2, y2, user)) return true;
  return false;
}

bool ObjectItemManager::CheckObject(int x1, int y1, int x2, int y2, User* user) {
  if (m_TestHooks.checkObject) return m_TestHooks.checkObject(x1, y1, x2, y2, user);
  bool any = false;
  // No early exit: one blow can break every prop it reaches.
  for (const auto& item : m_sObjectList)
    if (item && item->CheckCrash(x1, y1, x2, y2, user)) any = true;
  return any;
}

bool ObjectItemManager::CheckObjectEnemyThrow(int x1, int y1, int x2, int y2, Enemy* enemy) {
  bool any = false;
  for (const auto& item : m_sObjectList)
    if (item && item->CheckCrashEnemyThrow(x1, y1, x2, y2, enemy)) any = true;
  return any;
}

}  // namespace fight
