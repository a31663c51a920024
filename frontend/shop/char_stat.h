#pragma once
// A fighter's stat panel: free points, three pip rows (HP, MP, power) and the buttons that
// spend a point. Polls the persistent state and redraws only what changed.
#include <vector>

#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace frontend {

class CharStat : public eng::Script {
 public:
  int m_iCharacter = 0;
  eng::Handle<eng::Text> m_pStatPoint;
  std::vector<eng::Handle<eng::GameObject>> m_pStatHPPoint;
  std::vector<eng::Handle<eng::GameObject>> m_pStatMPPoint;
  std::vector<eng::Handle<eng::GameObject>> m_pStatPowerPoint;
  std::vector<eng::Handle<eng::GameObject>> m_pUI;  // shown only for an owned fighter
  eng::Handle<eng::Image> m_pCharacter;
  eng::Handle<eng::GameObject> m_pLock;

  void OnEnable() override;
  void Update() override;

  void OnClickStatUpButton(int kind);  // 1 HP, 2 MP, 3 power
  void CheckUnLock();
  // 1..3: remember the stat and show that many pips of its row; -1..-3: hide the row.
  void ShowStatPoint(int kind);

  int shownStatPoint() const { return m_iStatPoint; }

 private:
  std::vector<eng::Handle<eng::GameObject>>* Row(int kind);
  int* Shown(int kind);
  void ShowLabel(int points);

  int m_iStatPoint = 0;
  int m_iStatHPPoint = 0;
  int m_iStatMPPoint = 0;
  int m_iStatPowerPoint = 0;
};

}  // namespace frontend
