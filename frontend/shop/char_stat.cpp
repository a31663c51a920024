/*
 * Draws a fighter's stat panel from Global and spends free points. Enabling the panel sets the
 * parts that depend on ownership and fills the label and rows; after that Update compares Global
 * with the values last drawn and redraws what differs. A click changes only Global, so the new pip
 * and the lower point count appear through Update, not through the click handler.
 */
#include "frontend/shop/char_stat.h"

#include <string>

#include "core/global.h"
#include "engine/log.h"
#include "frontend/shop/shop_util.h"

namespace frontend {

void CharStat::OnEnable() { CheckUnLock(); }

// Row and Shown share Global's stat numbering, in which 0 means the free points. Anything outside
// 1 to 3 gives null.
std::vector<eng::Handle<eng::GameObject>>* CharStat::Row(int kind) {
  switch (kind) {
    case 1: return &m_pStatHPPoint;
    case 2: return &m_pStatMPPoint;
    case 3: return &m_pStatPowerPoint;
    default: return nullptr;
  }
}

int* CharStat::Shown(int kind) {
  switch (kind) {
    case 1: return &m_iStatHPPoint;
    case 2: return &m_iStatMPPoint;
    case 3: return &m_iStatPowerPoint;
    default: return nullptr;
  }
}

void CharStat::ShowLabel(int points) {
  if (eng::Text* t = m_pStatPoint.get()) t->SetText("STAT POINT " + std::to_string(points));
}

void CharStat::CheckUnLock() {
  core::Global* g = core::Global::Instance();
  if (!g) return;
  bool owned = g->GetSelectChar(m_iCharacter) == 1;
  for (const auto& o : m_pUI) shop::SetShown(o, owned);
  shop::SetShown(m_pLock, !owned);
  if (eng::Image* img = m_pCharacter.get()) img->SetColor({1, 1, 1, owned ? 1.0f : 0.5f});
  if (eng::Text* t = m_pStatPoint.get()) t->gameObject()->SetActive(owned);
  if (owned) {
    m_iStatPoint = g->GetStatPoint(0, m_iCharacter);
    ShowLabel(m_iStatPoint);
    for (int kind = 1; kind <= 3; ++kind) ShowStatPoint(kind);
  } else {
    for (int kind = 1; kind <= 3; ++kind) ShowStatPoint(-kind);
  }
}

void CharStat::ShowStatPoint(int kind) {
  auto* row = Row(kind < 0 ? -kind : kind);
  if (!row) return;
  // All pips go off first, so a value lower than before leaves none lit by mistake.
  for (const auto& pip : *row) shop::SetShown(pip, false);
  if (kind < 0) return;
  core::Global* g = core::Global::Instance();
  if (!g) return;
  // The raw value is remembered even when it exceeds the row. With 12 stored and ten pips,
  // remembering 10 would make Update see a difference and redraw every frame.
  int value = g->GetStatPoint(kind, m_iCharacter);
  *Shown(kind) = value;
  // A row never holds more pips than it has; a damaged stat beyond that fills the row.
  for (int i = 0; i < value && i < static_cast<int>(row->size()); ++i) shop::SetShown((*row)[i], true);
}

void CharStat::Update() {
  core::Global* g = core::Global::Instance();
  if (!g) return;
  int points = g->GetStatPoint(0, m_iCharacter);
  if (points != m_iStatPoint) {
    m_iStatPoint = points;
    ShowLabel(points);
  }
  // One row per frame at most keeps the redraw cost flat.
  for (int kind = 1; kind <= 3; ++kind) {
    // If all three stats change at once, HP is redrawn in this frame, MP in the next and power in
    // the one after.
    if (g->GetStatPoint(kind, m_iCharacter) != *Shown(kind)) {
      ShowStatPoint(kind);
      break;
    }
  }
}

void CharStat::OnClickStatUpButton(int kind) {
  shop::PlayClick();
  core::Global* g = core::Global::Instance();
  if (!g) return;
  if (kind < 1 || kind > 3) {
    eng::LogWarning("CharStat: no stat of kind " + std::to_string(kind));
    return;
  }
  if (g->GetStatPoint(0, m_iCharacter) <= 0) {
    shop::ShowMessage("notstatpoint");
    return;
  }
  // A point spent on a full stat would be gone for nothing; keep it for another stat.
  if (g->GetStatPoint(kind, m_iCharacter) >= core::Global::kStatMax) {
    eng::LogInfo("CharStat: stat " + std::to_string(kind) + " of fighter " + std::to_string(m_iCharacter) +
                 " is already full; the point is kept");
    return;
  }
  g->AddStatPoint(kind, m_iCharacter);
}

}  // namespace frontend
