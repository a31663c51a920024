/*
 * Runs one playable fighter on the fixed step: placement, movement, the attack button, attacks and
 * reactions to blows. FixedUpdate samples the position into m_fPX and m_fPY, clamps and draws the
 * fighter, then ProcMove acts on m_iMove and hands attacks to ProcAttack and reactions to
 * ProcDamage. m_iAniNumber names the sequence those steps play and the one CheckEnemy looks up for
 * its hit box, so callers set it before SetAttack. In the air y mixes height with depth, so
 * m_iBADAKY keeps the ground line to land on while m_bJumpFlag is set. SetInfo comes first, since
 * it loads the animations and places the fighter.
 */
#include "fight/user/user.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_main.h"
#include "core/global.h"
#include "core/sound_manager.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "fight/enemy/enemy.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/hud/game_manager.h"
#include "fight/object/object_item_manager.h"
#include "fight/play/play_manager.h"
#include "fight/pool/effect_manager.h"
#include "fight/pool/p_manager.h"
#include "fight/stage/back_ground.h"

namespace fight {

using core::GameMain;
using core::Global;
using core::SoundManager;

namespace {

struct FighterFiles {
  const char* ani;
  const char* col;
};
// Indexed by the fighter number that SetInfo stores in m_iCharacterType. The attack code tests
// that number directly (0, 1, 2), so reordering the rows would pair a fighter's pictures with
// another one's moves.
constexpr FighterFiles kFiles[User::kFighterCount] = {
    {"Character/0.Brask/brask", "Character/0.Brask/brask_col"},
    {"Character/1.Tolvek/tolvek", "Character/1.Tolvek/tolvek_col"},
    {"Character/2.Halvo/halvo", "Character/2.Halvo/halvo_col"},
};

// Play area around the camera and the walkable depth band.
constexpr float kPlayHalfWidth = 200;
constexpr float kBandNear = -148;
constexpr float kBandFar = -59;
// Floors for the vertical speed, in units per step: m_fJump stops falling further once it gets
// here.
constexpr float kFallLimit = -950;         // jumps and reactions
constexpr float kAttackFallLimit = -19;    // attack arcs
constexpr float kMoveDelayAfterStop = 0.2f;
constexpr float kHoldSeconds = 5;
constexpr int kThrowReach = 80;
constexpr int kSkill1Reach = 60;
constexpr int kKiPerHit = 3;
// Equal to MaxKi without a bonus, so a gauge filled to 149 pays for one special and is left at 0.
constexpr float kSpecialKiCost = 149;
constexpr float kSpecialHPCost = 16;
constexpr float kFlashSeconds = 0.5f;
constexpr float kFlashPhase = 0.05f;
constexpr float kGrabThrowDamage = 50;

// Which side trigger a tag names; -1 for any other.
int SideOf(const std::string& tag) {
  if (tag == "ObjectItemUp") return 0;
  if (tag == "ObjectItemDn") return 1;
  if (tag == "ObjectItemLt") return 2;
  if (tag == "ObjectItemRt") return 3;
  return -1;
}

EnemyManager* Enemies() { return EnemyManager::Instance(); }

// Prefers the registered stage and falls back to a search of the current world. The result may be
// null, so callers test it.
BackGround* Stage() {
  if (BackGround* bg = eng::Registered<BackGround>()) return bg;
  eng::World* w = eng::World::Current();
  return w ? w->FindScript<BackGround>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- set-up and placement

float User::MaxHP() { return static_cast<float>(Global::Instance()->GetAddHP() + 200); }

float User::MaxKi() { return static_cast<float>(Global::Instance()->GetAddMP() + 149); }

// Returns false for an unknown fighter number before anything is changed. On success it refills
// HP, but m_iSpecialKi is not touched, so ki carries over from one set-up to the next.
bool User::SetInfo(float x, float y, float z, int userIndex, int fighter, int facing, int playerType) {
  if (fighter < 0 || fighter >= kFighterCount) {
    eng::LogError("User: no fighter number " + std::to_string(fighter) + "; the fighter is not set up");
    return false;
  }
  m_bDeathFlag = false;
  m_iCharacterType = fighter;
  m_iPlayerType = playerType;
  m_pAni->Load(kFiles[fighter].ani, "ani_");
  m_pCol->Load(kFiles[fighter].col);
  if (!m_pUserSpr) m_pUserSpr = gameObject()->GetScriptInChildren<UserAni>(true);

  m_iDir = facing;
  // Written directly rather than through SetMove, so m_iSaveMove is left alone and the animation
  // is not rewound here.
  m_iMove = kStand;
  gameObject()->localPosition = {x, y, z};
  m_fPX = x;
  m_fPY = y;
  m_iBADAKY = y;
  m_iUserIndex = userIndex;
  m_bHoldingFlag = false;

  m_fHP = MaxHP();
  ClearFlag();
  // A new stage never starts with a prop's side block left over from the last one.
  ClearObjectFlags();
  InitShadow();
  return true;
}

// The old shadow is destroyed first, because SetInfo can run again on the same fighter and would
// otherwise leave two. Both references are cleared before the template check, so a failure leaves
// them empty, and FixedUpdate then skips the shadow.
void User::InitShadow() {
  if (eng::GameObject* old = m_pShadowObj.get()) world().Destroy(old);
  m_pShadowObj.reset();
  m_pShadow.reset();
  if (!eng::Resources::HasTemplate("shadow")) {
    eng::LogError("User: no shadow template; the fighter stands without a shadow");
    return;
  }
  eng::GameObject* o = eng::Resources::Instantiate(world(), "shadow");
  if (!o) return;
  o->localPosition = {0, 0, -1};
  m_pShadowObj = o;
  m_pShadow = o->GetScript<Shadow>();
}

// Enters a state and keeps the one before it in m_iSaveMove. A hold survives only into kAttack and
// kHolding; going to another state drops m_bHoldingFlag.
void User::SetMove(int state) {
  if (state != kAttack && state != kHolding) m_bHoldingFlag = false;
  m_iSaveMove = m_iMove;
  m_iMove = state;
  switch (state) {
    case kStand:
      m_iAniNumber = 0;
      m_pAni->m_iSeq = 0;
      m_pAni->Rewind();
      break;
    case kJump:
    case kJumpLt:
    case kJumpRt:
    case kRunJumpLt:
    case kRunJumpRt:
      m_iAniNumber = 2;
      // The take-off height becomes the ground line and has to be stored before the fighter leaves
      // it. With speed 9.5 and gravity 0.5 the steps add 9.5, 9.0 and so on down to 0.5, which
      // peaks 95 above that line.
      m_iBADAKY = m_fPY;
      m_bJumpFlag = true;
      m_pAni->Rewind();
      m_fJump = 9.5f;
      m_fGravity = 0.5f;
      break;
    case kBackDash:
      m_pAni->Rewind();
      InitBackDash();
      break;
    case kGuard:
      m_iAniNumber = 23;
      break;
    case kAttack:
      m_pAni->Rewind();
      m_pCol->Rearm();
      break;
    case kDashThrough:
      m_pAni->Rewind();
      break;
    case kHolding:
      m_fHoldingDelay = kHoldSeconds;
      break;
    case kPickUp:
    case kGrabbed:
      // For these two states the state number doubles as the sequence number; ProcMove and
      // ProcGrabbed rely on that when they play kPickUp and kGrabbed.
      m_iAniNumber = state;
      m_pAni->m_iSeq = state;
      m_pAni->Rewind();
      break;
    default:  // walks and runs keep their animation running when asked again
      break;
  }
}

// Gives the back dash its hop: 6 falling by 0.4 a step peaks about 48 up. ProcMove supplies the
// backward travel, and ProcAttackJump lands it.
void User::InitBackDash() {
  m_bJumpFlag = true;
  m_fJump = 6;
  m_fGravity = 0.4f;
  PlaySound("backdash");
}

void User::SetBadak() {
  m_bJumpFlag = false;
  SetPosY(m_iBADAKY);
}

// Stopped time blocks the move here, so callers need no pause test of their own. AddY does the
// same.
void User::AddX(float amount) {
  if (world().time().timeScale <= 0) return;
  gameObject()->localPosition.x += amount;
}

void User::AddY(float amount) {
  if (world().time().timeScale <= 0) return;
  gameObject()->localPosition.y += amount;
}

void User::SetPosX(float value) { gameObject()->localPosition.x = value; }

void User::SetPosY(float value) { gameObject()->localPosition.y = value; }

// Sets the drawing order, not the z position. FixedUpdate passes the absolute depth, so a fighter
// at -148 gets order 148 and one at -59 gets 59. Without a view or sprite it does nothing.
void User::SetPosZ(float value) {
  if (UserAni* view = m_pUserSpr.get())
    if (eng::SpriteRenderer* spr = view->m_pSpr.get()) spr->sortingOrder = static_cast<int>(value);
}

// Resets the per-move flags when a state ends. It also counts m_iSpecialCount down, so calling it
// has an effect on the special's follow-up and not just on flags.
void User::ClearFlag() {
  m_cDamageType = 0;
  m_bJumpFlag = false;
  m_bDashSpeedFlag = false;
  m_bMujukFlag = false;
  m_fDashSpeed = 0;
  m_fDashGravity = 0;
  // Code that arms the follow-up has to set the count after this call: a 1 set before it would
  // drop to 0 and ProcSpecial would never start the super.
  if (m_iSpecialCount > 0) --m_iSpecialCount;
}

// A stop already running is not extended by further hits, so quick blows cannot add up to a long
// freeze. The move delay set here keeps counting down during the stop, which is why FixedUpdate
// sets it again when the stop ends.
void User::SetHitTime(float seconds) {
  if (m_bHitStop) return;
  m_fMoveDelay = kMoveDelayAfterStop;
  m_bHitStop = true;
  m_fHitStop = seconds;
}

// ---------------------------------------------------------------- side triggers

// Each side trigger sets only its own block: at a prop's corner two of them touch the fighter,
// and one lifting the other's block let a walk slip into the prop.
void User::ReadTrigger(const eng::Collider& other) {
  switch (SideOf(other.gameObject()->tag)) {
    case 0: m_bObjectUp = true; break;
    case 1: m_bObjectDn = true; break;
    case 2: m_bObjectLt = true; break;
    case 3: m_bObjectRt = true; break;
    default: break;
  }
}

void User::OnTriggerEnter(eng::Collider& other) { ReadTrigger(other); }

void User::OnTriggerStay(eng::Collider& other) { ReadTrigger(other); }

// Leaving a side trigger (or the prop going away, which reports an exit) lifts its block.
void User::OnTriggerExit(eng::Collider& other) {
  // Clears just the flag of the side being left. At a corner the other side's flag has to stay up.
  switch (SideOf(other.gameObject()->tag)) {
    case 0: m_bObjectUp = false; break;
    case 1: m_bObjectDn = false; break;
    case 2: m_bObjectLt = false; break;
    case 3: m_bObjectRt = false; break;
    default: break;
  }
}

void User::ClearObjectFlags() { m_bObjectUp = m_bObjectDn = m_bObjectLt = m_bObjectRt = false; }

// ---------------------------------------------------------------- the fixed step

void User::FixedUpdate() {
  const eng::Time& t = world().time();
  // Allows CheckEnemy one new blow test in this step.
  m_bBlowTestedThisStep = false;
  m_fMoveDelay = std::max(0.0f, m_fMoveDelay - t.fixedDeltaTime);
  ProcFlash();

  const eng::Vec3 p = gameObject()->localPosition;
  // These samples stay fixed for the rest of the step, even though the clamps and moves below
  // write to localPosition. The landing tests read m_fPY, so a fighter that drops below the ground
  // line lands on the following step.
  m_fPX = p.x;
  m_fPY = p.y;

  if (!m_bJumpFlag) m_iBADAKY = m_fPY;  // on the ground the depth is the ground line
  if (Shadow* s = m_pShadow.get()) {
    s->m_fPX = m_fPX;
    s->m_fBadak = m_iBADAKY;
  }
  // A grabbed fighter is off its own ground line, so the shadow is hidden until the grab ends.
  if (eng::GameObject* so = m_pShadowObj.get()) so->SetActive(m_iMove != kGrabbed);

  if (UserAni* view = m_pUserSpr.get()) {
    view->gameObject()->SetActive(true);
    view->DrawUser(*m_pAni, m_iDir);
  }

  if (BackGround* bg = Stage()) {
    const float cx = bg->GetCameraX();
    // Keeps x within 200 of the camera: with the camera at 100 the fighter stays between -100 and
    // 300.
    if (p.x < cx - kPlayHalfWidth) SetPosX(cx - kPlayHalfWidth);
    if (p.x > cx + kPlayHalfWidth) SetPosX(cx + kPlayHalfWidth);
  }
  // The depth band applies on the ground alone. In the air y includes the jump height, and
  // clamping it would cut a jump off at -59.
  if (!m_bJumpFlag) {
    if (p.y < kBandNear) SetPosY(kBandNear);
    if (p.y > kBandFar) SetPosY(kBandFar);
  }
  // An airborne fighter is sorted by its ground line, so rising does not change who is drawn in
  // front.
  SetPosZ(std::fabs(m_bJumpFlag ? m_iBADAKY : m_fPY));

  if (m_bHitStop) {
    m_fHitStop -= t.fixedDeltaTime;
    if (m_fHitStop <= 0) {
      m_fMoveDelay = kMoveDelayAfterStop;
      m_bHitStop = false;
    }
    // Leaving before ProcMove freezes movement and animation during a hit stop, while the
    // blinking, drawing and clamping above carry on.
    return;
  }
  ProcMove();
}

void User::ProcMove() {
  Global* g = Global::Instance();
  const float walk = Speed(2.5f, 3);
  const float depth = Speed(1.25f, 1.5f);
  const float run = Speed(5, 6);
  auto loop = [this](int ani) {
    m_iAniNumber = ani;
    m_pAni->PlayLoop(ani);
  };
  // A step toward a blocked side is not taken (rather than taken and undone, which would not
  // bring a float back exactly). Each axis has its own block, so a diagonal walk into a prop's
  // side slides along it.
  auto move = [this](float dx, bool blockedX, float dy, bool blockedY) {
    if (!blockedX) AddX(dx);
    if (!blockedY) AddY(dy);
  };
  switch (m_iMove) {
    case kStand: loop(0); break;
    // A block flag names the prop's side the fighter stands at, so it stops movement the opposite
    // way: at the right side (m_bObjectRt) walking left is blocked, and at the upper side
    // (m_bObjectUp) walking down is.
    case kWalkLt: loop(1); move(-walk, m_bObjectRt, 0, false); break;
    case kWalkRt: loop(1); move(walk, m_bObjectLt, 0, false); break;
    case kRunLt:
    case kRunRt:
      loop(4);
      if (m_iMove == kRunLt)
        move(-run, m_bObjectRt, 0, false);
      else
        move(run, m_bObjectLt, 0, false);
      if (g->CheckUpKey(false))
        move(0, false, Speed(2.5f, 3), m_bObjectDn);
      else if (g->CheckDnKey(false))
        move(0, false, -Speed(2.5f, 3), m_bObjectUp);
      break;
    case kJump:
      ProcJump();
      CheckEnemy();
      break;
    case kBackDash:
      m_iAniNumber = 5;
      PlayOnceEnds(5);
      // Travel is against the facing, so the fighter backs off without turning round. The landing
      // inside ProcAttackJump is what ends this state.
      AddForwardX(-run);
      ProcAttackJump(0, 0);
      break;
    case kGuard: loop(23); break;
    case kAttack: ProcAttack(); break;
    case kDamage: ProcDamage(); break;
    case kWalkUpLt: loop(1); move(-walk, m_bObjectRt, depth, m_bObjectDn); break;
    case kWalkUp: loop(1); move(0, false, depth, m_bObjectDn); break;
    case kWalkUpRt: loop(1); move(walk, m_bObjectLt, depth, m_bObjectDn); break;
    case kWalkDnLt: loop(1); move(-walk, m_bObjectRt, -depth, m_bObjectUp); break;
    case kWalkDn: loop(1); move(0, false, -depth, m_bObjectUp); break;
    case kWalkDnRt: loop(1); move(walk, m_bObjectLt, -depth, m_bObjectUp); break;
    case kDashThrough:
      loop(3);
      ProcDashSpeed();
      if (m_fDashSpeed <= 0) {
        ClearFlag();
        SetMove(kStand);
      }
      break;
    case kJumpLt:
    case kJumpRt:
    case kRunJumpLt:
    case kRunJumpRt: {
      // The landing step still carries the fighter along.
      const int state = m_iMove;
      ProcJump();
      // Relies on the enum order: the two walking jumps come before the two running ones. AddX is
      // called without the side blocks, so a jump carries the fighter past a prop's side.
      const float speed = state <= kJumpRt ? walk : run;
      AddX(state == kJumpLt || state == kRunJumpLt ? -speed : speed);
      CheckEnemy();
      break;
    }
    case kHolding:
      m_fHoldingDelay -= world().time().fixedDeltaTime;
      loop(12);
      break;
    case kPickUp:
      if (PlayOnceEnds(kPickUp)) {
        ClearFlag();
        SetMove(kStand);
      }
      break;
    case kGrabbed: ProcGrabbed(); break;
    default: break;
  }
}

// Follows the enemy that PlayManager names as the grabber. The last frame is tested before the
// broken hold, so a grab that reaches its end still throws the fighter even if the enemy lets go
// in that same step.
void User::ProcGrabbed() {
  PlayManager* pm = PlayManager::Instance();
  Enemy* e = pm ? pm->m_pEnemy.get() : nullptr;
  // With no enemy named at all the grab plays through by itself.
  if (!e) {
    if (PlayOnceEnds(kGrabbed) || m_pAni->IsLastFrame(kGrabbed)) SetDamage(nullptr, 2, m_iDir, kGrabThrowDamage, false);
    return;
  }
  // The grab holds only while its enemy plays it: one that was hit, died, went back to its pool
  // or turned to anything else lets go, and the fighter is never left hanging in the grab.
  const bool held = e->gameObject()->activeInHierarchy() && (e->m_cLife == 1 || e->m_cLife == 5) &&
                    e->m_iAction == Enemy::_ACTION_JAPKI_ATTACK;
  if (held) m_pAni->m_iFrame = e->m_pAni->m_iFrame;  // both play the grab together
  if (m_pAni->IsLastFrame(kGrabbed)) {
    // The reference is dropped once the grab is over, so a later grab does not follow this enemy
    // by mistake.
    if (pm) pm->m_pEnemy.reset();
    SetDamage(nullptr, 2, m_iDir, kGrabThrowDamage, false);
  } else if (!held) {
    if (pm) pm->m_pEnemy.reset();
    ClearFlag();
    SetMove(kStand);
  }
}

// Plays whatever m_iAniNumber holds, which lets A_ButtonSkill turn a jump into a jump attack by
// changing that number. SetBadak comes last and overwrites the y just moved, so the fighter ends
// exactly on the ground line.
void User::ProcJump() {
  m_pAni->PlayLoop(m_iAniNumber);
  AddY(m_fJump);
  m_fJump = std::max(m_fJump - m_fGravity, kFallLimit);
  if (m_fPY < m_iBADAKY && m_fJump <= 0) {
    PlaySound("badak");
    SetMove(kStand);
    SetBadak();
  }
}

// Advances a one-shot sequence and returns true when it is over. The early exits report an end
// only while time runs, so a pause does not finish a state.
bool User::PlayOnceEnds(int seq) {
  FrameAni& a = *m_pAni;
  const bool runs = world().time().timeScale > 0;
  // A sequence the resource lacks, or a frame pushed past its end, is over: no state waits on
  // an animation that cannot end.
  if (seq < 0 || seq >= static_cast<int>(a.m_pSeqList.size())) return runs;
  const FrameAniSeq& s = a.m_pSeqList[static_cast<std::size_t>(seq)];
  // A frame number can pass the end when it is set from outside, as ProcGrabbed does with the
  // enemy's frame. With 4 frames, frame 4 is put back to the sequence's last frame and counts as
  // ended.
  if (a.m_iSeq == seq && !s.m_pFrameList.empty() && a.m_iFrame >= static_cast<int>(s.m_pFrameList.size())) {
    a.m_iFrame = s.m_iLastFrame;
    a.m_iTick = 0;
    return runs;
  }
  return a.PlayOnce(seq);
}

bool User::IsJumping() const {
  // kJump is tested separately; the four directional jumps are read as one range, so their enum
  // values must stay together.
  return m_iMove == kJump || (m_iMove >= kJumpLt && m_iMove <= kRunJumpRt);
}

float User::Now() const { return static_cast<float>(world().time().time); }

void User::PlaySound(const char* name) const {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySound(name);
}

void User::ShowHP() const {
  if (PlayManager* pm = PlayManager::Instance()) pm->ShowPlayerHP();
}

// ---------------------------------------------------------------- keys

void User::A_ButtonSkill() {
  Global* g = Global::Instance();
  EnemyManager* em = Enemies();
  const bool upDn = g->CheckUpKey(false) || g->CheckDnKey(false);

  if (m_iMove == kHolding) {
    if (!upDn) {
      if (g->CheckLtKey(false)) {
        // Facing 1 is right and 2 is left, so the left key turns the fighter to the right before
        // the throw, and the right key turns it to the left.
        m_iDir = 1;
      } else if (g->CheckRtKey(false)) {
        m_iDir = 2;
      } else {
        if (em && em->CheckEnemyHoldingAtt()) {
          m_fHoldingDelay = kHoldSeconds;
          // Reached with no direction held: the knee keeps the hold going, uses up one of its
          // counted hits and refills the hold time.
          --m_iHoldingAttackCount;
          m_iAniNumber = 13;
          SetAttack(kAttKnee);
        }
        return;
      }
    }
    if (em && em->CheckEnemyThrowWithHolding()) {
      m_fHoldingDelay = kHoldSeconds;
      m_iAniNumber = 11;
      SetAttack(kAttThrow);
    }
    return;
  }

  if (m_bJumpFlag) {
    // Sequences 17 and 18 are the attack pictures, so a second press in the same jump changes
    // nothing. The jump does not go through SetAttack, which would take the current height as the
    // ground line.
    if (m_iAniNumber != 17 && m_iAniNumber != 18) {
      m_iAniNumber = 18;
      InitJumpAttack();
    }
    return;
  }

  if (m_iMove == kRunLt || m_iMove == kRunRt) {
    m_iAniNumber = 17;
    // SetAttack leaves the slide fields alone for kAttDash, so they can be set before it. Starting
    // at 8 and losing 0.5 a step, the slide covers up to 68; starting at 9, up to 85.5. The end of
    // the attack's sequence cuts it short.
    m_fDashGravity = 0.5f;
    m_fDashSpeed = m_iCharacterType == 2 ? 9.0f : 8.0f;
    m_bDashSpeedFlag = true;
    SetAttack(kAttDash);
    return;
  }

  const eng::Vec3 p = gameObject()->localPosition;
  const int ix = static_cast<int>(p.x), iy = static_cast<int>(p.y);
  if (ObjectItemManager* om = ObjectItemManager::Instance())
    if (om->CheckObjectJoopki(ix - 20, iy - 20, ix + 20, iy + 20, this)) {
      SetMove(kPickUp);
      return;
    }

  // A throw out of the punch chain needs up or down held as well as an enemy within 80. The chain
  // tests it from the third stage on.
  auto canThrow = [&] { return upDn && em && em->CheckThrow(kThrowReach); };
  auto startThrow = [&] {
    if (em && em->CheckEnemyThrow(kThrowReach)) {
      m_iAniNumber = 11;
      SetAttack(kAttThrow);
    }
  };

  int next = 0;
  // The chain advances on a press that follows a landed hit, not on the press alone. With no hit
  // pending and each punch landing inside kPunchWindow, five presses play 14, 14, 14, 15, 16, the
  // last setting the count back to 0. A pause of kPunchWindow or longer since the last hit starts
  // it over.
  if (Now() - m_fLastHitTime >= kPunchWindow) {
    m_iPunchCount = 0;
    next = 1;
  } else if (m_iPunchCount == 2) {
    if (canThrow()) {
      startThrow();
      return;
    }
    if (m_iAniNumber != 15) {
      if (m_bHitFlag) {
        // The hit is used up here, so one landed punch moves the chain on by one stage.
        m_bHitFlag = false;
        m_iPunchCount = 3;
      }
      m_iAniNumber = 15;
      SetAttack(kAttPunch);
    }
    return;
  } else if (m_iPunchCount >= 3) {
    if (!canThrow()) {
      m_iAniNumber = 16;
      SetAttack(kAttPunch);
    } else {
      startThrow();
    }
    m_iPunchCount = 0;
    return;
  } else if (m_iPunchCount < 0) {
    return;
  } else {
    next = m_iPunchCount + 1;
  }

  if (m_iAniNumber != 14) {
    if (m_bHitFlag) {
      m_bHitFlag = false;
      m_iPunchCount = next;
    }
    m_iAniNumber = 14;
    SetAttack(kAttPunch);
  }
}

// Does the hit preparation of SetAttack without touching the state, the arc or the ground line, so
// the running jump carries on.
void User::InitJumpAttack() {
  if (EnemyManager* em = Enemies()) em->SetDamageFlag(true);
  m_iDamageCount = 0;
  SetDamageSound(0);
  m_pCol->Rearm();
}

void User::InitSpecialSkill() {
  if (IsJumping()) return;
  m_iAniNumber = 25;
  SetAttack(kAttSpecial);
}

// Starts the follow-up that the end of kAttSpecial arms by setting the count to 1. True tells the
// caller that a special is in progress. The count stays up until the super ends, and
// CheckCrash_Enemy turns blows away while it does.
bool User::ProcSpecial() {
  if (m_iSpecialCount <= 0) return false;
  if (m_iSpecialCount == 1) {
    m_bMujukFlag = true;
    m_iAniNumber = 27;
    SetAttack(kAttSuper);
  }
  return true;
}

// ---------------------------------------------------------------- attacks

void User::SetPower() {
  const float p = static_cast<float>(Global::Instance()->GetAddPower());
  const int t = m_iAttackType;
  if (t >= 0 && t <= 5)
    m_fPower = p + 3;
  else if (t == 6 || t == 7 || (t >= 12 && t <= 17))
    m_fPower = p + 5;
  else if (t == 10 || t == 11)
    m_fPower = p + 7;
  else if (t == 8 || t == 9)
    m_fJangPower = p + 7;
  else if (t > 17)
    m_fPower = p + 3;
}

void User::SetDamageSound(int kind) {
  m_szDamage = std::string(kind == 1 ? "sword_damage" : "damage") + std::to_string(1 + Global::random(3));
}

float User::SkillCost() { return GameMain::DivideByDifficult(kSpecialHPCost); }

// Common start of an attack. The caller chooses m_iAniNumber first; it is copied to the animation
// here, and CheckEnemy uses it to find the hit box.
void User::SetAttack(int type) {
  m_fMoveDelay = kMoveDelayAfterStop;
  if (EnemyManager* em = Enemies()) em->SetDamageFlag(true);
  m_iDamageCount = 0;
  m_iAttackType = type;
  m_pAni->m_iSeq = m_iAniNumber;
  m_pAni->Rewind();
  m_pCol->Rearm();
  // Setting m_bJumpFlag even for attacks on the ground stops FixedUpdate from moving the ground
  // line and clamping the depth, so a leaping attack lands where it began.
  m_iBADAKY = m_fPY;
  m_bJumpFlag = true;
  // Reads m_iAttackType, so it has to follow the assignment above.
  SetPower();

  const int f = m_iCharacterType;
  auto slide = [this](float s, float d) {
    m_bDashSpeedFlag = true;
    m_fDashSpeed = s;
    m_fDashGravity = d;
  };
  auto arc = [this](float j, float g) {
    m_fJump = j;
    m_fGravity = g;
  };
  switch (type) {
    case kAttPunch:
    case kAttDash:
      PlaySound("baram");
      SetDamageSound(0);
      break;
    case kAttSkill1:
      PlaySound(f == 0 ? "pemmo_skill_1" : f == 1 ? "xas_skill_1" : "baram");
      SetDamageSound(0);
      // A slide of 10 that loses 0.5 a step covers 105 in total.
      if (f == 1) slide(10, 0.5f);
      if (f == 2) {
        slide(10, 0.5f);
        arc(4.5f, 0.5f);
      }
      break;
    case kAttSkill2:
      PlaySound(f == 0 ? "pemmo_skill_2" : "xas_skill_2");
      SetDamageSound(0);
      if (f == 0) arc(9.0f, 0.5f);
      if (f == 1) arc(9.0f, 0.6f);
      if (f == 2) arc(10.0f, 0.6f);
      break;
    case kAttSkill3:
      PlaySound(f == 1 ? "xas_skill_3" : "pemmo_skill_3");
      SetDamageSound(0);
      slide(f == 1 ? 5.0f : 4.0f, 0.1f);
      arc(4.5f, 0.3f);
      break;
    case kAttSpecial:
      // Ki pays when there is enough of it; otherwise the cost comes out of HP.
      if (m_iSpecialKi >= kSpecialKiCost)
        m_iSpecialKi -= kSpecialKiCost;
      else
        m_fHP -= SkillCost();
      ShowHP();
      m_bMujukFlag = true;
      SetDamageSound(0);
      // Paid with the last HP: the fighter goes down and dies rather than fighting on at 0.
      if (m_fHP <= 0) {
        SetDamage(nullptr, 1, m_iDir, 0, true);
        // Returning here skips SetMove(kAttack) at the end, which would overwrite the damage state
        // just entered.
        return;
      }
      break;
    case kAttSuper:
      if (f == 1) PlaySound("xas_skill_3");
      PlaySound("special_effect");
      SetDamageSound(0);
      // Fighters 0 and 1 get their effect at once and leap. Fighter 2 stays on the ground and gets
      // its burst from ProcAttack at frame 1.
      if (f == 0 || f == 1) {
        const eng::Vec3 p = gameObject()->localPosition;
        if (PManager* pm = PManager::Instance()) m_pSpecialEffect = DelayEffectRef(pm->SpawnRet(PManager::kPoolSuper, p.x, p.y, p.z));
        arc(f == 1 ? 4.3f : 3.3f, 0.15f);
      }
      break;
    case kAttThrow:
      PlaySound(f == 0 ? "brask_throw" : f == 1 ? "tolvek_throw" : "halvo_throw");
      m_iBADAKY = m_fPY;
      break;
    case kAttKnee: SetDamageSound(0); break;
    default: break;
  }
  SetMove(kAttack);
}

void User::EndAttack() {
  ClearFlag();
  SetMove(kStand);
}

void User::ProcAttack() {
  ProcDashSpeed();
  const int f = m_iCharacterType;
  FrameAni& a = *m_pAni;
  switch (m_iAttackType) {
    case kAttPunch:
    case kAttDash: {
      // The blow is tested before EndAttack, because that sets m_iAniNumber to 0 and the last
      // frame's hit box would no longer be found.
      const bool ended = PlayOnceEnds(m_iAniNumber);
      CheckEnemy();
      if (ended) EndAttack();
      break;
    }
    case kAttSkill1:
      if (f == 0) {
        ProcJangAttack(2, 50, 40, 6, 0, static_cast<int>(m_iBADAKY), 1);
      } else if (f == 1) {
        EnemyManager* em = Enemies();
        // Fighter 1 slides on frame 0 until an enemy is within 60; then the animation is pushed on
        // to the strike.
        if (em && em->CheckEnemyDistance(kSkill1Reach) && a.m_iFrame == 0) a.NextFrame();
        // While the frame is 0 the short circuit skips PlayOnceEnds and holds the pose. With
        // nobody in reach the attack ends when the slide runs out; otherwise both the sequence and
        // the slide must be finished.
        if ((a.m_iFrame == 0 || PlayOnceEnds(m_iAniNumber)) && m_fDashSpeed <= 0) {
          EndAttack();
          CheckEnemy();
        } else {
          CheckEnemy();
        }
      } else {
        a.PlayLoop(m_iAniNumber);
        ProcAttackJump(0, 0);
        CheckEnemy();  // once: one frame never hits an enemy twice
      }
      break;
    case kAttSkill2: {
      // The leap starts at this frame, with the frames before it as a wind-up on the spot. After
      // that the landing in ProcAttackJump ends the attack, not the animation.
      const int from = f == 0 ? 2 : f == 1 ? 1 : 0;
      const float fwd = f == 0 ? 2.0f : f == 1 ? 3.5f : 2.5f;
      const bool ended = PlayOnceEnds(m_iAniNumber);
      if (ended && a.m_iFrame < from) {
        // The sequence ended before the frame the leap starts from: land where the fighter stands.
        EndAttack();
        SetBadak();
        break;
      }
      ProcAttackJump(from, fwd);
      CheckEnemy();
      break;
    }
    case kAttSkill3:
      // The result is ignored on purpose of the arc: the attack lasts until the landing, even if
      // the sequence finishes in the air.
      PlayOnceEnds(m_iAniNumber);
      ProcAttackJump(0, 0);
      CheckEnemy();
      break;
    case kAttSpecial:
      if (PlayOnceEnds(m_iAniNumber)) {
        EndAttack();
        // Set after EndAttack, whose ClearFlag would count it straight back down to 0.
        m_iSpecialCount = 1;
      }
      break;
    case kAttSuper:
      if (EnemyManager* em = Enemies()) em->RemoveShield();
      if (f == 2) {
        const bool ended = PlayOnceEnds(m_iAniNumber);
        // The tick test limits the burst to the start of frame 1 instead of spawning one for as
        // long as the frame is shown.
        if (!ended && a.m_iFrame == 1 && a.m_iTick == 0) SpawnSuperEffect();
        if (ended) {
          m_pSuperEffect.Return();
          m_bHoldingFlag = false;
          EndAttack();
        }
        CheckEnemy();
      } else {
        PlayOnceEnds(m_iAniNumber);
        if (ProcAttackJump(0, 0)) m_pSpecialEffect.Return();
        CheckEnemy();
      }
      break;
    case kAttThrow:
      if (PlayOnceEnds(m_iAniNumber)) {
        ClearFlag();
        m_bHoldingFlag = false;
        SetMove(kStand);
      }
      break;
    case kAttKnee:
      if (PlayOnceEnds(m_iAniNumber)) {
        ClearFlag();
        EnemyManager* em = Enemies();
        // True ends the hold and the fighter stands. Otherwise it goes back to holding with a full
        // five seconds.
        if (em && em->CheckEnemyHoldingCrash(m_iHoldingEnemyIndex)) {
          SetMove(kStand);
        } else {
          m_fHoldingDelay = kHoldSeconds;
          m_iSaveMove = m_iMove;
          m_iMove = kHolding;
        }
      }
      break;
    default:
      if (PlayOnceEnds(m_iAniNumber)) EndAttack();
      break;
  }
}

void User::SpawnSuperEffect() {
  PManager* pm = PManager::Instance();
  if (!pm) return;
  const eng::Vec3 p = gameObject()->localPosition;
  const float dx = m_iDir == 1 ? 30.0f : -30.0f;
  DelayEffect* e = pm->SpawnRet(PManager::kPoolSuper2, p.x + dx, p.y, -10);
  if (!e) return;
  // The burst is drawn for facing right; facing left shows it mirrored.
  eng::GameObject* o = e->gameObject();
  // The absolute value comes first, since a pooled object may still be mirrored from its last use
  // and a plain sign flip would then turn it the wrong way.
  o->localScale.x = std::fabs(o->localScale.x) * (m_iDir == 1 ? 1.0f : -1.0f);
  m_pSuperEffect = DelayEffectRef(e);
}

// Fires at the start of the given frame, with dx measured forwards: at x 100 with dx 50 the shot
// starts at 150 facing right and at 50 facing left. If the sequence ends in this step, no shot is
// fired.
void User::ProcJangAttack(int frame, float dx, float dy, float speedX, float speedY, int ground, float lifeTime) {
  const bool ended = PlayOnceEnds(m_iAniNumber);
  if (ended) {
    EndAttack();
  } else if (m_pAni->m_iFrame == frame && m_pAni->m_iTick == 0) {
    const eng::Vec3 p = gameObject()->localPosition;
    ShootJang(p.x + (m_iDir == 1 ? dx : -dx), p.y + dy, speedX, speedY, ground, lifeTime, m_iDir);
  }
  CheckEnemy();
}

void User::ShootJang(float x, float y, float speedX, float speedY, int ground, float lifeTime, int facing) {
  PlayManager* pm = PlayManager::Instance();
  // While PlayManager reports a shot for this user index, a new one is dropped, though the
  // animation still plays.
  if (!pm || pm->IsJang(m_iUserIndex)) return;
  pm->AddJang(m_iUserIndex, m_iCharacterType, x, y, speedX, speedY, ground, lifeTime, facing);
}

// Moves an attack along its arc and returns true only on the landing step, after putting the
// fighter back into kStand. Before fromFrame it does nothing, so the speed and gravity wait for
// the leap to start.
bool User::ProcAttackJump(int fromFrame, float forwardSpeed) {
  if (m_pAni->m_iFrame < fromFrame) return false;
  AddY(m_fJump);
  m_fJump = std::max(m_fJump - m_fGravity, kAttackFallLimit);
  if (m_fPY < m_iBADAKY && m_fJump <= 0) {
    PlaySound("badak");
    ClearFlag();
    SetMove(kStand);
    SetBadak();
    return true;
  }
  if (forwardSpeed != 0) AddForwardX(forwardSpeed);
  return false;
}

void User::ProcDashSpeed() {
  if (!m_bDashSpeedFlag) return;
  AddForwardX(m_fDashSpeed);
  m_fDashSpeed -= m_fDashGravity;
  if (m_fDashSpeed < 0) {
    m_fDashSpeed = 0;
    m_bDashSpeedFlag = false;
  }
}

// Defines the facing: 1 moves towards larger x and 2 towards smaller. A negative amount moves
// backwards.
void User::AddForwardX(float amount) { AddX(m_iDir == 1 ? amount : -amount); }

void User::CheckEnemy() {
  // One test a step: a state that asks twice in a step never lands the same frame twice.
  if (m_bBlowTestedThisStep) return;
  const int frame = m_pAni->m_iFrame;
  const int value = m_pCol->GetAttackType(m_iAniNumber, frame);
  const eng::Vec3 p = gameObject()->localPosition;
  const auto box = m_pCol->GetWorldBox(m_iAniNumber, frame, static_cast<int>(p.x), static_cast<int>(p.y), m_iDir);
  // Frames without a box, or with an attack type of 0 or less, carry no blow. They leave the
  // step's one test unused.
  if (!box || value <= 0) return;
  m_bBlowTestedThisStep = true;
  EnemyManager* em = Enemies();
  if (em) {
    // Raised again at the start of a frame, not just at the start of the attack, so an attack with
    // several striking frames can land on more than one of them.
    if (m_pAni->m_iTick == 0) em->SetDamageFlag(true);
    // The power is cut to a whole number. A hit earns 3 ki and records the flag and time that the
    // punch chain in A_ButtonSkill reads.
    if (em->CheckEnemy(box->x1, box->y1, box->x2, box->y2, value, static_cast<int>(m_fPower), this)) {
      AddKi(kKiPerHit);
      m_bHitFlag = true;
      m_fLastHitTime = Now();
    }
  }
  if (ObjectItemManager* om = ObjectItemManager::Instance()) om->CheckObject(box->x1, box->y1, box->x2, box->y2, this);
  if (PlayManager* pm = PlayManager::Instance()) pm->CheckEnemyJang(box->x1, box->y1, box->x2, box->y2, this);
}

void User::AddKi(int amount) {
  // Stays between 0 and MaxKi: at 148 of 149, a gain of 3 stops at 149.
  m_iSpecialKi = std::clamp(m_iSpecialKi + static_cast<float>(amount), 0.0f, MaxKi());
  ShowHP();
}

// ---------------------------------------------------------------- hits, reactions, blinking

bool User::CheckCrash_Enemy(int x1, int y1, int x2, int y2, int ground, int enemyDir, int value, int damage) {
  if (m_cDamageType > 8 || m_iDamageCount > MAX_DAMAGE || m_iLifeTime > 0 || m_iSpecialCount > 0 ||
      (m_iMove == kAttack && m_iAniNumber == 25))
    return false;
  const eng::Vec3 p = gameObject()->localPosition;
  // Edges in order, whichever way the blow's box came.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // The fighter's body counts as 40 wide and 70 high, measured up from its position.
  if (!Global::HITCHECK(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2), static_cast<float>(y2),
                        p.x - 20, p.y, p.x + 20, p.y + 70))
    return false;
  const float g = static_cast<float>(ground);
  // The blow must come from nearly the same depth, whatever the height: with the ground line at
  // -100, ground -109 hits and -110 misses.
  if (!(g > m_iBADAKY - 10 && g < m_iBADAKY + 10)) return false;
  const int facing = enemyDir == 2 ? 1 : 2;
  // A grab returns before the damage and the hit count, so neither changes until ProcGrabbed
  // throws the fighter.
  if (value == 20) {
    m_iDir = facing;
    SetMove(kGrabbed);
    return true;
  }
  m_fHP -= static_cast<float>(damage);
  ShowHP();
  m_iDir = facing;
  const int n = m_iDamageCount;
  m_iDamageCount = n + 1;
  // The sixth counted blow, or running out of HP, becomes a knockdown, so light blows cannot hold
  // a fighter in place for ever. Starting an attack or lying down sets the count back to 0.
  if (n + 1 >= 6 || m_fHP <= 0) value = 2;
  int type = 0;
  switch (value) {
    case 1:
      // A light blow gives the standing flinch only on the ground; in the air, or during a heavier
      // reaction, it knocks the fighter down.
      if (!(p.y > m_iBADAKY) && m_cDamageType <= 1 && !m_bJumpFlag) {
        type = 0;
      } else {
        type = 1;
        m_iDamageCount = n + 2;
      }
      break;
    case 2: type = 1; m_iDamageCount = n + 2; break;
    case 3: type = 3; m_iDamageCount = n + 2; break;
    case 4: type = 4; m_iDamageCount = n + 2; break;
    case 5: type = 5; m_iDamageCount = n + 2; break;
    default: return true;
  }
  SetDamage(nullptr, type, facing, static_cast<float>(damage), true);
  return true;
}

// Enters a reaction and is also how the phases follow one another: a launch goes on to 9 (bounce),
// 10 (lying) and 11 (getting up). Types above 8 take no HP and play no hit sound, so those phases
// cost nothing.
void User::SetDamage(User* attacker, int type, int facing, float damage, bool withSound) {
  const int before = m_iMove;
  m_iSaveMove = m_iMove;
  m_iMove = kDamage;
  m_pAttacker = attacker;
  m_fDashSpeed = 0;
  m_bJumpFlag = false;
  m_iSpecialCount = 0;
  m_iStunCount = 50;
  m_iDir = facing;
  m_bHitFlag = false;

  const eng::Vec3 p = gameObject()->localPosition;
  const bool above = p.y > m_iBADAKY;
  if (type == 0 && p.y < m_iBADAKY) type = 1;
  m_cDamageType = type;

  if (type >= 0 && type <= 8) {
    // Costs at least 2 HP, even when the caller passes 0.
    m_fHP -= std::max(damage, 2.0f);
    if (GameManager* gm = GameManager::Instance()) gm->SetHP(m_iPlayerType, m_fHP);
    if (m_fHP <= 0) Die();
    if (m_iDamageCount >= MAX_DAMAGE || m_fHP <= 0) type = 1;
    if (withSound) {
      PlaySound(("damage" + std::to_string(1 + Global::random(3))).c_str());
      if (EffectManager* fx = EffectManager::Instance())
        fx->AddEffect(0, static_cast<float>(static_cast<int>(p.x + static_cast<float>(Global::random(20)) - 20)),
                      static_cast<float>(static_cast<int>(p.y + static_cast<float>(Global::random(50)))), m_iBADAKY);
    }
  }
  // Stored again because running out of HP or reaching MAX_DAMAGE may have turned the type into
  // the knockdown 1.
  m_cDamageType = type;
  AddKi(kKiPerHit);

  struct Start {
    int ani;
    bool air;
    float jump, gravity;
  };
  // Indexed by damage type: sequence, airborne or not, starting speed and gravity. Type 3 starts
  // at -7 and is driven downwards, while the bounce, type 9, rises 10.5 from a start of 3.
  static constexpr Start kStart[12] = {
      {6, false, 6.5f, 0.4f}, {7, true, 5.5f, 0.4f}, {7, true, 8.0f, 0.3f},  {8, true, -7.0f, 0.3f},
      {8, true, 4.0f, 0.3f},  {7, true, 13.0f, 0.3f}, {8, true, 2.0f, 0.3f}, {8, true, 8.0f, 0.6f},
      {6, false, 6.5f, 0.4f}, {8, true, 3.0f, 0.5f},  {9, false, 0, 0},     {10, false, 0, 0},
  };
  const Start s = kStart[std::clamp(type, 0, 11)];
  m_iAniNumber = s.ani;
  m_bJumpFlag = s.air;
  m_fJump = s.jump;
  m_fGravity = s.gravity;
  // A flinch that catches the fighter above the ground line becomes a fall, since the standing
  // version would leave it hanging there.
  if ((type == 0 || type == 8) && above) {
    m_iAniNumber = 7;
    m_bJumpFlag = true;
  }
  if (type == 6 || type == 7) m_iSlideCount = 0;
  if (type == 10 || type == 11) m_iDamageCount = 0;
  m_pAni->m_iSeq = m_iAniNumber;
  m_pAni->Rewind();
  // The ground line moves only when a standing reaction begins from another state. Airborne ones
  // keep the old line to fall back to, and later phases keep the line of the first.
  if (before != kDamage && !m_bJumpFlag) m_iBADAKY = p.y;
}

void User::Die() {
  m_fHP = 0;
  // The flag makes PlayManager hear of a death once, although further hits may come here again.
  // SetInfo clears it.
  if (m_bDeathFlag) return;
  if (PlayManager* pm = PlayManager::Instance()) pm->SetDeath(m_iUserIndex);
  m_bDeathFlag = true;
}

void User::ProcDamage() {
  auto backwards = [this](float d) { AddForwardX(-d); };
  auto standUp = [this] {
    ClearFlag();
    SetMove(kStand);
  };
  switch (m_cDamageType) {
    case 0:
      backwards(3);
      if (PlayOnceEnds(m_iAniNumber)) standUp();
      break;
    case 8:
      // The stun ends with its animation or with this count, whichever is first. SetDamage sets
      // 50, so the test first succeeds on the 52nd step and knocks the fighter down.
      if (m_iStunCount-- < 0) {
        SetDamage(m_pAttacker.get(), 1, m_iDir, 0, true);
        break;
      }
      if (PlayOnceEnds(m_iAniNumber)) standUp();
      break;
    // The launched types differ here in how fast they are pushed back. ProcDamageJump may already
    // have moved on to the bounce, and m_iAniNumber then names its sequence for the call after it.
    case 1: backwards(3); ProcDamageJump(9); PlayOnceEnds(m_iAniNumber); break;
    case 2: backwards(1.5f); ProcDamageJump(9); PlayOnceEnds(m_iAniNumber); break;
    case 3: backwards(3); ProcDamageJump(9); PlayOnceEnds(m_iAniNumber); break;
    case 4: backwards(10); ProcDamageJump(9); PlayOnceEnds(m_iAniNumber); break;
    case 5: backwards(7); ProcDamageJump(9); PlayOnceEnds(m_iAniNumber); break;
    case 7: backwards(5); ProcDamageJump(9); PlayOnceEnds(m_iAniNumber); break;
    case 6:
      backwards(10);
      // Seven steps slide level at 10 each, 70 in all, before the arc begins on the eighth.
      if (m_iSlideCount++ > 6) ProcDamageJump(9);
      PlayOnceEnds(m_iAniNumber);
      break;
    case 9: backwards(2); ProcDamageJump(10); PlayOnceEnds(m_iAniNumber); break;
    case 10:
      if (PlayOnceEnds(m_iAniNumber)) {
        m_iDamageCount = 0;
        // With HP left the fighter gets up. At 0 it stays down until the stage sets m_bGameOver,
        // which leads to the game over or, while continues remain, to an offer; clearing the flag
        // keeps that offer from repeating each step.
        if (m_fHP > 0) {
          SetDamage(m_pAttacker.get(), 11, m_iDir, 0, true);
        } else if (BackGround* bg = Stage(); bg && bg->m_bGameOver) {
          Global* g = Global::Instance();
          if (g->m_iContinueCount >= g->m_iContinueCountMax) {
            bg->InitGameOver();
          } else {
            bg->m_bGameOver = false;
            if (PlayManager* pm = PlayManager::Instance()) pm->OfferContinue();
          }
        }
      }
      break;
    case 11:
      if (PlayOnceEnds(m_iAniNumber)) {
        ClearFlag();
        m_iDamageCount = 0;
        SetMove(kStand);
        // Getting up starts the blink, during which CheckCrash_Enemy refuses blows.
        m_iLifeTime = kFlashSeconds;
        m_bFlashFlag = true;
      }
      break;
    default: standUp(); break;
  }
}

void User::ProcDamageJump(int nextType) {
  if (m_iMove != kDamage) return;
  m_pAni->PlayLoop(m_iAniNumber);
  AddY(m_fJump);
  m_fJump = std::max(m_fJump - m_fGravity, kFallLimit);
  if (m_fPY < m_iBADAKY && m_fJump <= 0) {
    // Has to come before SetDamage: SetBadak clears m_bJumpFlag, and the bounce needs it set again
    // from the table. In the other order FixedUpdate would take the bouncing height for the ground
    // line.
    SetBadak();
    SetDamage(m_pAttacker.get(), nextType, m_iDir, 0, true);
    PlaySound("koong");
  }
}

void User::InitFlash() {
  m_iLifeTime = kFlashSeconds;
  m_bFlashFlag = true;
}

void User::ProcFlash() {
  if (!m_bFlashFlag) return;
  // Unscaled time keeps the blink at the same pace when the game is slowed. Half a second at 0.05
  // a phase makes about ten switches between shown and hidden.
  const float dt = world().time().unscaledDeltaTime;
  m_iLifeTime -= dt;
  m_fFlashDelay -= dt;
  if (m_fFlashDelay <= 0) {
    m_fFlashDelay = kFlashPhase;
    m_bFlash = !m_bFlash;
  }
  UserAni* view = m_pUserSpr.get();
  if (view) view->SetColor(1, 1, 1, m_bFlash ? 1.0f : 0.0f);
  if (m_iLifeTime <= 0) {
    // Restores full opacity, since the blink may run out in a hidden phase and leave the fighter
    // invisible.
    if (view) view->SetColor(1, 1, 1, 1);
    m_bFlashFlag = false;
  }
}

}  // namespace fight
