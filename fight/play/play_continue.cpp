// The continue offer of a fallen fighter: the popup and the "Continue" advertisement. Both
// answer through the handlers HandOverContinue gives, owned by this fight, so a closed fight
// is never called back.
#include "core/ad_manager.h"
#include "core/global.h"
#include "core/msg_box.h"
#include "engine/log.h"
#include "fight/play/play_manager.h"
#include "fight/user/user.h"

namespace fight {

void HideContinuePopup() {
  if (core::MsgBox* box = core::MsgBox::Instance())
    if (eng::GameObject* p = box->m_pContinuePopup.get()) p->SetActive(false);
}

bool PlayManager::CanContinue() const {
  const User* u = m_sMyUser.get();
  return u && u->m_bDeathFlag;
}

void PlayManager::OfferContinue() {
  HandOverContinue();  // again: a message box made since the fight started gets the answers too
  if (core::MsgBox* box = core::MsgBox::Instance()) box->ShowContinuePopup();
}

bool PlayManager::WatchContinueAd() {
  const core::Global* g = core::Global::Instance();
  if (!CanContinue() || !g || g->m_iContinueCount >= g->m_iContinueCountMax) {
    eng::LogInfo("PlayManager: no continue to watch an advertisement for");
    return false;
  }
  core::AdManager* ad = core::AdManager::Instance();
  if (!ad) return false;
  HandOverContinue();
  return ad->WatchRewardedAd(core::AdManager::kContinue);
}

void PlayManager::ContinueByAd() {
  if (!CanContinue()) return;  // revived meanwhile: the reward is not a second continue
  if (core::Global* g = core::Global::Instance()) g->m_iContinueCount += 1;
  HideContinuePopup();
  InitContinue();
}

}  // namespace fight
