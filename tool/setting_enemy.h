#pragma once
// A placed enemy marker of the setting tool: what the stage table will hold for one slot.
#include "engine/object.h"
#include "engine/render/sprite_renderer.h"

namespace tool {

inline constexpr const char* kToolAtlas = "Tool/setting_tool";
// The stage pictures the game draws, previewed by the tool by the same names.
inline constexpr const char* kSceneryAtlas = "Stage/scenery";

class SettingEnemy : public eng::Script {
 public:
  eng::Handle<eng::SpriteRenderer> m_pSpr;
  int m_iIndex = 0;  // 1 and up, unique among the enemy markers
  int m_iEnemyType = 0;
  int m_iHP = 0;
  int m_iPower = 0;
  int m_iMoveType = 0;
  int m_iWaitType = 0;
  int m_iX = 0;
  int m_iY = 0;

  void Update() override;  // shows the sprite of its kind ("0", "1", ...)
};

}  // namespace tool
