/*
 * Steps a selected index with Page Down and Page Up, and moves the arrow to the marker that
 * carries it. The tool supplies the mode, the count and the marker; in enemy mode the marker's
 * values also go into the tool's fields. The tool's delete and modify actions later read the index
 * kept here.
 */
#include "tool/setting_arrow.h"

#include "engine/world.h"
#include "tool/setting_enemy.h"
#include "tool/setting_object.h"
#include "tool/setting_tool.h"

namespace tool {

void SettingArrow::OnEnable() { m_iSelectEnemyIndex = 0; }

void SettingArrow::RemoveArrow() { gameObject()->localPosition = {0, 20000, 0}; }

void SettingArrow::Update() {
  SettingTool* t = SettingTool::Instance();
  if (!t) return;
  const bool objects = t->m_iPutType == 1;
  const int count = objects ? t->GetObjectCount() : t->GetEnemyCount();
  eng::Input& in = world().input();
  bool moved = false;
  if (in.GetKeyDown(eng::KeyCode::PageDown)) {
    // Wraps at both ends: with three markers, 3 steps down to 1, and 1 steps up to 3. With none,
    // Page Up ends on 0, which matches no marker.
    if (++m_iSelectEnemyIndex > count) m_iSelectEnemyIndex = 1;
    moved = true;
  }
  if (in.GetKeyDown(eng::KeyCode::PageUp)) {
    if (--m_iSelectEnemyIndex < 1) m_iSelectEnemyIndex = count;
    moved = true;
  }
  if (!moved) return;

  // The selection runs over index values, not list places: a deleted index matches nothing.
  eng::GameObject* marker = nullptr;
  // Stays null in object mode, so the enemy fields are not touched there.
  SettingEnemy* enemy = nullptr;
  if (objects) {
    if (SettingObject* o = t->GetObject(m_iSelectEnemyIndex)) marker = o->gameObject();
  } else if ((enemy = t->GetEnemy(m_iSelectEnemyIndex))) {
    marker = enemy->gameObject();
  }
  if (marker) {
    gameObject()->localPosition = {marker->localPosition.x, marker->localPosition.y + 50, -10};
    if (enemy) t->SetSelectEnemyInfo(enemy->m_iHP, enemy->m_iPower, enemy->m_iMoveType, enemy->m_iWaitType);
  } else {
    RemoveArrow();
    if (!objects) t->SetSelectEnemyInfo(0, 0, 0, 0);
  }
}

}  // namespace tool
