/*
 * Runs a fight stage from set-up to its end. SetStage dresses a stage row and resets the camera
 * and flags, SpawnStage then fills it, and ProcBackGround drives it each call: follow, find the
 * screen, fire a stop, clamp the camera, test for the end. The steps share the left and right
 * camera limits, the screen number and the one-shot flags, so their order matters. Table rows pass
 * through ReadSlot wherever enemies are spawned. ProcSurvival reuses only the follow and the
 * clamp, within fixed limits.
 */
#include "fight/stage/back_ground.h"

#include <algorithm>
#include <cmath>

#include "core/game_main.h"
#include "core/global.h"
#include "core/scene_names.h"
#include "core/sound_manager.h"
#include "engine/world.h"
#include "core/msg_box.h"
#include "engine/log.h"
#include "fight/enemy/enemy.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/hud/game_manager.h"
#include "fight/object/object_item_manager.h"
#include "fight/play/play_manager.h"
#include "fight/pool/effect_manager.h"
#include "fight/stage/stage_manager.h"
#include "fight/stage/stage_view.h"

namespace fight {

BackGround* BackGround::Instance() {
  eng::World* w = eng::World::Current();
  return w ? w->FindOrCreateInstance<BackGround>("BackGround") : nullptr;
}

// The first runner to wake keeps the registration; a later one leaves it alone.
void BackGround::Awake() {
  if (!world().GetInstance<BackGround>()) world().SetInstance<BackGround>(this);
}

float BackGround::GetCameraX() const { return m_pCamera ? m_pCamera->position().x : 0; }

// A null target is stored too, and both modes then leave the camera where it is. Otherwise this
// object jumps to the target at depth -150 at once, without easing.
void BackGround::InitTarget(eng::GameObject* target) {
  m_pTarget = target;
  if (!target) return;
  const eng::Vec3 t = target->position();
  gameObject()->SetPosition({t.x, t.y, -150});
}

void BackGround::InitArcadeStart() {
  m_bArcade = true;
  m_iStage = 0;
  m_iStageCount = 0;
  m_iSaveStageCount = -1;
  m_bAllClearDone = false;
  if (core::Global* g = core::Global::Instance()) {
    g->LoadStageInfo(kArcadeStageTable);
    g->LoadObjectInfo(kArcadeObjectTable);
  }
  // The tables must be loaded by now: SetStage and SpawnStage both look up their row in them.
  SetStage(0);
  SpawnStage();
}

// Sets fixed limits of 0 to 400 and arms the game over. Clearing m_bArcade is what keeps
// ProcBossHP from reading a stage table here.
void BackGround::InitSurvivalStart() {
  m_bArcade = false;
  m_iBossHPFlag = 0;
  m_bGameOver = true;
  m_fLimitX1 = 0;
  m_fLimitX2 = kSurvivalLimitX2;
  m_fLimitY1 = kLimitY;
  m_fLimitY2 = -kLimitY;
}

// The camera stands at screen middles, so the right limit is one screen less than the stage's
// width: 3 screens give 3 * 400 - 400 = 800, and a single screen gives 0. Needs m_iStageLast to be
// set first.
void BackGround::InitStageCameraLimit() {
  m_fLimitX1 = 0;
  m_fLimitX2 = static_cast<float>(m_iStageLast) * kScreenWidth - kScreenWidth;
  m_fLimitY1 = kLimitY;
  m_fLimitY2 = -kLimitY;
}

void BackGround::InitReset() {
  if (m_pCamera) m_pCamera->localPosition.x = 0;
}

// Leaves the stage dressed but empty; SpawnStage must follow. StageManager has to run before the
// limits are worked out, since it supplies the screen count. Without a row the old count stays and
// every stop flag is zero.
void BackGround::SetStage(int stage) {
  core::Global* g = core::Global::Instance();
  const core::StageInfo* info = g ? g->GetStageInfo(stage) : nullptr;
  if (info && info->m_iStart > 0) {
    if (core::SoundManager* s = core::SoundManager::Instance())
      s->PlayBGM("stage" + std::to_string(info->m_iStart), 1);
    if (StageView* v = StageView::Instance()) v->InitStageView(info->m_iStart);
  }
  // The scenery writes m_iStageLast (unchanged for a stage without a row).
  if (StageManager* sm = StageManager::Instance()) sm->InitStage(stage);
  if (info && m_iStageLast <= 0) {
    eng::LogWarning("BackGround: stage " + std::to_string(stage) + " has " + std::to_string(m_iStageLast) +
                    " screens; played as one");
    m_iStageLast = 1;
  }
  InitReset();
  InitStageCameraLimit();
  if (EnemyManager* em = EnemyManager::Instance()) em->Release();
  if (EffectManager* e = EffectManager::Instance()) e->Release();
  m_iStageStop = info ? info->m_iStageStop : std::array<int, core::MAX_SCREEN>{};
  m_iStage = stage;
  // These two are armed flags: CheckStageEnd and InitGameOver each clear theirs when they fire, so
  // a new stage has to set them again.
  m_bStageClearCheck = true;
  m_bGameOver = true;
  m_bScrollStop = false;
  m_fStopReachX = kNoReach;
  m_iStageCount = 0;
  // Each stage looks at its own first screen afresh, so its first stop always fires.
  m_iSaveStageCount = -1;
}

// Returns a corrected copy and leaves the table row as it was. It measures against m_fLimitX2, so
// the stage's limits must be set before. The checks run in order, because a wait type rewritten by
// one is judged again by the next.
BackGround::Slot BackGround::ReadSlot(const core::StageInfo& info, int k) const {
  const size_t i = static_cast<size_t>(k);
  Slot s{info.m_iEnemyType[i], info.m_iEnemyX[i],    info.m_iEnemyY[i],       info.m_iEnemyHP[i],
         info.m_iEnemyMvType[i], info.m_iEnemyWaitType[i], info.m_iEnemyPower[i]};
  auto note = [&](const std::string& what) {
    eng::LogWarning("BackGround: stage " + std::to_string(info.m_iStage) + " enemy " + std::to_string(k) + ": " +
                    what);
  };
  const bool known = (s.wait >= 0 && s.wait <= 30) || s.wait == 40 || s.wait == 41 || s.wait == 100;
  if (!known) {
    // No enemy ever wakes with such a wait type; it would hold the stage for ever.
    note("wait type " + std::to_string(s.wait) + " never comes out; read as 0");
    s.wait = 0;
  }
  // Done before the hidden test, so that the new wait type 1 also gets its move flag cleared.
  if (s.wait == 100) {
    note("wait type 100 is the fade-in's own; read as 1");
    s.wait = 1;
  }
  const bool hidden = (s.wait >= 1 && s.wait <= 3) || (s.wait >= 11 && s.wait <= 30);
  if (hidden && s.move != 0) {
    // Active while hidden it would never fade in, and could never be hurt.
    note("hidden wait type " + std::to_string(s.wait) + " with move " + std::to_string(s.move) + "; read as move 0");
    s.move = 0;
  }
  if (s.move != 0 && s.move != 1) {
    note("move flag " + std::to_string(s.move) + "; read as 1");
    s.move = 1;
  }
  // With 3 screens the right limit is 800, so the reach runs from -150 to 950. Wait type 3 is then
  // turned into 1 from x 740 on, as 740 + 250 = 990.
  const int reachRight = static_cast<int>(m_fLimitX2) + kReachBeyondLimit;
  const int reachLeft = -kReachBeyondLimit;
  if (s.wait == 3 && s.x + 250 >= reachRight + 40) {
    // It comes out only once the fighter is 250 past it, which the camera limit forbids.
    note("wait type 3 at x " + std::to_string(s.x) + " is never passed; read as wait type 1");
    s.wait = 1;
  }
  // Types 4 and 5 enter at the view's edge and 40 and 41 are shifted when called in, so their
  // table x is not a place to stand and is left unclamped.
  const bool placedNow = !(s.wait == 4 || s.wait == 5 || s.wait == 40 || s.wait == 41);
  if (placedNow && (s.x > reachRight || s.x < reachLeft)) {
    note("x " + std::to_string(s.x) + " is out of the fighter's reach; placed at the edge");
    s.x = std::clamp(s.x, reachLeft, reachRight);
  }
  return s;
}

void BackGround::SpawnSlot(const Slot& s, int x, int wait) {
  if (EnemyManager* em = EnemyManager::Instance()) em->AddEnemy(s.kind, x, s.y, s.hp, s.move, wait, 2, s.power);
}

void BackGround::SpawnStage() {
  // Cleared before enemies are added, so a value set while adding them is kept.
  m_iBossHPFlag = 0;
  if (EnemyManager* em = EnemyManager::Instance()) em->Release();
  if (ObjectItemManager* om = ObjectItemManager::Instance()) om->Release();
  m_iLastStage = 0;
  core::Global* g = core::Global::Instance();
  const core::StageInfo* info = g ? g->GetStageInfo(m_iStage) : nullptr;
  if (info) {
    const int n = std::clamp(info->m_iMaxEnemy, 0, core::MAX_SLOT);
    for (int k = 0; k < n; ++k) {
      const Slot s = ReadSlot(*info, k);
      // Types 4 and 5 are held back for CheckScrollStop, 40 and 41 for ProcBossHP.
      if ((s.wait >= 4 && s.wait <= 10) || s.wait == 40 || s.wait == 41) continue;
      SpawnSlot(s, s.x, s.wait);
    }
    m_iLastStage = info->m_iEnd;
  }
  const core::ObjectInfo* objects = g ? g->GetObjectInfo(m_iStage) : nullptr;
  ObjectItemManager* om = ObjectItemManager::Instance();
  if (objects && om) {
    const int n = std::clamp(objects->m_iMaxObject, 0, core::MAX_SLOT);
    for (int k = 0; k < n; ++k) {
      const size_t i = static_cast<size_t>(k);
      om->AddObject(objects->m_iObjectType[i], objects->m_iObjectX[i], objects->m_iObjectY[i]);
    }
  }
}

void BackGround::InitStage() {
  SetStage(0);
  SpawnStage();
}

// Prepares the next stage while the screen is still black, and lifts the black only once it is
// filled. refill is true after a STAGE CLEAR and false for a plain passage between stages.
void BackGround::InitNextStage(bool refill) {
  if (PlayManager* pm = PlayManager::Instance()) pm->InitArcadeReset(refill);
  SetStage(m_iStage + 1);
  SpawnStage();
  if (GameManager* gm = GameManager::Instance()) gm->InitBlackHide();
  InitStageCameraLimit();
}

void BackGround::AddBg(float dx) {
  if (m_pCamera) m_pCamera->localPosition.x += dx;
}

// Covers a share t of the remaining way: 0.1 s gives 0.5, half of it. The clamp to 1 makes a long
// frame land on the goal instead of shooting past. The depth step pulls z down each call, so z
// settles below the target's: at 60 calls a second t is about 0.083 and the gap about 120.
void BackGround::Follow() {
  eng::GameObject* cam = m_pCamera.get();
  eng::GameObject* target = m_pTarget.get();
  if (!cam || !target) return;
  // Real time, so the view keeps following while the fight is frozen.
  const float t = std::clamp(world().time().unscaledDeltaTime * kFollowRate, 0.0f, 1.0f);
  const eng::Vec3 goal{target->localPosition.x, target->localPosition.y + kCameraRaise, target->localPosition.z};
  eng::Vec3 p = cam->localPosition;
  p.x += (goal.x - p.x) * t;
  p.y += (goal.y - p.y) * t;
  p.z += (goal.z - p.z) * t;
  p.z += kDepthStep;
  cam->localPosition = p;
}

void BackGround::ProcBackGround() {
  core::GameMain* main = core::GameMain::Instance();
  if (!main || main->m_iGameMode != core::GameMain::ARCADE_MODE) return;
  eng::GameObject* cam = m_pCamera.get();
  if (cam && m_pTarget) {
    Follow();
    const float cx = cam->localPosition.x;
    // Rounding changes the screen halfway between two middles: x 200 is still screen 0, 201 is
    // screen 1, and the tie at 600 goes to 2.
    m_iStageCount = static_cast<int>(std::nearbyint(cx / kScreenWidth));  // ties to even
    // Comes before the left limit is raised, so a stop that fires now freezes that limit in this
    // same call.
    CheckScrollStop();
    if (!m_bScrollStop) {
      // The left limit trails the camera by 100 and never moves back, so the player can return
      // only that far. It stops growing at the right limit.
      m_fLimitX1_2 = std::min(cx - kLookBack, m_fLimitX2);
      if (m_fLimitX1_2 > m_fLimitX1) {
        m_fLimitX1 = m_fLimitX1_2;
        if (GameManager* gm = GameManager::Instance()) gm->m_bGoGoCheckFlag = true;
      }
    }
    eng::Vec3 w = cam->position();
    if (w.x < m_fLimitX1) w.x = m_fLimitX1;
    if (m_bScrollStop) {
      // Normally the camera is held 100 past the frozen left limit; a boss on the screen may
      // extend that to its own x.
      const float stopRight = std::max(m_fLimitX1 + kLookBack, m_fStopReachX);
      if (w.x > stopRight) w.x = stopRight;
      EnemyManager* em = EnemyManager::Instance();
      // A true IsEnemy is taken as the enemies being beaten, here and in CheckStageEnd; a scene
      // without a manager never holds the stop.
      if (!em || em->IsEnemy()) {
        if (GameManager* gm = GameManager::Instance()) gm->InitGo(true);
        m_bScrollStop = false;
      }
    } else if (w.x > m_fLimitX2) {
      w.x = m_fLimitX2;
    }
    w.y = std::clamp(w.y, m_fLimitY2, m_fLimitY1);
    cam->SetPosition(w);
    CheckStageEnd();
  }
  ProcBossHP();
}

// Acts only when the screen number changes. The flag is spent on firing, so walking back and
// returning does not fire the same stop twice.
void BackGround::CheckScrollStop() {
  if (m_iStageCount == m_iSaveStageCount) return;
  m_iSaveStageCount = m_iStageCount;
  if (m_iStageCount < 0 || m_iStageCount >= core::MAX_SCREEN) return;
  int& stop = m_iStageStop[static_cast<size_t>(m_iStageCount)];
  if (stop != 1) return;
  stop = 0;
  m_bScrollStop = true;
  m_fStopReachX = BossReach(m_iStageCount);
  core::Global* g = core::Global::Instance();
  const core::StageInfo* info = g ? g->GetStageInfo(m_iStage) : nullptr;
  if (!info) return;
  const int c = static_cast<int>(GetCameraX());  // toward zero
  const int n = std::clamp(info->m_iMaxEnemy, 0, core::MAX_SLOT);
  for (int k = 0; k < n; ++k) {
    const Slot s = ReadSlot(*info, k);
    if (s.wait != 4 && s.wait != 5) continue;
    // The table x only selects the slot. With the camera at 201, slots from -49 to 451 are taken;
    // type 5 then enters at 451 and type 4 at -49.
    if (s.x < c - kStopSpawnReach || s.x > c + kStopSpawnReach) continue;
    SpawnSlot(s, s.wait == 5 ? c + kStopSpawnReach : c - kStopSpawnReach, s.wait);
  }
}

// The first pass on the last screen with the enemies beaten starts the fade and, for end types 1
// and 2, the banner and a 5 s wait. It returns at once so that the idle test is made on a later
// call, after the fade has begun. Later passes wait for both. The wait outlasts the 4.9 s banner.
void BackGround::CheckStageEnd() {
  if (m_iStageCount + 1 < m_iStageLast) return;
  EnemyManager* em = EnemyManager::Instance();
  if (em && !em->IsEnemy()) return;
  GameManager* gm = GameManager::Instance();
  const bool idle = !gm || gm->IsBlackIdle();
  const float dt = world().time().deltaTime;
  if (m_bStageClearCheck) {
    m_bStageClearCheck = false;
    if (gm) gm->InitBlackShow();
    if (m_iLastStage == 2 || m_iLastStage == 1) {
      m_fClearWait = kClearWaitSeconds;
      if (StageView* v = StageView::Instance()) v->InitStageView(m_iLastStage == 2 ? 11 : 10);
    }
    return;
  }
  if (m_iLastStage == 2) {
    m_fClearWait -= dt;
    if (m_fClearWait <= 0 && idle && !m_bAllClearDone) {
      // Once: a scene request every frame would cancel the one before.
      m_bAllClearDone = true;
      AllClear();
    }
  } else if (m_iLastStage == 1) {
    m_fClearWait -= dt;
    if (m_fClearWait <= 0 && idle) InitNextStage(true);
  } else if (idle) {
    InitNextStage(false);
  }
}

// Clearing area 0 raises m_iClearArea only from 0, so a higher value is not lowered, and unlocks
// flag 2 with a message the first time. Any other area goes straight to the title.
void BackGround::AllClear() {
  core::Global* g = core::Global::Instance();
  if (!g) return;
  if (g->m_iSelectArea == 0) {
    if (g->m_iClearArea == 0) {
      g->m_iClearArea = 1;
      g->SaveClearArea();
    }
    if (!g->GetUnlockFlag(2)) {
      g->SetUnlockFlag(2);
      if (core::MsgBox* box = core::MsgBox::Instance())
        box->ShowMsg("HLAVO " + core::Global::GetLocalizedString("UITexts", "charunlock"));
    }
  }
  g->InitNextScene(core::kTitleScene);
}

// Accepts m_cLife 1 only, while BossReach also accepts 5.
bool BackGround::BossFighting() const {
  EnemyManager* em = EnemyManager::Instance();
  if (!em) return false;
  for (const auto& e : em->EnemyList) {
    const Enemy* en = e.get();
    if (en && en->m_bBoss && en->m_cLife == 1 && en->m_iHP > 0) return true;
  }
  return false;
}

// A stop fires as the camera enters its screen, 200 short of the screen's middle, and holds it
// there: a boss standing in the middle of the screen would be fought at the view's edge, half
// out of sight. The stop lets the camera come up to a live boss on its screen (or past it, on
// the last screen) instead; without one the stop holds as before.
float BackGround::BossReach(int screen) const {
  float reach = kNoReach;
  EnemyManager* em = EnemyManager::Instance();
  if (!em) return reach;
  // Screen 1 covers x 200 to 600, so a boss at 450 lets the camera up to 450. On the last screen
  // of a stage limited to 800, a boss at 950 gives 800.
  const float left = static_cast<float>(screen) * kScreenWidth - kScreenWidth / 2;
  const float right = left + kScreenWidth;
  const bool last = screen + 1 >= m_iStageLast;
  for (const auto& e : em->EnemyList) {
    const Enemy* en = e.get();
    if (!en || !en->m_bBoss || (en->m_cLife != 1 && en->m_cLife != 5) || en->m_iHP <= 0) continue;
    const float x = en->gameObject()->position().x;
    if (x < left || (x > right && !last)) continue;
    reach = std::max(reach, std::min(x, m_fLimitX2));
  }
  return reach;
}

// Brings in the slots of one wait type, each 200 left of its table x: 900 becomes 700.
void BackGround::SpawnGroup(int wait) {
  core::Global* g = core::Global::Instance();
  const core::StageInfo* info = g ? g->GetStageInfo(m_iStage) : nullptr;
  if (!info) return;
  const int n = std::clamp(info->m_iMaxEnemy, 0, core::MAX_SLOT);
  for (int k = 0; k < n; ++k) {
    const Slot s = ReadSlot(*info, k);
    if (s.wait == wait) SpawnSlot(s, s.x + kReinforceOffset, wait);
  }
}

// The flag counts down the groups still to come: 2 for both, 1 for the second, 0 for none. If per
// jumps straight to 2 with the flag at 2, the first test spawns type 40 and the second spawns type
// 41 in the same call.
void BackGround::ProcBossHP() {
  // Survival has no table of its own to read reinforcements from.
  core::GameMain* main = core::GameMain::Instance();
  if (!m_bArcade || !main || main->m_iGameMode != core::GameMain::ARCADE_MODE) return;
  if (m_iBossHPFlag == 0) return;
  if (!BossFighting()) {
    // A beaten boss calls no one; the flag waits for the next boss's set-up.
    if (EnemyManager* em = EnemyManager::Instance(); em && em->GetHPBossPer() != 0) m_iBossHPFlag = 0;
    return;
  }
  // The manager cannot be null here, as BossFighting is true only when there is one.
  const int per = EnemyManager::Instance()->GetHPBossPer();
  // A boss that drops past half and a third at once still brings both groups, in order.
  if (m_iBossHPFlag == 2 && per >= 1) {
    m_iBossHPFlag = 1;
    SpawnGroup(40);
  }
  if (m_iBossHPFlag == 1 && per == 2) {
    m_iBossHPFlag = 0;
    SpawnGroup(41);
  }
}

void BackGround::ProcSurvival() {
  eng::GameObject* cam = m_pCamera.get();
  if (!cam || !m_pTarget) return;
  Follow();
  eng::Vec3 w = cam->position();
  w.x = std::clamp(w.x, m_fLimitX1, m_fLimitX2);
  w.y = std::clamp(w.y, m_fLimitY2, m_fLimitY1);
  cam->SetPosition(w);
  ProcBossHP();
}

// Runs once per arming, so repeated calls start a single sequence.
void BackGround::InitGameOver() {
  if (!m_bGameOver) return;
  m_bGameOver = false;
  StartRoutine(GameOverRoutine());
}

// Skips the m_bGameOver test and leaves the flag as it was.
void BackGround::InitKangjeGameOver() { StartRoutine(GameOverRoutine()); }

eng::Routine BackGround::GameOverSequence() { return GameOverRoutine(); }

// The title is requested after 5 s, just after the 4.9 s banner has left.
eng::Routine BackGround::GameOverRoutine() {
  if (StageView* v = StageView::Instance()) v->InitStageView(100);
  co_await eng::WaitSeconds(kGameOverSeconds);
  if (core::Global* g = core::Global::Instance()) g->InitNextScene(core::kTitleScene);
}

}  // namespace fight
