#pragma once
// A fighter button of the character-select screen and an area marker of the area-select screen.
#include <functional>

#include "engine/object.h"
#include "engine/ui/image.h"

namespace frontend {

class SelectCharacter : public eng::Script {
 public:
  eng::Handle<eng::GameObject> m_pSelect;
  int m_iCharacter = 0;
  eng::Handle<eng::GameObject> m_pLock;  // optional
  // The title screen's OnClickSelectCharacter; called with the fighter when an owned one is picked.
  std::function<void(int)> m_fnOnSelect;

  void OnEnable() override;
  void Update() override;

  void OnClickSelect(int fighter);
  void CheckLock();

 private:
  float m_fSelectTime = 0;
  float m_fCheckTime = 0;
};

class WorldMapPoint : public eng::Script {
 public:
  int m_iSelectArea = 0;
  eng::Handle<eng::Image> m_pIcon;

  void OnEnable() override;
  void Update() override;

  bool selected() const { return m_bSelectFlag; }

 private:
  bool m_bSelectFlag = false;
};

}  // namespace frontend
