/*
 * Each frame, makes the sprite name "object_" plus the kind, setting it only on a difference.
 */
#include "tool/setting_object.h"

#include <string>

namespace tool {

void SettingObject::Update() {
  if (eng::SpriteRenderer* spr = m_pSpr.get()) {
    std::string name = "object_" + std::to_string(m_iObjectType);
    if (spr->spriteName() != name) spr->SetSpriteName(name);
  }
}

}  // namespace tool
