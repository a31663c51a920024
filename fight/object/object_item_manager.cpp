#include "fight/object/object_item_manager.h"

#include "engine/instance.h"

namespace fight {

ObjectItemManager* ObjectItemManager::Instance() { return eng::Registered<ObjectItemManager>(); }

void ObjectItemManager::Awake() {
  if (eng::RegisterInScene(this)) gameObject()->name = "ObjectItemManager";
}

bool ObjectItemManager::CheckObjectJoopki(int x1, int y1, int x2, int y2, User* user) {
  return m_TestHooks.checkObjectJoopki && m_TestHooks.checkObjectJoopki(x1, y1, x2, y2, user);
}

bool ObjectItemManager::CheckObject(int x1, int y1, int x2, int y2, User* user) {
  return m_TestHooks.checkObject && m_TestHooks.checkObject(x1, y1, x2, y2, user);
}

}  // namespace fight
