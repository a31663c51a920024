#pragma once
// A skin button: puts a skin on or takes it off, and shows whether it is worn and owned.
#include "engine/object.h"

namespace frontend {

class EquipItem : public eng::Script {
 public:
  int m_iCharacterType = 0;
  int m_iSkinType = 0;
  eng::Handle<eng::GameObject> m_pEquip;
  eng::Handle<eng::GameObject> m_pLock;

  void OnEnable() override;
  void Update() override;

  void OnClickEquip();
  void CheckEquip();

 private:
  bool m_bShownEquip = false;
  bool m_bShownLock = false;
};

class MenuCharacter : public eng::Script {
 public:
  std::vector<eng::Handle<eng::GameObject>> m_pCharSkinSelectPopup;  // one per fighter

  void OnClickShow(int index);
  void OnClickClose();
};

}  // namespace frontend
