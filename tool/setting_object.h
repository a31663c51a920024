#pragma once
// A placed breakable-object marker of the setting tool: one slot of the object table.
#include "engine/object.h"
#include "engine/render/sprite_renderer.h"

namespace tool {

class SettingObject : public eng::Script {
 public:
  eng::Handle<eng::SpriteRenderer> m_pSpr;
  int m_iIndex = 0;  // 1 and up, unique among the object markers
  int m_iObjectType = 0;
  int m_iX = 0;
  int m_iY = 0;

  void Update() override;  // shows "object_{kind}"
};

}  // namespace tool
