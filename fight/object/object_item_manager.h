#pragma once
// The breakable props of the area and their drops. Until the props exist the list is empty
// and both queries answer "nothing"; the test hooks stand in for the props.
#include <functional>

#include "engine/object.h"

namespace fight {

class User;

class ObjectItemManager : public eng::Script {
 public:
  // The registered one; null when the scene has none.
  static ObjectItemManager* Instance();

  int m_iNextIndex = 0;

  void Awake() override;

  // The fighter's pick-up box against the drops: true when one was picked up.
  bool CheckObjectJoopki(int x1, int y1, int x2, int y2, User* user);
  // The fighter's blow box against the standing props: true when at least one broke.
  bool CheckObject(int x1, int y1, int x2, int y2, User* user);

  struct Hooks {
    std::function<bool(int x1, int y1, int x2, int y2, User* user)> checkObjectJoopki;
    std::function<bool(int x1, int y1, int x2, int y2, User* user)> checkObject;
  };
  Hooks m_TestHooks;
};

}  // namespace fight
