#pragma once
// The breakable props of the area: placed by the stage runner, asked by the fighter's blows,
// by thrown enemies and by the hand key's pick-up. The test hooks, when set, answer in place of
// the props (the fighter's tests use them).
#include <functional>
#include <vector>

#include "engine/object.h"

namespace fight {

class User;
class Enemy;
class ObjectItem;

class ObjectItemManager : public eng::Script {
 public:
  // The registered one; null when the scene has none.
  static ObjectItemManager* Instance();

  std::vector<eng::Handle<eng::GameObject>> ObjectList;
  std::vector<eng::Handle<ObjectItem>> m_sObjectList;
  int m_iNextIndex = 0;

  void Awake() override;

  // A prop from the template "Object/ObjectItem" at (x, y); null (logged) without the template.
  ObjectItem* AddObject(int type, int x, int y);
  void Release();
  void Remove(int index);

  // The fighter's pick-up box against the drops: true when one was picked up.
  bool CheckObjectJoopki(int x1, int y1, int x2, int y2, User* user);
  // The fighter's blow box against the standing props: true when at least one broke.
  bool CheckObject(int x1, int y1, int x2, int y2, User* user);
  // A thrown enemy's box against the standing props: true when at least one broke.
  bool CheckObjectEnemyThrow(int x1, int y1, int x2, int y2, Enemy* enemy);

  struct Hooks {
    std::function<bool(int x1, int y1, int x2, int y2, User* user)> checkObjectJoopki;
    std::function<bool(int x1, int y1, int x2, int y2, User* user)> checkObject;
  };
  Hooks m_TestHooks;
};

}  // namespace fight
