/*
 * Keeps a skin button's worn and lock marks in line with Global and toggles the skin on a click.
 * The state last drawn is cached, so Update touches the marks only after a change or when Global's
 * check flag is up. The menu class opens the skin popups, one at a time.
 */
#include "frontend/shop/equip_item.h"

#include "core/global.h"
#include "frontend/shop/shop_util.h"

namespace frontend {

void EquipItem::OnEnable() { CheckEquip(); }

void EquipItem::CheckEquip() {
  core::Global* g = core::Global::Instance();
  if (!g) return;
  m_bShownEquip = g->IsSkinEquip(m_iCharacterType) == m_iSkinType;
  m_bShownLock = g->GetCharSkin(m_iCharacterType, m_iSkinType) == 0;
  shop::SetShown(m_pEquip, m_bShownEquip);
  shop::SetShown(m_pLock, m_bShownLock);
}

void EquipItem::Update() {
  core::Global* g = core::Global::Instance();
  if (!g) return;
  if (g->m_bEquipCheck) {
    g->m_bEquipCheck = false;
    CheckEquip();
    return;
  }
  // The flag reaches only the first button that sees it; the others catch up when what they
  // show no longer matches.
  if ((g->IsSkinEquip(m_iCharacterType) == m_iSkinType) != m_bShownEquip ||
      (g->GetCharSkin(m_iCharacterType, m_iSkinType) == 0) != m_bShownLock)
    CheckEquip();
}

void EquipItem::OnClickEquip() {
  core::Global* g = core::Global::Instance();
  if (!g) return;
  if (g->GetCharSkin(m_iCharacterType, m_iSkinType) != 1) {
    shop::ShowMessage("notequip");
    return;
  }
  // Clicking the skin already worn takes it off by storing -1, the value for no skin.
  if (g->IsSkinEquip(m_iCharacterType) == m_iSkinType)
    g->SetSkinEquip(m_iCharacterType, -1);
  else
    g->SetSkinEquip(m_iCharacterType, m_iSkinType);
  CheckEquip();
}

void MenuCharacter::OnClickShow(int index) {
  // Showing popup 1 hides 0 and 2 in the same pass; an index outside the list hides them all.
  for (size_t i = 0; i < m_pCharSkinSelectPopup.size(); ++i)
    shop::SetShown(m_pCharSkinSelectPopup[i], static_cast<int>(i) == index);
}

void MenuCharacter::OnClickClose() {
  for (const auto& p : m_pCharSkinSelectPopup) shop::SetShown(p, false);
}

}  // namespace frontend
