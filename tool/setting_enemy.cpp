/*
 * Each frame, makes the sprite name match the kind number, setting it only on a difference.
 */
#include "tool/setting_enemy.h"

#include <string>

namespace tool {

void SettingEnemy::Update() {
  if (eng::SpriteRenderer* spr = m_pSpr.get()) {
    std::string name = std::to_string(m_iEnemyType);
    if (spr->spriteName() != name) spr->SetSpriteName(name);
  }
}

}  // namespace tool
