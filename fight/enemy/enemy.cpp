/*
 * Prepares pooled enemies from a table of kinds, brings waiting ones into the fight and draws them
 * each fixed step. Init clears the last life's state, applies the kind's row, loads its resources
 * and decides whether the enemy starts visible. One that starts hidden passes from ProcWaiting
 * through StartAppear to ProcFade, which activates it and raises its alpha. FixedUpdate takes the
 * position from the game object, lets StepEnemy act on it and draws last, so the picture shows the
 * state that step left behind.
 */
#include "fight/enemy/enemy.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/game_main.h"
#include "core/global.h"
#include "core/sound_manager.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/world.h"
#include "fight/play/play_manager.h"
#include "fight/pool/p_manager.h"
#include "fight/pool/shadow.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"

namespace fight {

using core::Global;

namespace {

// Set-up band: a table slot outside it still stands on the band's inner edge.
constexpr float kInitBandNear = -138;
constexpr float kInitBandFar = -69;
// Alpha added per fading step, so a full fade takes about 20 steps.
constexpr float kFadeStep = 0.05f;
constexpr float kBlinkPhase = 0.05f;
constexpr int kWakeDistance = 189;
constexpr int kAppearDistance = 49;
constexpr int kPassedBy = 250;
// A body that has drawn no picture yet (art missing) still has this height, so it can be hit.
constexpr int kFallbackBodyHeight = 70;

// One kind's set-up values. A style of -1 leaves the matching range as the row gives it, and a
// zero in range2 to range4 means that field is not written.
struct KindRow {
  const char* path;
  const char* atlas;
  int power;
  int moveClass;
  int style1, style2;
  int range1, range2, range3, range4;
  // Waits: a positive value is multiplied by the difficulty, a negative one is a plain -value.
  int wait1, wait2, wait3, wait4;
  bool guard, dodge, boss;
  const char* deathCry;  // null: the one drawn at random
};

constexpr int P = -30;  // a plain 30, not scaled
// Indexed directly by kind, so the order of the rows must match the _ENEMY_ and _BOSS_ constants.
constexpr std::array<KindRow, Enemy::kKindCount> kKinds{{
    {"Enemy/0/enemy0", "Enemies/enemy0", 3, 0, 0, -1, 80, 0, 0, 0, P, P, P, P, false, false, false, nullptr},
    {"Enemy/1/enemy1", "Enemies/enemy1", 10, 0, 0, 0, 80, 80, 0, 0, P, P, P, P, true, false, false, nullptr},
    {"Enemy/2/enemy2", "Enemies/enemy2", 3, 0, 0, 1, 80, 130, 0, 0, P, P, P, P, false, false, false, nullptr},
    {"Enemy/3/enemy3", "Enemies/enemy3", 3, 0, 0, 2, 80, 170, 0, 0, P, P, P, P, false, false, false, nullptr},
    {"Enemy/4/enemy4", "Enemies/enemy4", 5, 0, -1, -1, 61, 190, 0, 0, 20, 60, P, P, false, false, false, nullptr},
    {"Enemy/5/enemy5", "Enemies/enemy5", 5, 0, -1, -1, 61, 100, 200, 310, 20, 40, 50, 30, false, false, false,
     nullptr},
    {"Enemy/6/enemy6", "Enemies/enemy6", 2, 1, 0, -1, 80, 0, 0, 0, P, P, P, P, false, false, false, nullptr},
    {"Enemy/7/enemy7", "Enemies/enemy7", 10, 0, -1, -1, 61, 100, 190, 71, 30, 40, 50, 20, false, false, false,
     nullptr},
    {"Enemy/8/enemy8", "Enemies/enemy8", 7, 0, 0, 3, 80, 220, 0, 0, P, P, P, P, false, true, false, "womanak"},
    {"Enemy/boss1/boss1", "Enemies/boss1", 10, 0, -1, -1, 61, 100, 0, 0, 30, 40, P, P, false, false, true, "u_ak"},
    {"Enemy/boss2/boss2", "Enemies/boss2", 2, 0, -1, -1, 150, 250, 0, 0, 20, 30, P, P, false, false, true, "u_ak"},
    {"Enemy/boss3/boss3", "Enemies/boss3", 12, 2, -1, -1, 80, 350, 0, 0, 5, 5, P, P, false, false, true, "u_ak"},
    {"Enemy/boss4/boss4", "Enemies/boss4", 15, 2, -1, -1, 80, 110, 350, 0, 5, 6, 125, P, false, false, true,
     "u_ak"},
    {"Enemy/boss5/boss5", "Enemies/boss5", 20, 0, -1, -1, 80, 150, 120, 150, 15, 26, 20, 35, false, false, true,
     nullptr},
}};

constexpr std::array<const char*, 4> kDeathCries{"u_ak", "u_ak2", "u_ak3", "u_ak4"};

// At difficulty 3 a table value of 20 becomes 60, while P gives 30 at every difficulty.
int ScaledWait(int w, int d) { return w < 0 ? -w : w * d; }

bool KindInRange(int kind) { return kind >= 0 && kind < Enemy::kKindCount; }

// Falls back to searching the current world when no stage is registered; callers must still expect
// null.
BackGround* Stage() {
  if (BackGround* bg = eng::Registered<BackGround>()) return bg;
  eng::World* w = eng::World::Current();
  return w ? w->FindScript<BackGround>() : nullptr;
}

bool ShownAtSetUp(int wait) { return wait == 0 || wait == 4 || wait == 5 || wait == 40 || wait == 41; }
bool AppearsLater(int wait) { return wait == 1 || wait == 2 || wait == 3 || (wait >= 11 && wait <= 30); }
// Wait type 0 is absent on purpose of the test: such an enemy is visible from the start but keeps
// the move state it was given.
bool JoinsAtOnce(int wait) { return wait == 4 || wait == 5 || wait == 40 || wait == 41; }

}  // namespace

// ---------------------------------------------------------------- kinds

std::string Enemy::AniPath(int kind) { return KindInRange(kind) ? kKinds[static_cast<size_t>(kind)].path : ""; }

std::string Enemy::AtlasName(int kind) { return KindInRange(kind) ? kKinds[static_cast<size_t>(kind)].atlas : ""; }

std::string Enemy::PoolName(int kind) { return "Enemy" + std::to_string(kind); }

int Enemy::Difficulty() { return core::GameMain::DifficultFactor(); }

User* Enemy::Player() {
  PlayManager* pm = PlayManager::Instance();
  return pm ? pm->m_sMyUser.get() : nullptr;
}

// ---------------------------------------------------------------- set-up

void Enemy::Awake() {
  if (!m_pSpr) m_pSpr = gameObject()->GetScriptInChildren<UserAni>(true);
}

// Defaults come first because the table and the styles overwrite only some of them. The last
// parameter is ignored; a known kind takes its attack power from its row.
bool Enemy::Init(int index, int x, int y, int kind, int hp, int move, int wait, int facing, int /*power*/) {
  // 1. Defaults.
  m_iAttackWaitMax = m_iAttackWaitMax2 = m_iAttackWaitMax3 = m_iAttackWaitMax4 = 30;
  m_iAttackStyle = m_iAttackStyle2 = -1;
  m_iAttackRange = 80;
  m_iAttackRange2 = 0;
  m_iHitCount = 4;
  m_iMoveClass = -1;
  m_bAlphaFlag = m_bEnemyDefenseFlag = m_bEnemyPihagiFlag = m_bBoss = false;
  m_fSpeed = m_fAlpha = m_fAlphaDelay = m_fLunge = m_fLungeDecay = 0;
  // A pooled enemy comes back as a fresh one: nothing of its last life (a pending dodge, a
  // raised guard, a hit-stop, ripe attack counters, a bomb delay) carries over.
  m_bPihagiFlag = m_bShieldFlag = false;
  m_bHitStop = false;
  m_fHitStop = 0;
  m_bPattern = m_bAttack = m_bJump = false;
  m_iPattern = m_iPatternCount = m_iPatternDelay = 0;
  m_iAttackWait = m_iAttackWait2 = m_iAttackWait3 = m_iAttackWait4 = 0;
  m_fThrowDelay = 0;
  m_bFaceUpdate = false;
  m_bDamageFlag = true;
  m_bFlash = false;
  m_fFlashDelay = m_fAppearTime = m_fJumpSpeed = m_fActionTime = 0;
  m_vLeapTarget = {};

  // 2. Identity and place.
  m_iIndex = index;
  m_iType = kind;
  m_iHP = hp;
  m_iDir = facing;
  m_iX = static_cast<float>(x);
  // A y of 0 becomes -69 and one of -200 becomes -138. m_iBADAKY starts at the same value and
  // replaces y for draw order and shadow while m_bJump is set.
  m_iY = m_iBADAKY = std::clamp(static_cast<float>(y), kInitBandNear, kInitBandFar);
  m_iMove = move;
  m_iWaitType = wait;
  m_cLife = 1;
  m_iBlinkCount = 0;

  // 3. A death cry at random; the kind table may replace it.
  m_szDeathSound = kDeathCries[static_cast<size_t>(Global::random(4))];

  // 4.-6. Difficulty, kind table, styles.
  const int d = Difficulty();
  std::string path;
  if (KindInRange(kind)) {
    const KindRow& k = kKinds[static_cast<size_t>(kind)];
    path = k.path;
    m_iAttackPower = k.power;
    m_iMoveClass = k.moveClass;
    m_iAttackStyle = k.style1;
    m_iAttackStyle2 = k.style2;
    m_iAttackRange = k.range1;
    if (k.range2) m_iAttackRange2 = k.range2;
    if (k.range3) m_iAttackRange3 = k.range3;
    if (k.range4) m_iAttackRange4 = k.range4;
    m_iAttackWaitMax = ScaledWait(k.wait1, d);
    m_iAttackWaitMax2 = ScaledWait(k.wait2, d);
    m_iAttackWaitMax3 = ScaledWait(k.wait3, d);
    m_iAttackWaitMax4 = ScaledWait(k.wait4, d);
    m_bEnemyDefenseFlag = k.guard;
    m_bEnemyPihagiFlag = k.dodge;
    m_bBoss = k.boss;
    if (k.deathCry) m_szDeathSound = k.deathCry;
  } else {
    m_iAttackPower = 10;
  }
  // Styles are applied after the row, so they win over its ranges: kind 2 has a second style of 1
  // and gets range 130 with lunge speed 5.
  if (m_iAttackStyle == 0) m_iAttackRange = 80;
  switch (m_iAttackStyle2) {
    case 0: m_iAttackRange2 = 80; break;
    case 1: m_iAttackRange2 = 130; m_fLungeSpeed2 = 5; break;
    case 2: m_iAttackRange2 = 170; m_fLungeSpeed2 = 4; break;
    case 3: m_iAttackRange2 = 220; m_fLungeSpeed2 = 2; break;
    default: break;
  }

  // 7. HP by difficulty; an enemy always has at least 1 HP, or it would die unhit.
  m_iHP = m_iHPMAX = std::max(1, hp / d);

  // 8. Resources. An enemy without them has no body and no blows: refuse it.
  const bool aniOk = !path.empty() && m_pAni->Load(path, "ani_");
  // The hit boxes are tried even if the animation failed. An empty path, from a kind outside the
  // table, fails both without a load.
  const bool colOk = !path.empty() && m_pCol->Load(path + "_col");
  if (!aniOk || !colOk) {
    // When both are absent, the message names only the animation.
    eng::LogError("Enemy: kind " + std::to_string(kind) + " has no " + (aniOk ? "hit boxes" : "animation") +
                  (path.empty() ? "" : " at '" + path + "'") + "; it is not set up");
    m_cLife = 0;
    return false;
  }

  // 9.-10. Shown or hidden; joining at once.
  if (UserAni* spr = m_pSpr.get()) spr->SetColor(1, 1, 1, ShownAtSetUp(wait) ? 1.0f : 0.0f);
  // An enemy that starts hidden gets its shadow later, when its fade completes.
  if (ShownAtSetUp(wait)) InitShadow();
  // A boss kind placed with wait type 4, for example, loses its boss flag here and therefore does
  // not arm the reinforcements further down.
  if (JoinsAtOnce(wait)) {
    m_bBoss = false;
    m_iMove = 1;
    m_iWaitType = 0;
  }
  // A slot that is to appear later but is marked active would fight unseen and unhurt for
  // ever, and the stage could never end: it waits for its appearance instead.
  if (AppearsLater(wait)) m_iMove = 0;

  // 11. A real boss arms the stage's reinforcements.
  if (kind >= _BOSS_01 && kind <= _BOSS_05 && m_bBoss)
    if (BackGround* bg = Stage()) bg->m_iBossHPFlag = 2;

  // 12.
  ResetStand();
  SetAction(_ACTION_STAND);
  return true;
}

// ---------------------------------------------------------------- shadow, pool, placement

void Enemy::InitShadow() {
  if (m_pShadow) return;  // one shadow per enemy, whatever calls this twice
  PManager* pm = PManager::Instance();
  m_pShadow = pm ? pm->SpawnEnemyShadow(PManager::kPoolEnemyShadow, 0, 0, -1) : nullptr;
}

// Clearing the handle matters as well as returning the shadow, since InitShadow spawns nothing
// while the handle is still set.
void Enemy::RemoveShadow() {
  if (Shadow* s = m_pShadow.get()) s->Return();
  m_pShadow.reset();
}

void Enemy::Return() { PManager::ReturnToPool(this); }

eng::Vec3 Enemy::Placement() const { return gameObject()->localPosition; }

void Enemy::SetPlacement(const eng::Vec3& p) { gameObject()->localPosition = p; }

void Enemy::SetPosX(float x) { gameObject()->localPosition.x = x; }

void Enemy::SetPosY(float y) { gameObject()->localPosition.y = y; }

// Changes only the sprite's draw order, not the object's z; the fraction is dropped, so 75.6 sorts
// as 75.
void Enemy::SetPosZ(float z) {
  if (UserAni* view = m_pSpr.get())
    if (eng::SpriteRenderer* spr = view->m_pSpr.get()) spr->sortingOrder = static_cast<int>(z);
}

int Enemy::Width() const {
  const UserAni* view = m_pSpr.get();
  return view ? view->GetWidth() : 10;
}

// The fallback covers both an enemy without a view and a view whose height is still 0.
int Enemy::BodyHeight() const {
  const UserAni* view = m_pSpr.get();
  const int h = view ? view->GetHeight() : 0;
  return h > 0 ? h : kFallbackBodyHeight;
}

// Without a stage the enemy's own x is returned, which makes its distance from the camera zero.
float Enemy::CameraX() const {
  BackGround* bg = Stage();
  return bg ? bg->GetCameraX() : m_iX;
}

void Enemy::PlaySound(const std::string& key) const {
  if (core::SoundManager* s = core::SoundManager::Instance()) s->PlaySound(key);
}

// ---------------------------------------------------------------- appearing

void Enemy::StartAppear() {
  // Wait type 3 matches none of the branches below: it keeps its current action and the delay of 0
  // that Init left, so it fades in at once.
  m_bAlphaFlag = true;
  const int w = m_iWaitType;
  if (w == 1) {
    m_fAlphaDelay = 0;
    SetAction(_ACTION_UP_TO_DN);
  } else if (w == 2) {
    m_fAlphaDelay = 0;
    SetAction(_ACTION_DN_TO_UP);
  } else if (w >= 11 && w <= 20) {
    // The type carries the delay in seconds: 15 waits 5 seconds before the fade begins.
    m_fAlphaDelay = static_cast<float>(w - 10);
    SetAction(_ACTION_UP_TO_DN);
  } else if (w >= 21 && w <= 30) {
    m_fAlphaDelay = static_cast<float>(w - 10);
    SetAction(_ACTION_DN_TO_UP);
  }
}

// Runs the delay down first, then adds one alpha step per call. The enemy becomes active with the
// first of those steps, while it is still almost transparent.
void Enemy::ProcFade() {
  if (m_fAlphaDelay <= 0) {
    m_iMove = 1;
    m_fAlpha += kFadeStep;
    // The shadow is created only at full alpha, so a half-faded enemy casts none.
    if (m_fAlpha >= 1) {
      m_iWaitType = 0;
      m_fAlpha = 1;
      m_bAlphaFlag = false;
      InitShadow();
    }
    if (UserAni* spr = m_pSpr.get()) spr->SetColor(1, 1, 1, m_fAlpha);
  } else {
    m_fAlphaDelay -= world().time().deltaTime;
  }
}

// Tells whether the enemy is active. An enemy that has just begun to appear still answers false,
// because ProcFade is what sets m_iMove.
bool Enemy::ProcWaiting() {
  const int w = m_iWaitType;
  const int dist = m_iDistance;
  if ((w == 0 || w == 4 || w == 5) && dist <= kWakeDistance) {
    m_iMove = 1;
    m_iWaitType = 0;
  } else if ((w == 1 || w == 2 || (w >= 11 && w <= 30)) && dist <= kAppearDistance) {
    StartAppear();
    // Must follow StartAppear, which picks its action and delay from the old wait type. No branch
    // here matches 100, so the appearance cannot start a second time.
    m_iWaitType = 100;
  } else if (w == 3) {
    User* p = Player();
    // An enemy at x 1000 appears once the fighter is beyond 1250, having passed it by.
    if (p && m_iX + kPassedBy < p->m_fPX) {
      StartAppear();
      m_iWaitType = 100;
    }
  }
  return m_iMove != 0;
}

// ---------------------------------------------------------------- the drawing step

void Enemy::ProcBlink() {
  if (m_cLife != 5 && m_cLife != 2) return;
  // Real time: the blink keeps its pace through slow motion.
  const eng::Time& t = world().time();
  // At half speed a fixed step of 0.02 s lasts 0.04 s of real time, so 0.04 is subtracted. A time
  // scale of 0 uses the plain step to avoid dividing by zero.
  m_fFlashDelay -= t.timeScale > 0 ? t.fixedDeltaTime / t.timeScale : t.fixedDeltaTime;
  if (m_fFlashDelay <= 0) {
    m_fFlashDelay = kBlinkPhase;
    m_bFlash = !m_bFlash;
  }
  // This full alpha remains if StepEnemy leaves the blinking state during the same step; otherwise
  // FixedUpdate replaces it with the current flash phase.
  if (UserAni* spr = m_pSpr.get()) spr->SetColor(1, 1, 1, 1);
}

void Enemy::FixedUpdate() {
  ProcBlink();
  const eng::Vec3 p = Placement();
  // The object's position is the source here, so anything that moved the object since the last
  // step is picked up before StepEnemy runs.
  m_iX = p.x;
  m_iY = p.y;
  // During a jump the ground line decides the draw order, so rising and falling does not change
  // the enemy's depth among the others.
  SetPosZ(std::fabs(m_bJump ? m_iBADAKY : m_iY));
  if (Shadow* s = m_pShadow.get()) {
    s->m_fPX = m_iX;
    s->m_fBadak = m_bJump ? m_iBADAKY : m_iY;
  }
  StepEnemy();
  UserAni* view = m_pSpr.get();
  if (!view) return;
  view->gameObject()->SetActive(true);
  // Set after StepEnemy so that life states 2 and 5 as they stand now decide the blink,
  // alternating between fully visible and fully transparent.
  if (m_cLife == 5 || m_cLife == 2) view->SetColor(1, 1, 1, m_bFlash ? 1.0f : 0.0f);
  view->DrawUser(*m_pAni, m_iDir);
}

}  // namespace fight
