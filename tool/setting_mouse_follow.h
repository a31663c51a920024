#pragma once
// A brush of the setting tool: follows the mouse, keypad 4 and 6 pick the kind, and Left
// Control with a left click places a marker of that kind where it stands.
#include "engine/object.h"
#include "engine/render/sprite_renderer.h"

namespace tool {

class SettingMouseFollow : public eng::Script {
 public:
  eng::Handle<eng::SpriteRenderer> m_pSpr;
  int m_iNowEnemy = 0;  // the kind under the brush
  int m_iMaxEnemy = 13;
  int m_iMaxItem = 6;
  int m_iType = 0;  // 0 the enemy brush, anything else the object brush

  void OnEnable() override;
  void Update() override;

  // The sprite name of the current kind for this brush.
  std::string KindSpriteName() const;
};

}  // namespace tool
