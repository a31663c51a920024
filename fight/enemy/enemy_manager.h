#pragma once
// The list of live enemies and the questions the fighter asks about all of them at once.
// Until the enemies exist the list is empty and every query answers "no hit"; the test hooks
// let a test stand in for the enemies' answers.
#include <functional>

#include "engine/object.h"

namespace fight {

class User;

class EnemyManager : public eng::Script {
 public:
  // The registered one; null when the scene has none.
  static EnemyManager* Instance();

  int m_iEnemyIndex = 0;

  void Awake() override;

  // A blow of the fighter: true when some enemy was hit.
  bool CheckEnemy(int x1, int y1, int x2, int y2, int type, int power, User* fighter);
  // Grab, throw and hold questions of the hand key.
  bool CheckHolding();
  bool CheckThrow(int distance);
  bool CheckEnemyThrow(int distance);
  bool CheckEnemyHoldingAtt();
  bool CheckEnemyThrowWithHolding();
  bool CheckEnemyHoldingCrash(int index);
  bool CheckEnemyDistance(int distance);
  // Group changes.
  void SetDamageFlag(bool on);
  void RemoveShield();

  // Test stand-ins for the enemies: when set, the query answers what the hook says.
  struct Hooks {
    std::function<bool(int x1, int y1, int x2, int y2, int type, int power, User* fighter)> checkEnemy;
    std::function<bool()> checkHolding;
    std::function<bool(int distance)> checkThrow;
    std::function<bool(int distance)> checkEnemyThrow;
    std::function<bool()> checkEnemyHoldingAtt;
    std::function<bool()> checkEnemyThrowWithHolding;
    std::function<bool(int index)> checkEnemyHoldingCrash;
    std::function<bool(int distance)> checkEnemyDistance;
    std::function<void(bool on)> setDamageFlag;
    std::function<void()> removeShield;
  };
  Hooks m_TestHooks;
};

}  // namespace fight
