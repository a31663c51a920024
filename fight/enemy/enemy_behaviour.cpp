/*
 * Runs an enemy's fixed step, with the movement and state changes behind it. StepEnemy first
 * settles the special cases of waiting, dead, dying and frozen by a hit, then lets ProcAction
 * advance the current action. If that returns false, the step goes on to the death check, guard,
 * pattern and attack choices, the walk itself and the limits of band and view. SetAction prepares
 * an action and ResetStand leads back to standing; the flags m_bPattern, m_bAttack and m_bJump
 * they change decide which later stages may act.
 */
#include <algorithm>
#include <cmath>

#include "core/global.h"
#include "engine/instance.h"
#include "engine/world.h"
#include "fight/enemy/enemy.h"
#include "fight/play/play_manager.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"

namespace fight {

using core::Global;

namespace {

// Limits of y for an enemy on the ground; KeepFacingAndBand holds it between them.
constexpr float kBandNear = -148;
constexpr float kBandFar = -59;
constexpr float kViewHalf = 200;
// Stands in for the distance when there is no fighter: 1048576, far enough for ordinary range
// tests to fail.
constexpr int kNoFighterDistance = 1 << 20;

bool HasStage() {
  if (eng::Registered<BackGround>()) return true;
  eng::World* w = eng::World::Current();
  return w && w->FindScript<BackGround>();
}

// How many values the pattern chooser draws from, by kind.
int PatternDraws(int kind) {
  // Fewer draws mean more frequent walks. In move class 0, a kind with 5 draws starts a pattern on
  // 4 of 5 draws, one with 50 on 8 of 50. Patterns 14 and 16 can come up only with 50.
  if (kind == Enemy::_ENEMY_06 || kind == Enemy::_BOSS_03) return 5;
  if (kind == Enemy::_BOSS_04) return 11;
  return 50;
}

}  // namespace

// ---------------------------------------------------------------- movement

void Enemy::MoveBy(int dx, int dy) {
  // m_fSpeed is added in the direction of travel, and zero stays zero so an axis at rest does not
  // drift. With m_fSpeed 0.5, -2 becomes -2.5.
  auto push = [this](int v) {
    const float f = static_cast<float>(v);
    return v > 0 ? f + m_fSpeed : v < 0 ? f - m_fSpeed : 0.0f;
  };
  eng::Vec3 p = Placement();
  p.x += push(dx);
  p.y += push(dy);
  SetPlacement(p);
}

// Facing 1 is toward larger x. Unlike MoveBy this ignores m_fSpeed, and a negative n moves
// backward, as the dodge does.
void Enemy::MoveForward(int n) { gameObject()->localPosition.x += static_cast<float>(m_iDir == 1 ? n : -n); }

// Moves against the facing. Most hits turn the enemy toward the blow first, so this carries it
// away from the fighter.
void Enemy::PushBack(int n) { gameObject()->localPosition.x -= static_cast<float>(m_iDir == 1 ? n : -n); }

void Enemy::StepLunge() {
  // A jumping enemy gets its forward motion from MoveForward, so the lunge stands still during a
  // jump.
  if (m_bJump) return;
  gameObject()->localPosition.x += m_iDir == 1 ? m_fLunge : -m_fLunge;
  // The speed fades to zero and never turns negative. A lunge of 4 with decay 0.1 covers 4 + 3.9 +
  // ... + 0.1 = 82 units in 40 steps if the action lasts that long.
  m_fLunge = std::max(m_fLunge - m_fLungeDecay, 0.0f);
}

void Enemy::ChaseStep(int dx, int dy) {
  User* p = Player();
  // Without a fighter, or exactly on his line, the enemy moves up by dy. A negative dx backs away
  // while dy still closes on his line.
  const bool above = p && m_iY > p->m_iBADAKY;
  MoveBy(m_iDir == 1 ? dx : -dx, above ? -dy : dy);
}

bool Enemy::StepJump(float gravity) {
  gameObject()->localPosition.y += m_fJumpSpeed;
  m_fJumpSpeed -= gravity;
  // Landing needs a falling speed, so the take-off itself does not count as one. The arc ends at
  // m_iBADAKY, which must therefore keep the ground height during the flight.
  if (m_fJumpSpeed < 0 && m_iY < m_iBADAKY) {
    SetPosY(m_iBADAKY);
    // Both the position and m_iY are set to the line, so the rest of the step sees the enemy on
    // the ground and not slightly under it.
    m_iY = m_iBADAKY;
    return true;
  }
  return false;
}

bool Enemy::PlayOnceEnds(int seq) {
  // A sequence the resource lacks, or a frame pushed past its end, is over: the enemy must
  // never wait for an end that cannot come.
  const auto& list = m_pAni->m_pSeqList;
  if (seq < 0 || seq >= static_cast<int>(list.size())) return true;
  const int n = static_cast<int>(list[static_cast<size_t>(seq)].m_pFrameList.size());
  // The frame is judged only when this sequence is the current one; otherwise m_iFrame still
  // belongs to the sequence before it.
  if (n > 0 && m_pAni->m_iSeq == seq && (m_pAni->m_iFrame < 0 || m_pAni->m_iFrame >= n)) return true;
  return m_pAni->PlayOnce(seq);
}

// ---------------------------------------------------------------- actions

void Enemy::ResetStand() {
  // Clears the flags that block ChoosePattern and KeepFacingAndBand, and sets action and sequence
  // directly. m_fActionTime and the pattern count are left as they were.
  m_fLunge = 0;
  m_bPattern = m_bAttack = m_bJump = false;
  m_pAni->Rewind();
  m_iAction = _ACTION_STAND;
  m_pAni->m_iSeq = _ANI_STAND;
}

// Does the resets common to the actions, then the setup for this one. It does not clear m_bAttack,
// so an attack broken off by a hit keeps that flag until ResetStand.
void Enemy::SetAction(int a) {
  m_fActionTime = 0;
  m_bJump = false;
  m_pAni->Rewind();
  // Saved before it is overwritten; the throw case needs to know what the enemy was doing.
  const int before = m_iAction;
  m_iAction = a;
  auto jump = [this](float v) {
    m_bJump = true;
    m_fJumpSpeed = v;
  };
  auto grounded = [this] { m_iBADAKY = m_iY; };
  auto lunge = [this](float s, float d) {
    m_fLunge = s;
    m_fLungeDecay = d;
  };
  // Dropping m_bPattern stops the walk, and m_bAttack keeps new patterns, guard, dodge and turning
  // away until the attack is over.
  auto attackOn = [this] {
    m_bPattern = false;
    m_bAttack = true;
  };
  switch (a) {
    case _ACTION_ATTACK1:
      m_pCol->Rearm();
      if (m_iType == _ENEMY_03 || m_iType == _BOSS_05) lunge(4, 0.1f);
      if (m_iType == _BOSS_02) {
        PlaySound("sword_baram");
        lunge(8, 0.1f);
      }
      attackOn();
      break;
    case _ACTION_ATTACK2:
      m_pCol->Rearm();
      if (m_iAttackStyle2 == 1) lunge(m_fLungeSpeed2, 0.1f);
      if (m_iAttackStyle2 == 2 || m_iAttackStyle2 == 3) {
        lunge(m_fLungeSpeed2, 0.1f);
        jump(m_iAttackStyle2 == 2 ? 6.0f : 8.0f);
        grounded();
      }
      // The kind comes after the style, so a lunge or jump set here replaces the values the style
      // has just given.
      switch (m_iType) {
        case _ENEMY_04: PlaySound("enemy4_kihap"); break;
        case _ENEMY_05: lunge(7, 0.1f); break;
        case _ENEMY_07: jump(7); grounded(); break;
        case _BOSS_01:
        case _BOSS_04: jump(6); grounded(); break;
        case _BOSS_02: PlaySound("sword_baram"); lunge(7, 0.1f); break;
        case _BOSS_05: lunge(10, 0.5f); jump(4.5f); grounded(); break;
        default: break;
      }
      attackOn();
      break;
    case _ACTION_ATTACK3:
      m_pCol->Rearm();
      if (m_iType == _ENEMY_05) {
        // Set without a jump speed: the attack moves by its own steps, yet a light blow that lands
        // now knocks the enemy down as if it were in the air.
        m_bJump = true;
        grounded();
      } else if (m_iType == _ENEMY_07) {
        lunge(5, 0.1f);
      } else if (m_iType == _BOSS_04) {
        jump(8);
        grounded();
      } else if (m_iType == _BOSS_05) {
        jump(7);
        grounded();
      }
      attackOn();
      break;
    case _ACTION_ATTACK4:
      m_pCol->Rearm();
      attackOn();
      if (m_iType == _BOSS_05) {
        lunge(4, 0.1f);
        jump(4.5f);
        grounded();
      }
      break;
    // Keeps ChoosePattern from starting a walk over the dash; StepEnemy leaves dash out of
    // StepPattern, so no pattern moves it either.
    case _ACTION_DASH: m_bPattern = true; break;
    case _ACTION_DAMAGE2:
    case _ACTION_DAMAGE2_3:
    case _ACTION_DAMAGE3_2:
      // The ground line is not reset here. An enemy struck in mid-air falls back to the line it
      // left instead of landing at the height of the hit.
      m_bShieldFlag = false;
      jump(6);
      break;
    case _ACTION_DAMAGE2_2:
      // Refills the count that CheckCrash uses up, so further blows can land while the enemy is in
      // the air.
      m_iHitCount = 10;
      m_bShieldFlag = false;
      jump(3.5f);
      break;
    case _ACTION_DAMAGE3:
      m_bShieldFlag = false;
      jump(4);
      break;
    case _ACTION_NOOPKI: m_bPattern = true; break;
    case _ACTION_JAPKI:
      m_bJump = true;
      m_iPatternCount = 100;
      break;
    case _ACTION_DEFENSE:
      m_bPattern = true;
      m_iPatternCount = 50;
      // Pattern 0 has no moves and no counting, so the 50 is used up only by the CountPattern call
      // of the guard itself.
      m_iPattern = 0;
      break;
    case _ACTION_THROW: {
      if (User* p = Player()) {
        const eng::Vec3 up = p->gameObject()->localPosition;
        // Starts the flight 50 units behind the enemy's own facing, measured from the fighter, and
        // 10 above him.
        SetPlacement({up.x + (m_iDir == 1 ? -50.0f : 50.0f), up.y + 10, up.z});
      }
      const bool falling = before == 10 || before == 11 || before == 12 || before == 14 || before == 18 ||
                           before == 29;
      // An enemy that was already in one of the listed actions keeps its ground line; from any
      // other action the line is taken from where its feet are now.
      if (!falling) grounded();
      m_bShieldFlag = false;
      jump(7);
      break;
    }
    case _ACTION_PIHAGI:
      jump(6);
      grounded();
      break;
    case _ACTION_DAMAGE4:
      m_iHitCount = 10;
      m_bShieldFlag = false;
      // A negative start speed drives the enemy down at once, with no rise first.
      jump(-7);
      break;
    case _ACTION_UP_TO_DN:
    case _ACTION_DN_TO_UP: m_fAppearTime = 1; break;
    default: break;
  }
}

// True ends StepEnemy's step here, so the death check, the choices and the limits are skipped;
// false lets them run.
bool Enemy::ProcAction() {
  switch (m_iAction) {
    case _ACTION_STAND:
    case _ACTION_WALK: {
      const int loop = m_iAction == _ACTION_STAND ? _ANI_STAND : _ANI_WALK;
      // Catches a dead enemy that got back to standing, since CheckDeath ignores life state 3.
      if (m_iHP <= 0 && m_cLife == 3) SetAction(_ACTION_DAMAGE2);
      m_iHitCount = 4;
      m_iBADAKY = m_iY;
      m_bJump = false;
      m_pAni->PlayLoop(loop);
      return false;
    }
    case _ACTION_UP_TO_DN:
    case _ACTION_DN_TO_UP:
      m_iHitCount = 4;
      m_iBADAKY = m_iY;
      m_bJump = false;
      m_pAni->PlayLoop(_ANI_WALK);
      if (m_iAction == _ACTION_UP_TO_DN)
        MoveBy(0, -1);
      else
        MoveBy(0, 2);
      m_fAppearTime -= world().time().deltaTime;
      if (m_fAppearTime <= 0) SetAction(_ACTION_STAND);
      // Returning true keeps the band limits away, so an enemy can walk in from outside the band
      // without being pulled to its edge.
      return true;
    case _ACTION_ATTACK1:
    case _ACTION_ATTACK2:
    case _ACTION_ATTACK3:
    case _ACTION_ATTACK4:
    case _ACTION_DASH:
    case _ACTION_JAPKI_ATTACK: return ProcAttackAction();
    case _ACTION_DAMAGE1:
    case _ACTION_DAMAGE2:
    case _ACTION_DAMAGE2_2:
    case _ACTION_DAMAGE2_3:
    case _ACTION_DAMAGE3:
    case _ACTION_DAMAGE3_2:
    case _ACTION_NOOPKI:
    case _ACTION_STANDUP:
    case _ACTION_JAPKI:
    case _ACTION_DEFENSE:
    case _ACTION_THROW:
    case _ACTION_HOLDING:
    case _ACTION_DAMAGE_HOLD:
    case _ACTION_DAMAGE_10:
    case _ACTION_PIHAGI:
    case _ACTION_DAMAGE4: return ProcDamageAction();
    case _ACTION_DAMAGE2_4:
      // Nothing enters it, and the death check passes over it: never let an enemy rest there.
      ResetStand();
      return false;
    default: return false;
  }
}

// ---------------------------------------------------------------- walk patterns

void Enemy::StartPattern(int pattern) {
  m_bPattern = true;
  m_iPattern = pattern;
  // Gives 30 to 59, a count that CountPattern runs down unless the pattern reaches its goal first.
  m_iPatternCount = Global::random(30) + 30;
  SetAction(_ACTION_WALK);
}

void Enemy::EndPattern() {
  // A dead enemy is left alone, since ResetStand would stop its fall and put it back on its feet.
  if (m_iHP < 1) return;
  ResetStand();
  m_bPattern = false;
  m_bShieldFlag = false;
}

void Enemy::CountPattern() {
  if (m_iHP < 1) return;
  // The old value is tested, so a count of 30 ends the pattern on the 32nd call.
  if (m_iPatternCount-- < 0) EndPattern();
}

void Enemy::ChoosePattern() {
  // A new walk needs an enemy that is alive, idle and on the ground, with the 40-step delay after
  // a hit run out.
  if (m_bPattern || m_iPatternDelay > 0 || m_bJump || m_bAttack || m_iHP < 1) return;
  if (m_iAction == _ACTION_JAPKI || m_iAction == _ACTION_HOLDING || m_iAction == _ACTION_DAMAGE_HOLD) return;
  const int r = Global::random(PatternDraws(m_iType)) + 1;
  const bool stage = HasStage();
  const float c = stage ? CameraX() : 0;
  switch (m_iMoveClass) {
    case 0:
      // Patterns 5 and 6 are not drawn here; 3 and 4 lead into them.
      if (r <= 4 || (r >= 7 && r <= 10)) StartPattern(r);
      if (!stage) break;
      // Checked after the draw, so an enemy beyond the view drops the pattern just started for one
      // that leads back: 2 goes right, 8 goes left.
      if (m_iX < c - kViewHalf)
        StartPattern(2);
      else if (m_iX > c + kViewHalf)
        StartPattern(8);
      break;
    case 1:
      if (r <= 3) StartPattern(r);
      if (!stage) break;
      // Pattern numbers mean other moves in this class: 3 goes right and 2 goes left.
      if (m_iX < c - kViewHalf)
        StartPattern(3);
      else if (m_iX > c + kViewHalf)
        StartPattern(2);
      break;
    case 2:
      if (r <= 12 || r == 14 || r == 16) StartPattern(r);
      break;
    default: break;
  }
}

void Enemy::StepPattern() {
  if (m_iMoveClass == 1)
    StepPatternTracker();
  else
    StepPatternCommon(m_iMoveClass == 2 && m_iHP < m_iHPMAX / 2);
}

void Enemy::StepPatternCommon(bool fast) {
  User* player = Player();
  if (!player) return;
  const float px = player->m_fPX;
  const float line = player->m_iBADAKY;
  // Moves of patterns 1..12: slow, then fast (bosses of class 2 below half HP).
  struct Move {
    int dx, dy;
  };
  static constexpr Move kSlow[13] = {{0, 0},  {-2, 0}, {1, 0}, {-2, 1}, {-2, -1}, {-2, -1}, {-2, 1},
                                     {2, 0},  {-1, 0}, {2, 1}, {2, -1}, {2, 1},   {2, -1}};
  static constexpr Move kFast[13] = {{0, 0}, {-4, 0}, {4, 0}, {-4, 3}, {-4, -3}, {-4, -3}, {-4, 3},
                                     {4, 0}, {-4, 0}, {4, 3}, {4, -3}, {4, 3},   {4, -3}};
  const int p = m_iPattern;
  // Keeps the index inside the 13 entries. Entry 0 is a filler, because patterns count from 1; 14
  // and 16 move through ChaseStep below.
  if (p >= 1 && p <= 12) {
    const Move m = fast ? kFast[p] : kSlow[p];
    MoveBy(m.dx, m.dy);
  }
  auto end = [this] {
    EndPattern();
    CountPattern();
  };
  // The next leg gets a fresh count and spends the first of it in the same step.
  auto to = [this](int next) {
    StartPattern(next);
    CountPattern();
  };
  switch (p) {
    // Walks left until less than 30 units to the right of the fighter: with him at 100, it ends
    // below 130.
    case 1: m_iX < px + 30 ? end() : CountPattern(); break;
    case 2: CountPattern(); break;
    case 3: (m_iY > kBandNear || m_iX < px) ? to(5) : CountPattern(); break;
    case 4: m_iY < kBandFar ? to(6) : CountPattern(); break;
    // Patterns 5 and 6 go on to the left, from above and from below, until they cross the
    // fighter's ground line.
    case 5: m_iY < line ? end() : CountPattern(); break;
    case 6: m_iY > line ? end() : CountPattern(); break;
    case 7: m_iX > px + 30 ? end() : CountPattern(); break;
    case 8: CountPattern(); break;
    case 9:
      // Patterns 9 and 10 do not count; they last until one of these tests sends them on to 11 or
      // 12, which do.
      if (m_iY > kBandNear || m_iX > px) StartPattern(11);
      break;
    case 10:
      if (m_iY < kBandFar || m_iX > px) StartPattern(12);
      break;
    case 11: m_iY > line ? end() : CountPattern(); break;
    case 12: m_iY < line ? end() : CountPattern(); break;
    case 14:
    case 16:
      if (m_iMoveClass != 2) break;
      ChaseStep(p == 14 ? -4 : 4, 3);
      (line - 5 < m_iY && m_iY < line + 5) ? end() : CountPattern();
      break;
    default: break;
  }
}

void Enemy::StepPatternTracker() {
  User* player = Player();
  if (!player) return;
  const float line = player->m_iBADAKY;
  switch (m_iPattern) {
    case 1:
      MoveBy(player->m_fPX < m_iX ? -2 : 2, 0);
      MoveBy(0, m_iBADAKY < line ? 2 : -2);
      // The window of -9 to 4 is the one the close attacks use, so the approach stops where such a
      // blow can be tried. This pattern has no count and ends only here.
      if (m_iBADAKY - 9 < line && line < m_iBADAKY + 4 && m_iHP > 0) {
        ResetStand();
        m_bPattern = false;
        m_bShieldFlag = false;
      }
      break;
    case 2:
      // The difference of two draws lies between -2 and 2 and is most often 0, which gives a
      // wavering path without a lasting drift.
      MoveBy(-3, Global::random(3) - Global::random(3));
      CountPattern();
      break;
    case 3:
      MoveBy(3, Global::random(3) - Global::random(3));
      CountPattern();
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- the fixed step

void Enemy::TryGuardAndDodge() {
  User* p = Player();
  if (m_bJump || !p || p->m_iMove != User::kAttack) return;
  // The flag only arms the guard; CheckCrash raises it when a blow arrives. The draw is repeated
  // on each step of the fighter's attack, so a longer attack is more likely to meet a guard.
  if (Global::random(5) == 1 && m_bEnemyDefenseFlag && !m_bAttack) m_bShieldFlag = true;
  if (Global::random(5) == 1 && m_bEnemyPihagiFlag && !m_bAttack) m_bPihagiFlag = true;
}

void Enemy::KeepFacingAndBand() {
  // In a jump y includes the height, so clamping it to the band would cut the arc; during an
  // attack the facing must stay as it was.
  if (m_bJump || m_bAttack) return;
  switch (m_iAction) {
    // These are plain action numbers, so a change to the _ACTION_ values has to be carried over
    // here.
    case 10: case 14: case 16: case 17: case 18: case 23: case 24: case 29: case 100: case 110: return;
    default: break;
  }
  if (User* p = Player()) m_iDir = m_iX > p->m_fPX ? 2 : 1;
  if (m_iY < kBandNear)
    SetPosY(kBandNear);
  else if (m_iY > kBandFar)
    SetPosY(kBandFar);
}

void Enemy::KeepInView() {
  if (m_iMove == 0 || !HasStage()) return;
  // The limit lies one body width beyond the view. With the camera at 0 and a width of 60, x is
  // held between -260 and 260.
  if (m_iX < CameraX() - kViewHalf - static_cast<float>(Width()))
    SetPosX(CameraX() - kViewHalf - static_cast<float>(Width()));
  else if (m_iX > CameraX() + kViewHalf + static_cast<float>(Width()))
    SetPosX(CameraX() + kViewHalf + static_cast<float>(Width()));
}

void Enemy::StepEnemy() {
  if (m_bAlphaFlag) ProcFade();
  // Life state 5 is the time after a boss gets up, when CheckCrash refuses blows. From a count of
  // 0 it ends on the 52nd step, and it runs on during hit-stop.
  if (m_cLife == 5 && m_iBlinkCount++ > 50) m_cLife = 1;

  // With no fighter (gone between lives, or a bare scene) the enemy is out of everyone's reach,
  // but its step still runs, so a hold or a catch can end and a dead enemy can die.
  User* player = Player();
  const int d = player ? std::abs(static_cast<int>(m_iX) - static_cast<int>(player->m_fPX)) : kNoFighterDistance;
  m_iDistance = m_iDistance1 = d;

  // An enemy that has not been set moving just stands; a hit sets m_iMove and so ends the wait.
  if (m_iMove == 0 && !ProcWaiting()) {
    m_pAni->PlayLoop(_ANI_STAND);
    return;
  }
  if (m_bFaceUpdate)
    if (PlayManager* pm = PlayManager::Instance())
      if (pm->SetFace(m_iType, static_cast<float>(m_iHP), static_cast<float>(m_iHPMAX))) m_bFaceUpdate = false;
  // Life states as used here: 0 is gone, 1 alive, 2 dying, 3 dead but still falling, 5 just risen.
  // Only 0 and 2 leave the normal step.
  if (m_cLife == 0) return;
  if (m_cLife == 2) {
    ProcDying();
    return;
  }
  // Hit-stop freezes the action and the choices, and the step that uses up the time is still a
  // frozen one.
  if (m_bHitStop) {
    m_fHitStop -= world().time().fixedDeltaTime;
    if (m_fHitStop <= 0) m_bHitStop = false;
    return;
  }
  if (ProcAction()) return;
  CheckDeath();
  if (m_iPatternDelay > 0) --m_iPatternDelay;
  TryGuardAndDodge();
  ChoosePattern();
  // Comes after the pattern choice, so an attack replaces a walk begun in this same step and
  // clears m_bPattern before the walk is stepped.
  ChooseAttack(player);
  if (m_bPattern && m_iAction != _ACTION_DASH && m_iAction != _ACTION_JAPKI && m_iAction != _ACTION_HOLDING &&
      m_iAction != _ACTION_DAMAGE_HOLD)
    StepPattern();
  KeepFacingAndBand();
  KeepInView();
}

// ---------------------------------------------------------------- follow

eng::Routine Enemy::StartFollow(float duration) {
  const eng::Vec3 start = Placement();
  float run = 0;
  for (;;) {
    User* p = Player();
    if (!p) co_return;
    run += world().time().deltaTime;
    // The start is fixed but the target is read anew each frame, so at half the duration the enemy
    // is halfway between its start and where the fighter is now. A duration of 0 goes straight to
    // him.
    const float f = duration > 0 ? std::clamp(run / duration, 0.0f, 1.0f) : 1.0f;
    const eng::Vec3 target = p->gameObject()->localPosition;
    SetPlacement(start + (target - start) * f);
    co_await eng::NextFrame{};
    if (run >= duration) co_return;
    if (p->m_cDamageType > 8 || p->m_iDamageCount > p->MAX_DAMAGE || p->m_iLifeTime > 0) co_return;
  }
}

}  // namespace fight
