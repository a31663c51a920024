/*
 * Switches all ten objects off before showing one, so the digit shown before need not be
 * remembered.
 */
#include "frontend/number/set_num.h"

#include <string>

#include "engine/log.h"
#include "fight/anim/spr_ani_mgr.h"

void SetNum::ShowNumber(int digit) {
  for (const auto& h : m_pNum)
    if (eng::GameObject* o = h.get()) o->SetActive(false);
  // The range is tested before indexing, and a bad digit and an empty handle then share the null
  // path.
  eng::GameObject* shown = digit >= 0 && digit <= 9 ? m_pNum[static_cast<size_t>(digit)].get() : nullptr;
  if (!shown) {
    eng::LogWarning("SetNum on '" + gameObject()->name + "' has no object for digit " + std::to_string(digit));
    return;
  }
  shown->SetActive(true);
  if (auto* ani = shown->GetScript<fight::SprAniMgr>()) ani->ClearAni();
}
