/*
 * Drives a fight's on-screen side: the black overlay at the start, pause, button input, the
 * player's HP bar and, in survival, the enemy waves. Both modes open the same way: a routine holds
 * the overlay up, lets it go, waits until it is idle and then sets m_bPlayGame; survival goes on
 * to run its wave loop. Button presses pass one shared gate, IsInputBlocked, before they reach the
 * flags in core::Global or the player's User. The pause state has no flag of its own; it is read
 * from which of the two pause/play buttons is active.
 */
#include "fight/hud/game_manager.h"

#include <algorithm>
#include <iterator>

#include "core/ad_manager.h"
#include "core/game_main.h"
#include "core/global.h"
#include "engine/input.h"
#include "engine/instance.h"
#include "engine/render/sprite_renderer.h"
#include "engine/screen.h"
#include "engine/time_scale.h"
#include "engine/world.h"
#include "fight/enemy/enemy.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/hud/level_up_process.h"
#include "fight/play/play_manager.h"
#include "fight/stage/stage_manager.h"
#include "fight/stage/stage_view.h"
#include "fight/user/user.h"

namespace fight {

namespace {
// An empty handle is skipped, so a scene may leave out any of these HUD objects.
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
  // This pairing is what IsPaused reads as "not paused", so a fight opens running.
  ShowObject(m_pPausePlayButton[0], true);
  ShowObject(m_pPausePlayButton[1], false);
}

void GameManager::OnDestroy() {
  // Only the registered instance clears the slot; destroying another copy leaves the live one
  // reachable through Instance().
  if (world().GetInstance<GameManager>() == this) world().SetInstance<GameManager>(nullptr);
}

void GameManager::Start() {
  world().time().targetFrameRate = 60;
  eng::Screen::SetResolution(1280, 720, true);
  eng::TimeScale& ts = eng::TimeScale::Of(world());
  // Drops any slow motion or pause still requested when the fight opens, so neither carries over
  // into it.
  ts.Release(eng::TimeScale::kEffect);
  ts.Release(eng::TimeScale::kPause);
  if (core::AdManager* ad = core::AdManager::SafeInstance()) ad->ShowBanner(false);
}

void GameManager::Update() {
  // Runs ahead of the early return below, so the shortcuts work whether or not the go sign is
  // being timed.
  ProcShortcutKeys();
  if (!m_bGoGoCheckFlag) return;
  m_fGoTime -= world().time().deltaTime;
  if (m_fGoTime <= 0) {
    ShowObject(m_pGogo, false);
    m_bGoGoCheckFlag = false;
  }
}

void GameManager::ProcShortcutKeys() {
  // The desktop's keys and the pad's buttons for the on-screen pause and skill buttons, once
  // the mode has started.
  if (!m_pGameUI || !m_pGameUI->activeSelf()) return;
  const eng::Input& in = world().input();
  struct Shortcut {
    eng::KeyCode key, pad;
  };
  static constexpr Shortcut kPause{eng::KeyCode::P, eng::pad::kStart};
  static constexpr Shortcut kSkills[] = {{eng::KeyCode::Alpha1, eng::pad::kLeftShoulder},
                                         {eng::KeyCode::Alpha2, eng::pad::kRightShoulder},
                                         {eng::KeyCode::Alpha3, eng::pad::kRightTrigger}};
  auto pressed = [&in](const Shortcut& s) { return in.GetKeyDown(s.key) || in.GetKeyDown(s.pad); };
  // Start is also a level-up popup's OK, as Return is; that press leaves the pause alone.
  LevelUpProcess* lv = LevelUpProcess::Instance();
  // The popup test comes first and the pause sits in its else branch, so one press of Start can't
  // both confirm the popup and toggle the pause. The P key is not caught here and still toggles
  // the pause with a popup open.
  if (lv && lv->IsPopupOpen() && in.GetKeyDown(kPause.pad)) {
    lv->OnClickOk();
  } else if (pressed(kPause)) {
    if (IsPaused())
      OnClickPlayButton();
    else
      OnClickPauseButton();
  }
  for (int k = 0; k < 3; ++k)
    if (pressed(kSkills[k])) ButtonS(k);
}

void GameManager::ShowGameUI() { ShowObject(m_pGameUI, true); }

void GameManager::InitArcadeStart() {
  ShowGameUI();
  StartRoutine(ArcadeStartRoutine());
}

void GameManager::InitSurvivalStart() {
  ShowGameUI();
  DressSurvivalScenery();
  StartRoutine(SurvivalWaveRoutine());
}

// A scene without an overlay counts as idle; otherwise WaitBlackIdleThenPlay would wait forever.
bool GameManager::IsBlackIdle() const { return !m_pBlack || m_pBlack->m_iFlag == FadeScript::kIdle; }

void GameManager::InitBlackShow() {
  if (m_pBlack) {
    m_pBlack->gameObject()->SetActive(true);
    m_pBlack->InitShow();
  }
  // Play stays off until InitBlackHide's routine has seen the overlay go idle and sets this again.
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
  // The bar takes a share of full health: at half of FullHP() the fill is 0.5. The player type is
  // ignored, as there is one bar.
  if (m_pHPBar) m_pHPBar->SetFillAmount(hp / PlayManager::FullHP());
}

bool GameManager::IsPaused() const { return m_pPausePlayButton[1] && m_pPausePlayButton[1]->activeSelf(); }

bool GameManager::IsInputBlocked() const {
  if (IsPaused()) return true;
  const LevelUpProcess* lv = LevelUpProcess::Instance();
  return lv && lv->IsPopupOpen();
}

void GameManager::ButtonA(bool down) {
  if (IsInputBlocked()) return;
  if (core::Global* g = core::Global::Instance()) g->m_bButtonA = down;
}
void GameManager::ButtonADown() { ButtonA(true); }
void GameManager::ButtonAUp() { ButtonA(false); }
void GameManager::ButtonB(bool down) {
  if (IsInputBlocked()) return;
  if (core::Global* g = core::Global::Instance()) g->m_bButtonB = down;
}
void GameManager::ButtonSkill(bool down) {
  if (IsInputBlocked()) return;
  if (core::Global* g = core::Global::Instance()) g->m_bButtonSkill = down;
}

// Starts skill 0, 1 or 2 for the player, or does nothing if any condition fails. All refusals come
// before the energy is taken, so a refused press costs nothing. With enough energy, kind 1 needs
// level 5: at level 4 it is refused, at 5 it goes through.
void GameManager::ButtonS(int kind) {
  struct SkillButton {
    int level, ani, attack;
  };
  static constexpr SkillButton kButtons[] = {{2, core::Global::_ANI_SKILL1, core::Global::_ATTACK_SKILL1_1},
                                             {5, core::Global::_ANI_SKILL2, core::Global::_ATTACK_SKILL2_1},
                                             {8, core::Global::_ANI_SKILL3, core::Global::_ATTACK_SKILL3_1}};
  if (IsInputBlocked() || kind < 0 || kind > 2) return;
  PlayManager* pm = PlayManager::Instance();
  core::Global* g = core::Global::Instance();
  User* u = pm ? pm->m_sMyUser.get() : nullptr;
  if (!u || !g) return;
  const int m = u->m_iMove;
  // A skill may only start from these moves; in any other the press is dropped, not queued.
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
  // A button held when the pause came would stay held: its release is ignored while paused.
  if (core::Global* g = core::Global::Instance()) g->m_bButtonA = g->m_bButtonB = g->m_bButtonSkill = false;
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

// Polls once a frame. The overlay object is switched off before play is allowed, and m_bPlayGame
// turns true here and nowhere else in this class's routines.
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

void GameManager::DressSurvivalScenery() {
  // Survival has no stage table: it always fights on the rooftop, the screens its camera sees.
  static constexpr const char* kFar = "far_rooftop";
  static constexpr const char* kPieces[] = {"rooftop_0", "rooftop_1", "rooftop_2"};
  StageManager* sm = StageManager::Instance();
  if (!sm) return;
  for (const auto& far : sm->m_pBackBg)
    if (eng::SpriteRenderer* r = far.get()) {
      r->SetSprite(sm->m_pBackBgAtlas, kFar);
      r->gameObject()->SetActive(true);
    }
  // Stops at the shorter of the two lists, so a scene with fewer background slots gets only the
  // first pieces, and an empty slot is passed over.
  for (size_t i = 0; i < std::size(kPieces) && i < sm->m_pBg.size(); ++i)
    if (eng::SpriteRenderer* r = sm->m_pBg[i].get()) {
      r->SetSprite(StageManager::kSceneryAtlas, kPieces[i]);
      r->gameObject()->SetActive(true);
    }
}

// Waves count from 1, and lower numbers are treated as 1. Variety and health grow with the number
// until their caps: wave 2 draws from at most two kinds and has twice kWaveHPStep health, unless
// kWaveHPMax is lower.
GameManager::Wave GameManager::WaveOf(int n) {
  n = std::max(n, 1);
  const int kinds = std::min({n, kSurvivalKinds, Enemy::kKindCount});
  return {kWaveSize, kinds, std::min(kWaveHPStep * n, kWaveHPMax)};
}

void GameManager::StartWave(int n) {
  const Wave w = WaveOf(n);
  m_iWave = std::max(n, 1);
  // Adds to what is still to come instead of replacing it, so the caller must zero the count for a
  // fresh start, as SurvivalWaveRoutine does.
  m_iWaveLeft += w.count;
  m_fWaveDelay = kWaveSpawnSeconds;
  m_iWaveKinds = w.kinds;
  m_iWaveHP = w.hp;
  if (StageView* v = StageView::Instance()) v->InitWave(m_iWave);
}

GameManager::Spawn GameManager::NextSpawn() const {
  // Clamped again here: the fields are open to the scene and to tests.
  const int kinds = std::clamp(m_iWaveKinds, 1, std::min(kSurvivalKinds, Enemy::kKindCount));
  // Keeps the kind a valid index whatever the draw: with three kinds it is 0 to 2.
  const int kind = std::clamp(core::Global::random(kinds), 0, kinds - 1);
  const PlayManager* pm = PlayManager::Instance();
  const User* u = pm ? pm->m_sMyUser.get() : nullptr;
  // The entry side depends on where the player stands; with no player, or exactly at kWaveSideX,
  // it is kWaveNearX.
  const int x = u && u->m_fPX > kWaveSideX ? kWaveFarX : kWaveNearX;
  // Spreads the entries in depth: a draw of 30 gives y = -110.
  const int y = -80 - core::Global::random(70);
  return {kind, x, y, m_iWaveHP};
}

// Sends in one enemy each time the delay runs out, and only looks for the wave's end once none are
// left to send. An empty field between two spawns therefore doesn't start the next wave early.
void GameManager::ProcSurvivalWave(float dt) {
  EnemyManager* em = EnemyManager::Instance();
  if (m_iWaveLeft >= 1) {
    m_fWaveDelay -= dt;
    if (m_fWaveDelay > 0) return;
    --m_iWaveLeft;
    // The delay restarts in full, without carrying over the overshoot, so one long frame never
    // releases two enemies.
    m_fWaveDelay = kWaveSpawnSeconds;
    const Spawn sp = NextSpawn();
    if (em) em->AddEnemy(sp.kind, sp.x, sp.y, sp.hp, 1, 0, 2, -1);
    return;
  }
  if (em && em->GetEnemyCount() == 0) StartWave(m_iWave + 1);
}

eng::Routine GameManager::SurvivalWaveRoutine() {
  co_await StartBehindBlack();
  co_await WaitBlackIdleThenPlay();
  if (EnemyManager* em = EnemyManager::Instance()) em->Release();
  // Must come before StartWave, which adds to this count.
  m_iWaveLeft = 0;
  StartWave(1);
  for (;;) {
    co_await eng::NextFrame();
    ProcSurvivalWave(world().time().deltaTime);
  }
}

}  // namespace fight
