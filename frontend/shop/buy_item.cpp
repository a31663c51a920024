/*
 * Runs a shop entry from its tab and item number, which together decide what a click does and
 * which overlays show. Diamond exchanges complete here at once; fighters and skins only record the
 * choice in Global and open the buy popup. The overlays follow Global by polling, once on enabling
 * and then every second.
 */
#include "frontend/shop/buy_item.h"

#include "core/ad_manager.h"
#include "core/global.h"
#include "core/msg_box.h"
#include "engine/log.h"
#include "engine/world.h"
#include "frontend/shop/shop_util.h"

namespace frontend {

namespace {
constexpr float kCheckInterval = 1.0f;
}

// Entry 7, for example, turns 590 diamonds into 6000 coins. For other entries dia and coin keep
// the values they came with.
bool BuyItem::ExchangeRate(int item, int& dia, int& coin) {
  switch (item) {
    case 6: dia = 100; coin = 1000; return true;
    case 7: dia = 590; coin = 6000; return true;
    case 8: dia = 1100; coin = 12000; return true;
    case 9: dia = 2300; coin = 25000; return true;
    case 10: dia = 3000; coin = 35000; return true;
    default: return false;
  }
}

void BuyItem::OnEnable() {
  CheckSoldOut();
  m_fCheckTime = kCheckInterval;
}

void BuyItem::Update() {
  m_fCheckTime -= world().time().deltaTime;
  if (m_fCheckTime <= 0) {
    m_fCheckTime = kCheckInterval;
    CheckSoldOut();
  }
}

void BuyItem::CheckSoldOut() {
  core::Global* g = core::Global::Instance();
  if (!g) return;
  if (m_pSoldOut) {
    // Item 0 of tab 1 sells fighter 1 and item 1 sells fighter 2. OnClick tests the same flags, so
    // the two must change together.
    bool sold = (m_iTAP == 1 && m_iItemType == 0 && g->GetSelectChar(1) == 1) ||
                (m_iTAP == 1 && m_iItemType == 1 && g->GetSelectChar(2) == 1) ||
                (m_iTAP == 2 && m_iItemType == 0 && g->GetCharSkin(0, 0) == 1);
    shop::SetShown(m_pSoldOut, sold);
  }
  // Fighter 2 is the one offer that also needs an unlock flag; OnClick refuses it while the flag
  // is 0.
  if (m_pLock) shop::SetShown(m_pLock, m_iTAP == 1 && m_iItemType == 1 && g->GetUnlockFlag(2) == 0);
}

void BuyItem::OnClick() {
  core::Global* g = core::Global::Instance();
  if (!g) return;
  int dia = 0, coin = 0;
  if (m_iTAP == 0 && m_iItemType == 0) {
    if (core::AdManager* ads = core::AdManager::Instance()) ads->WatchRewardedAd(core::AdManager::kRewardDia100);
  } else if (m_iTAP == 0 && ExchangeRate(m_iItemType, dia, coin)) {
    Exchange(dia, coin);
  } else if (m_iTAP == 1 && m_iItemType == 0) {
    if (g->GetSelectChar(1) == 1)
      shop::ShowMessage("cantbuy");
    else
      SelectAndShowBuyPopup();
  } else if (m_iTAP == 1 && m_iItemType == 1) {
    if (g->GetSelectChar(2) == 1 || g->GetUnlockFlag(2) == 0)
      shop::ShowMessage("cantbuy");
    else
      SelectAndShowBuyPopup();
  } else if (m_iTAP == 2 && m_iItemType == 0) {
    if (g->GetCharSkin(0, 0) == 1)
      shop::ShowMessage("cantbuy");
    else
      SelectAndShowBuyPopup();
  } else {
    eng::LogWarning("BuyItem: no shop entry " + std::to_string(m_iItemType) + " in tab " + std::to_string(m_iTAP));
  }
}

// OnClick has already checked that Global exists. A balance equal to the price is enough.
void BuyItem::Exchange(int dia, int coin) {
  core::Global* g = core::Global::Instance();
  if (g->GetDia() < dia) {
    shop::ShowMessage("notenough");
    return;
  }
  g->ExchangeDiaForCoin(dia, coin);
  shop::ShowMessage("purchased");
}

void BuyItem::SelectAndShowBuyPopup() {
  core::Global* g = core::Global::Instance();
  // ShowBuyPopup takes no arguments, so the choice is stored before it is called.
  g->m_iSelectTap = m_iTAP;
  g->m_iSelectItemType = m_iItemType;
  g->m_iSelectCoin = m_iCoin;
  g->m_iSelectDia = m_iDia;
  if (core::MsgBox* box = core::MsgBox::Instance()) box->ShowBuyPopup();
}

}  // namespace frontend
