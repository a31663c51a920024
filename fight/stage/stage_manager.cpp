/*
 * Turns one stage row into visible scenery. InitStage hides every piece, then shows those the row
 * names, and last passes the row's screen count to the stage runner, which needs it for its camera
 * limit as soon as the call returns.
 */
#include "fight/stage/stage_manager.h"

#include "core/global.h"
#include "fight/stage/back_ground.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/world.h"
#include "fight/stage/back_ground.h"

namespace fight {

StageManager* StageManager::Instance() { return eng::FoundOrCreated<StageManager>("StageManager"); }

void StageManager::OnEnable() {
  for (auto& piece : m_pBg) Show(piece, false);
}

void StageManager::Show(const eng::Handle<eng::SpriteRenderer>& piece, bool show) {
  if (eng::SpriteRenderer* r = piece.get()) r->gameObject()->SetActive(show);
}

// Hiding comes first, so no picture of the former stage stays where the new row names none.
// Without a row everything stays hidden and both screen counts keep their values.
void StageManager::InitStage(int stage) {
  for (auto& piece : m_pBg) Show(piece, false);
  for (auto& piece : m_pBackBg) Show(piece, false);
  if (Parallaxing* map = m_pMapMgr.get()) map->Relase();

  core::Global* g = core::Global::Instance();
  const core::StageInfo* info = g ? g->GetStageInfo(stage) : nullptr;
  if (!info) {
    eng::LogWarning("StageManager: no stage row " + std::to_string(stage) + "; the scenery stays hidden");
    return;
  }

  // The parallax is restarted only for a row with a far background; otherwise it stays released.
  if (!info->m_szBackBg.empty()) {
    for (auto& piece : m_pBackBg) {
      eng::SpriteRenderer* r = piece.get();
      if (!r) continue;
      r->SetSprite(m_pBackBgAtlas, info->m_szBackBg);
      Show(piece, true);
    }
    if (Parallaxing* map = m_pMapMgr.get()) map->InitReset();
  }

  for (size_t i = 0; i < m_pBg.size(); ++i) {
    const std::string& name = info->m_szStageBg[i];
    eng::SpriteRenderer* r = m_pBg[i].get();
    // Slot i of the row belongs to piece i; an empty name leaves that piece hidden.
    if (name.empty() || !r) continue;
    // A piece placed without a collection takes the stage's scenery atlas.
    if (r->atlasPath().empty())
      r->SetSprite(kSceneryAtlas, name);
    else
      r->SetSpriteName(name);
    Show(m_pBg[i], true);
  }

  m_iStageLast = info->m_iLast;
  if (BackGround* bg = eng::Registered<BackGround>()) bg->m_iStageLast = info->m_iLast;
}

}  // namespace fight
