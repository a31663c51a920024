// The continue offer of a fallen fighter: the popup's two answers and the "Continue"
// advertisement, each handed to the message box or the advertisement service with this fight
// as owner, so a closed fight is never called back.
#include "core/ad_manager.h"
#include "core/global.h"
#include "core/msg_box.h"
#include "engine/log.h"
#include "fight/play/play_manager.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"

namespace fight {

namespace {

void StartGameOver() {
  if (BackGround* bg = BackGround::Instance()) bg->InitKangjeGameOver();
}

void HideContinuePopup() {
  if (core::MsgBox* box = core::MsgBox::Instance())
    if (eng::GameObject* p = box->m_pContinuePopup.get()) p->SetActive(false);
}

}  // namespace

bool PlayManager::CanContinue() const {
  const User* u = m_sMyUser.get();
  return u && u->m_bDeathFlag;
}

void PlayManager::OfferContinue() {
  core::MsgBox* box = core::MsgBox::Instance();
  if (!box) return;
  eng::Handle<PlayManager> me(this);
  box->SetContinueHandlers(
      [me] {
        if (PlayManager* pm = me.get()) pm->InitContinue();
      },
      [] { StartGameOver(); }, this);
  box->ShowContinuePopup();
}

bool PlayManager::WatchContinueAd() {
  const core::Global* g = core::Global::Instance();
  if (!CanContinue() || !g || g->m_iContinueCount >= g->m_iContinueCountMax) {
    eng::LogInfo("PlayManager: no continue to watch an advertisement for");
    return false;
  }
  core::AdManager* ad = core::AdManager::Instance();
  if (!ad) return false;
  eng::Handle<PlayManager> me(this);
  ad->SetContinueHandlers(
      [me] {
        if (PlayManager* pm = me.get()) pm->ContinueByAd();
      },
      [] {
        HideContinuePopup();
        StartGameOver();
      },
      this);
  return ad->WatchRewardedAd(core::AdManager::kContinue);
}

void PlayManager::ContinueByAd() {
  if (!CanContinue()) return;  // revived meanwhile: the reward is not a second continue
  if (core::Global* g = core::Global::Instance()) g->m_iContinueCount += 1;
  HideContinuePopup();
  InitContinue();
}

}  // namespace fight
