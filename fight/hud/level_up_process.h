#pragma once
// The level-up show of the fight: a banner slides across the view, "LEVEL UP" fades in, holds
// and fades out, and at levels 1, 2, 5 and 8 a tutorial popup stops the fight until its OK
// button is pressed, once per installation.
//
// The level is read when the level-up happens, not when the show ends, so two kills that lift
// the fighter twice in a row show both levels' popups. Popups that come while one is open wait
// their turn; the fight stays stopped until the last is closed.
#include <array>
#include <deque>

#include "engine/object.h"
#include "engine/routine.h"

namespace fight {

class LevelUpProcess : public eng::Script {
 public:
  // The registered one; null when the scene has none.
  static LevelUpProcess* Instance();

  eng::Handle<eng::GameObject> m_pLevelUpEffect;
  eng::Handle<eng::GameObject> m_pLevelUpText;
  std::array<eng::Handle<eng::GameObject>, 4> m_pPopup;  // levels 1, 2, 5 and 8

  static constexpr float kEffectSeconds = 0.4f, kTextSeconds = 1.4f;

  // Which popup a level has, and the plain preference key that remembers it was seen; -1 and
  // null for a level without one.
  static int PopupIndex(int level);
  static const char* PopupKey(int index);

  void InitLvUp();
  // The popups' OK button.
  void OnClickOk();
  // A popup is open (the fight is stopped by it).
  bool IsPopupOpen() const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  eng::Routine LevelUpRoutine(int level);
  void ShowPopup(int index);
  void HideAll();

  int open_ = -1;
  std::deque<int> waiting_;
};

}  // namespace fight
