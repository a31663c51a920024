#include "fight/hud/game_manager.h"

#include "core/ad_manager.h"
#include "core/game_main.h"
#include "core/global.h"
#include "engine/instance.h"
#include "engine/screen.h"
#include "engine/time_scale.h"
#include "engine/world.h"
#include "fight/play/play_manager.h"
#include "fight/user/user.h"

namespace fight {

namespace {
void ShowObject(const eng::Handle<eng::GameObject>& h, bool show) {
  if (h) h->SetActive(show);
}
}  // namespace

GameManager* GameManager::Instance() { return eng::Registered<GameManager>(); }

void GameManager::Awake() {
  if (eng::RegisterInScene(this)) gameObject()->name = "GameManager";
  ShowObject(m_pGogo, false);
  if (m_pBlack) {
    m_pBlack->gameObject()->SetActive(true);
    m_pBlack->KangheShow();
  }
  ShowObject(m_pPausePlayButton[0], true);
  ShowObject(m_pPausePlayButton[1], false);
}

void GameManager::Start() {
  world().time().targetFrameRate = 60;
  eng::Screen::SetResolution(1280, 720, true);
  eng::TimeScale& ts = eng::TimeScale::Of(world());
  ts.Release(eng::TimeScale::kEffect);
  ts.Release(eng::TimeScale::kPause);
  if (core::AdManager* ad = core::AdManager::SafeInstance()) ad->ShowBanner(false);
}

void GameManager::Update() {
  if (!m_bGoGoCheckFlag) return;
  m_fGoTime -= world().time().deltaTime;
  if (m_fGoTime <= 0) {
    ShowObject(m_pGogo, false);
    m_bGoGoCheckFlag = false;
  }
}

void GameManager::ShowGameUI() { ShowObject(m_pGameUI, true); }

void GameManager::InitArcadeStart() {
  ShowGameUI();
  StartRoutine(ArcadeStartRoutine());
}

void GameManager::InitSurvivalStart() {
  ShowGameUI();
  StartRoutine(SurvivalWaveRoutine());
}

bool GameManager::IsBlackIdle() const { return !m_pBlack || m_pBlack->m_iFlag == FadeScript::kIdle; }

void GameManager::InitBlackShow() {
  if (m_pBlack) {
    m_pBlack->gameObject()->SetActive(true);
    m_pBlack->InitShow();
  }
  m_bPlayGame = false;
  if (PlayManager* pm = PlayManager::Instance()) pm->InitStand();
}

void GameManager::InitBlackHide() { StartRoutine(FadeInRoutine()); }

void GameManager::InitGo(bool show) {
  ShowObject(m_pGogo, show);
  if (show) {
    m_fGoTime = kGoSeconds;
    m_bGoGoCheckFlag = false;
  }
}

bool GameManager::IsGo() const {
  if (m_fGoTime > 0) return false;
  return m_pGogo && m_pGogo->activeSelf();
}

void GameManager::SetHP(int /*playerType*/, float hp) {
  if (m_pHPBar) m_pHPBar->SetFillAmount(hp / PlayManager::FullHP());
}

bool GameManager::IsPaused() const { return m_pPausePlayButton[1] && m_pPausePlayButton[1]->activeSelf(); }

void GameManager::ButtonA(bool down) {
  if (IsPaused()) return;
  if (core::Global* g = core::Global::Instance()) g->m_bButtonA = down;
}
void GameManager::ButtonADown() { ButtonA(true); }
void GameManager::ButtonAUp() { ButtonA(false); }
void GameManager::ButtonB(bool down) {
  if (IsPaused()) return;
  if (core::Global* g = core::Global::Instance()) g->m_bButtonB = down;
}
void GameManager::ButtonSkill(bool down) {
  if (IsPaused()) return;
  if (core::Global* g = core::Global::Instance()) g->m_bButtonSkill = down;
}

void GameManager::ButtonS(int kind) {
  struct SkillButton {
    int level, ani, attack;
  };
  static constexpr SkillButton kButtons[] = {{2, core::Global::_ANI_SKILL1, core::Global::_ATTACK_SKILL1_1},
                                             {5, core::Global::_ANI_SKILL2, core::Global::_ATTACK_SKILL2_1},
                                             {8, core::Global::_ANI_SKILL3, core::Global::_ATTACK_SKILL3_1}};
  if (IsPaused() || kind < 0 || kind > 2) return;
  PlayManager* pm = PlayManager::Instance();
  core::Global* g = core::Global::Instance();
  User* u = pm ? pm->m_sMyUser.get() : nullptr;
  if (!u || !g) return;
  const int m = u->m_iMove;
  const bool free = m == 0 || m == 1 || m == 2 || (m >= 10 && m <= 15) || m == 25;
  if (!free) return;
  const float cost = User::SkillCost();
  const SkillButton& b = kButtons[kind];
  if (pm->GetSpecialKi() < cost || g->GetLevel() < b.level) return;
  if (kind == 0 && pm->IsJang(u->m_iUserIndex)) return;
  pm->AddSpecialKi(-cost);
  u->m_iAniNumber = b.ani;
  u->SetAttack(b.attack);
}

void GameManager::OnClickPauseButton() {
  ShowObject(m_pPausePlayButton[0], false);
  ShowObject(m_pPausePlayButton[1], true);
  eng::TimeScale::Of(world()).Request(eng::TimeScale::kPause, 0);
}

void GameManager::OnClickPlayButton() {
  ShowObject(m_pPausePlayButton[0], true);
  ShowObject(m_pPausePlayButton[1], false);
  // Only the pause's own request goes: a running slow motion keeps its pace.
  eng::TimeScale::Of(world()).Release(eng::TimeScale::kPause);
}

void GameManager::RequestAdContinue() {
  // The fight decides whether a continue may be had; the reward goes back to it.
  if (PlayManager* pm = PlayManager::Instance()) pm->WatchContinueAd();
}

eng::Routine GameManager::StartBehindBlack() {
  m_bPlayGame = false;
  if (m_pSkillBarFlash) m_pSkillBarFlash->gameObject()->SetActive(false);
  if (m_pBlack) {
    m_pBlack->gameObject()->SetActive(true);
    m_pBlack->KangheShow();
  }
  if (PlayManager* pm = PlayManager::Instance()) pm->ShowPlayerHP();
  co_await eng::WaitSeconds(kStartBlackSeconds);
  if (m_pBlack) m_pBlack->InitHide();
  co_await eng::NextFrame();
}

eng::Routine GameManager::WaitBlackIdleThenPlay() {
  while (!IsBlackIdle()) co_await eng::NextFrame();
  if (m_pBlack) m_pBlack->gameObject()->SetActive(false);
  m_bPlayGame = true;
}

eng::Routine GameManager::ArcadeStartRoutine() {
  co_await StartBehindBlack();
  co_await WaitBlackIdleThenPlay();
}

eng::Routine GameManager::FadeInRoutine() {
  if (m_pBlack) m_pBlack->InitHide();
  co_await WaitBlackIdleThenPlay();
}

eng::Routine GameManager::SurvivalWaveRoutine() {
  co_await StartBehindBlack();
  co_await WaitBlackIdleThenPlay();
  // The waves themselves come with the enemies.
  m_iWaveLeft = 5;
  m_fWaveDelay = 3;
  m_iWaveKinds = 1;
  m_iWaveHP = 10;
  m_iWave = 1;
}

}  // namespace fight
