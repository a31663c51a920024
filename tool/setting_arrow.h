#pragma once
// The selection arrow: Page Down and Page Up step through the marker index values 1..count of
// the current mode and the arrow stands over the marker with that index.
#include "engine/object.h"

namespace tool {

class SettingArrow : public eng::Script {
 public:
  int m_iSelectEnemyIndex = 0;

  void OnEnable() override;
  void Update() override;

  // Out of sight.
  void RemoveArrow();
};

}  // namespace tool
