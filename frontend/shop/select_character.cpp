/*
 * Handles picking a fighter and marking the chosen area. A fighter button passes a click on only
 * when Global says the fighter is owned; it then lights its highlight for two seconds, and it
 * refreshes its lock once a second. An area marker watches Global's selected area and changes
 * colour and motion only when the choice reaches or leaves it.
 */
#include "frontend/shop/select_character.h"

#include "core/global.h"
#include "engine/world.h"
#include "core/fade/tween_starters.h"
#include "frontend/shop/shop_util.h"

namespace frontend {

namespace {
constexpr float kHighlightTime = 2.0f;
constexpr float kCheckInterval = 1.0f;
}  // namespace

void SelectCharacter::OnEnable() {
  shop::SetShown(m_pSelect, false);
  m_fSelectTime = kHighlightTime;
  CheckLock();
}

void SelectCharacter::CheckLock() {
  if (!m_pLock) return;
  core::Global* g = core::Global::Instance();
  if (!g) return;
  shop::SetShown(m_pLock, g->GetSelectChar(m_iCharacter) == 0);
}

void SelectCharacter::Update() {
  float dt = world().time().deltaTime;
  m_fCheckTime -= dt;
  if (m_fCheckTime <= 0) {
    m_fCheckTime = kCheckInterval;
    CheckLock();
  }
  // The countdown runs only while the highlight is lit, and a new click sets it back to the full
  // two seconds.
  if (eng::GameObject* sel = m_pSelect.get(); sel && sel->activeSelf()) {
    m_fSelectTime -= dt;
    if (m_fSelectTime <= 0) sel->SetActive(false);
  }
}

void SelectCharacter::OnClickSelect(int fighter) {
  core::Global* g = core::Global::Instance();
  if (!g) return;
  if (g->GetSelectChar(fighter) != 1) {
    shop::ShowMessage("itslock");
    return;
  }
  shop::SetShown(m_pSelect, true);
  m_fSelectTime = kHighlightTime;
  if (m_fnOnSelect) m_fnOnSelect(fighter);
}

void WorldMapPoint::OnEnable() {
  m_bSelectFlag = false;
  if (eng::Image* icon = m_pIcon.get()) icon->SetColor({1, 1, 1, 1});
}

void WorldMapPoint::Update() {
  core::Global* g = core::Global::Instance();
  if (!g) return;
  bool mine = g->m_iSelectArea == m_iSelectArea;
  // Without this return the tween below would be started again every frame.
  if (mine == m_bSelectFlag) return;
  m_bSelectFlag = mine;
  if (eng::Image* icon = m_pIcon.get()) icon->SetColor(mine ? eng::Color{1, 0, 0, 1} : eng::Color{1, 1, 1, 1});
  auto* mover = GetScript<PositionStart>();
  if (!mover) {
    mover = gameObject()->AddScript<PositionStart>();
    mover->m_pTemp = gameObject();
  }
  // A selected marker swings between y 91 and 108. For a deselected one both ends are 91, its rest
  // height.
  if (mine)
    mover->PositionBeginPingPong({0, 91, 0}, {0, 108, 0}, 1.0f);
  else
    mover->PositionBegin({0, 91, 0}, {0, 91, 0}, 0.1f);
}

}  // namespace frontend
