#pragma once
// An enemy's projectile: the knife thrown by kind 5, the bullet of boss 3 and the bouncing bomb
// of boss 4. It moves itself every fixed step and tests itself against the player's fighter; a
// player blow can knock a flying knife away. The battle loop launches it from its pool, lists it
// and hands it back once its life is 0.
#include <string>

#include "engine/object.h"
#include "engine/pool.h"

namespace eng {
class SpriteRenderer;
class World;
}  // namespace eng

namespace fight {

class User;

class EnemyJang : public eng::Script, public eng::PoolHooks {
 public:
  // Pool names, which also tell the three apart.
  static constexpr const char* kKnife = "EnemyJang";
  static constexpr const char* kBullet = "EnemyBullet";
  static constexpr const char* kBomb = "EnemyBomb";

  // States of m_iJangLife.
  static constexpr int kDone = 0, kFlying = 1, kKnocked = 2, kBombFall = 10, kBombRoll = 11, kBombBurst = 12;

  // Each projectile draws from its own collection: the knife's and the bomb's picture numbers
  // overlap.
  static std::string AtlasOf(const std::string& poolName);
  // The pooled object of one projectile kind: picture and shadow children, script set up.
  static eng::GameObject* Make(eng::World& w, eng::GameObject* parent, const std::string& poolName);

  eng::Handle<eng::SpriteRenderer> m_pSpr;
  eng::Handle<eng::SpriteRenderer> m_pShadow;
  std::string idName;  // its pool
  float m_fPX = 0, m_fPY = 0;
  int m_iBADAKY = 0;
  float m_fJangX = 0, m_fJangY = 0;
  float m_fJangJY = 0;
  float m_fLifeTime = 0;
  int m_iDir = 1;
  int m_iJangLife = kDone;
  std::string m_szDamage = "knife_damage";  // the bomb keeps its template's
  int m_iAniFrame = 0;

  void SetJang(int kind, float speedX, float speedY, int ground, int dir, float lifeTime);
  // A player blow against this projectile; true when it knocked a flying knife away.
  bool CheckCrash(int x1, int y1, int x2, int y2, User* user);
  void CheckAttackBox(int x, int y, int left, int down, int right, int up);
  void Return();
  void SetPosZ(float z);
  int GetDir() const { return m_iDir; }

  void FixedUpdate() override;
  void OnTakenFromPool() override {}
  void OnCreatedByPool() override {}

 private:
  void ShowPicture(int number);
  void StepBomb(bool rolling, float step);
  void PlaySound(const char* key) const;
  static User* Player();
  static float CameraX();
};

}  // namespace fight
