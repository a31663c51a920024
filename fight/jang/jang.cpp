#include "fight/jang/jang.h"

#include <cmath>
#include <cstdlib>

#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/pool/p_manager.h"

namespace fight {

void Jang::SetJang(int userIndex, int characterType, float speedX, float speedY, int ground, int dir,
                   float lifeTime) {
  m_iDir = dir;
  m_iUserIndex = userIndex;
  m_iCharacterType = characterType;
  m_fJangX = speedX;
  m_fJangY = speedY;
  m_iBADAKY = ground;
  m_fLifeTime = lifeTime;
  m_bJangLife = true;
  m_szDamage = "damage1";
  m_iDamage = kDefaultDamage;
  SetPosZ(static_cast<float>(std::abs(ground)));
  // The picture faces right; mirrored for a throw to the left.
  for (eng::SpriteRenderer* r : gameObject()->GetScriptsInChildren<eng::SpriteRenderer>(true)) r->flipX = dir == 2;
}

void Jang::Return() { PManager::ReturnToPool(this); }

void Jang::SetPosZ(float order) {
  for (eng::SpriteRenderer* r : gameObject()->GetScriptsInChildren<eng::SpriteRenderer>(true))
    r->sortingOrder = static_cast<int>(order);
}

void Jang::FixedUpdate() {
  eng::Vec3 p = gameObject()->localPosition;
  p.x += m_iDir == 1 ? m_fJangX : -m_fJangX;
  gameObject()->localPosition = p;

  // One projectile, one hit: once spent (it hit, or ran out in an earlier step) it tests
  // nothing more, so it cannot hurt a second enemy in the frames before the battle loop takes
  // it back. The step in which its time runs out still tests.
  const bool live = m_bJangLife;
  m_fLifeTime -= world().time().fixedDeltaTime;
  if (m_fLifeTime <= 0) m_bJangLife = false;

  // The list of whichever scene is loaded is asked; with none, nothing is there to hit.
  EnemyManager* em = live ? EnemyManager::Instance() : nullptr;
  if (em) {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    if (em->CheckEnemyJang(x - kHalfBox, y - kHalfBox, x + kHalfBox, y + kHalfBox, kHitKind, m_iDamage, this))
      m_bJangLife = false;
  }
  m_fPX = p.x;
  m_fPY = p.y;
}

}  // namespace fight
