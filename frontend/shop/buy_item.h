#pragma once
// One shop entry: a diamond reward, a diamond-to-coin exchange, or a fighter or skin offer that
// goes through the message box's buy popup.
#include <string>

#include "engine/object.h"

namespace frontend {

class BuyItem : public eng::Script {
 public:
  int m_iTAP = 0;       // 0 diamonds and exchange, 1 fighters, 2 skins
  int m_iItemType = 0;  // entry number in the tab
  std::string m_szSubject;
  int m_iCoin = 0;
  int m_iDia = 0;
  eng::Handle<eng::GameObject> m_pSoldOut;  // optional
  eng::Handle<eng::GameObject> m_pLock;     // optional

  void OnEnable() override;
  void Update() override;

  void OnClick();
  void CheckSoldOut();

  // Diamonds paid and coins received by exchange entry `item`; false for other entries.
  static bool ExchangeRate(int item, int& dia, int& coin);

 private:
  void Exchange(int dia, int coin);
  void SelectAndShowBuyPopup();
  float m_fCheckTime = 0;  // 0 at first, so the first frame re-checks
};

}  // namespace frontend
