/*
 * Moves the brush to the pointer each frame, changes its kind by key and asks the tool to place a
 * marker on Left Control with a click. The kind is updated first, so a key and a click in the same
 * frame place the new kind.
 */
#include "tool/setting_mouse_follow.h"

#include <algorithm>
#include <string>

#include "engine/render/camera.h"
#include "engine/world.h"
#include "tool/setting_tool.h"

namespace tool {

std::string SettingMouseFollow::KindSpriteName() const {
  return m_iType == 0 ? std::to_string(m_iNowEnemy) : "object_" + std::to_string(m_iNowEnemy);
}

void SettingMouseFollow::OnEnable() {
  // The sprite may be unset; the brush then still moves and places markers.
  if (eng::SpriteRenderer* spr = m_pSpr.get()) spr->SetSpriteName(KindSpriteName());
}

void SettingMouseFollow::Update() {
  eng::Input& in = world().input();
  bool changed = false;
  // Up and Down as well as the keypad: most laptops have no keypad.
  if (in.GetKeyDown(eng::KeyCode::Keypad4) || in.GetKeyDown(eng::KeyCode::DownArrow)) {
    // The kind stops at both ends and does not wrap; the upper limit is itself a valid kind, so
    // the enemy brush covers 0 to 13 by default.
    m_iNowEnemy = std::max(m_iNowEnemy - 1, 0);
    changed = true;
  }
  if (in.GetKeyDown(eng::KeyCode::Keypad6) || in.GetKeyDown(eng::KeyCode::UpArrow)) {
    m_iNowEnemy = std::min(m_iNowEnemy + 1, m_iType == 0 ? m_iMaxEnemy : m_iMaxItem);
    changed = true;
  }
  if (changed)
    if (eng::SpriteRenderer* spr = m_pSpr.get()) spr->SetSpriteName(KindSpriteName());

  eng::Vec2 p = in.pointerPosition();
  // Without a main camera the pointer position is used as it is.
  if (eng::Camera* cam = eng::Camera::Main(world())) p = cam->ScreenToWorld(p);
  gameObject()->SetPosition({p.x, p.y, -1});

  if (in.GetKey(eng::KeyCode::LeftControl) && in.GetMouseButtonDown(0)) {
    SettingTool* toolScript = SettingTool::Instance();
    if (!toolScript) return;
    if (m_iType != 0)
      toolScript->OnClickCreateObject(m_iNowEnemy, p.x, p.y, -1);
    else
      toolScript->OnClickCreateEnemy(m_iNowEnemy, p.x, p.y, -1);
  }
}

}  // namespace tool
