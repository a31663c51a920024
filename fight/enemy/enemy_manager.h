#pragma once
// The list of live enemies: adds them from a stage slot or a survival wave, takes finished ones
// off one per frame, and answers the questions the fighter, the projectiles, the enemies and the
// stage runner ask about all enemies at once. The enemies do the geometry of a single hit; the
// list decides who is asked, in which order, and what happens to the one chosen.
//
// The test hooks let a fighter test stand in for the enemies' answers: a query with a hook set
// answers what the hook says.
#include <functional>
#include <vector>

#include "engine/object.h"

namespace fight {

class User;
class Enemy;
class Jang;

class EnemyManager : public eng::Script {
 public:
  // The registered one; null when the scene has none.
  static EnemyManager* Instance();

  // Distances the fighter's hand key asks with.
  static constexpr int kHoldReach = 20;
  static constexpr int kHoldOffset = 30;

  std::vector<eng::Handle<Enemy>> EnemyList;
  int m_iEnemyIndex = 0;
  int m_iKillCount = 0;  // enemies that finished dying in this scene

  void Awake() override;
  void Update() override;

  // ---- adding and removing
  // Refused (logged, null) for a kind outside 0..13, an empty pool or an enemy whose set-up
  // failed; such an enemy goes straight back to its pool.
  Enemy* AddEnemy(int kind, int x, int y, int hp, int move, int wait, int facing, int power);
  void Release();
  void Remove(int index);

  // ---- counting and boss HP
  bool IsEnemy() const;
  int GetEnemyCount() const;
  int GetHPBossPer() const;
  int GetHPwithBoss() const;
  int GetHP(int kind) const;

  // ---- hit tests (every enemy in life state 1 is asked; true when at least one was hit)
  bool CheckEnemy(int x1, int y1, int x2, int y2, int type, int power, User* fighter);
  bool CheckEnemyJang(int x1, int y1, int x2, int y2, int type, int power, Jang* projectile);
  bool CheckEnemyThrow(int x1, int y1, int x2, int y2, int type, int damage, int facing, User* fighter);

  // ---- grab, throw and hold questions of the hand key
  bool CheckHolding();
  bool CheckThrow(int distance);
  bool CheckEnemyThrow(int distance);
  bool CheckEnemyHoldingAtt();
  bool CheckEnemyThrowWithHolding();
  bool CheckEnemyHoldingCrash(int index);
  bool CheckEnemyDistance(int distance);

  // ---- group changes
  void SetDamageFlag(bool on);
  void RemoveShield();
  void SetDead();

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

 private:
  // The listed enemies that still exist, in list order.
  template <class F>
  void ForEach(F&& f) const;
  Enemy* FirstHeld() const;
};

}  // namespace fight
