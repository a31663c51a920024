/*
 * Decides when an enemy attacks, then carries the chosen attack through to its end. ChooseAttack
 * compares distance and ground lines with the fighter, runs a wait counter for the attack and
 * enters it through SetAction, which prepares the lunge or jump. On later steps ProcAttackAction
 * moves the enemy and plays the sequence, while CheckAttackBox tests the current frame's box
 * against the fighter. An attack normally ends in Done or ResetStand, because m_bAttack must be
 * cleared before the enemy can pick a walk pattern or turn again.
 */
#include <cmath>

#include "core/global.h"
#include "engine/world.h"
#include "fight/enemy/enemy.h"
#include "fight/play/play_manager.h"
#include "fight/user/user.h"

namespace fight {

using core::Global;

namespace {

// A box with this value leads to a hold instead of a blow sound; see the end of CheckAttackBox.
constexpr int kGrabValue = 20;
constexpr int kGrabSide = 60;

// Both bounds are exclusive and relative to the enemy's ground line. With the enemy at -100 and
// the bounds -9 and 4, the fighter's line must lie between -109 and -96.
bool InLine(const Enemy& e, const User& p, float lo, float hi) {
  return e.m_iBADAKY + lo < p.m_iBADAKY && p.m_iBADAKY < e.m_iBADAKY + hi;
}

}  // namespace

// Only _BOSS_02 uses draw, and a draw outside 0 to 2 falls back to the first sword sound. For the
// other kinds the box value picks the sound, with damage1 for any value not listed.
const char* Enemy::BlowSound(int kind, int value, int draw) {
  if (kind == _BOSS_02) {
    static constexpr const char* kSword[3] = {"sword_damage1", "sword_damage2", "sword_damage3"};
    return kSword[draw < 0 || draw > 2 ? 0 : draw];
  }
  switch (value) {
    case 2:
    case 5: return "damage2";
    case 3:
    case 4: return "damage3";
    default: return "damage1";
  }
}

// Counts calls, not time. The old value is compared, so with wait 50 the first 51 calls fail and
// the 52nd succeeds and starts the count again.
bool Enemy::TryAttack(int& counter, int wait) {
  if (counter++ > wait) {
    counter = 0;
    return true;
  }
  return false;
}

// ResetStand has to come first: it clears m_bPattern and sets the stand action, so after
// StartPattern it would cancel the walk just begun.
void Enemy::Done() {
  ResetStand();
  StartPattern(1);
}

// ---------------------------------------------------------------- deciding

void Enemy::ChooseAttack(User* player) {
  if (!player) return;
  // Attacks start only from these three actions, so a blow, a fall or an attack under way is not
  // interrupted. Dash is included, which lets a close attack cut a dash short.
  if (m_iAction != _ACTION_STAND && m_iAction != _ACTION_WALK && m_iAction != _ACTION_DASH) return;
  const User& p = *player;
  const int d = m_iDistance;
  auto inLine = [&](float lo, float hi) { return InLine(*this, p, lo, hi); };
  auto attack1 = [&](float lo, float hi, int action) {
    // The order of the test matters: the wait counter advances only on steps when the fighter is
    // in line, and it keeps its count when he steps out.
    if (inLine(lo, hi) && TryAttack(m_iAttackWait, m_iAttackWaitMax)) SetAction(action);
  };
  auto attack2 = [&](float lo, float hi, int action) {
    if (inLine(lo, hi) && TryAttack(m_iAttackWait2, m_iAttackWaitMax2)) SetAction(action);
  };
  auto attack3 = [&](float lo, float hi, int action) {
    if (inLine(lo, hi) && TryAttack(m_iAttackWait3, m_iAttackWaitMax3)) SetAction(action);
  };
  auto attack4 = [&](float lo, float hi, int action) {
    if (inLine(lo, hi) && TryAttack(m_iAttackWait4, m_iAttackWaitMax4)) SetAction(action);
  };

  if (m_iAttackStyle == 0) {
    auto plain = [&] {
      if (d < m_iAttackRange) attack1(-20, 20, _ACTION_ATTACK1);
    };
    // With a second attack present, a draw on each step decides which of the two may count, so
    // each wait counter advances on only part of the steps.
    if (m_iAttackStyle2 == -1) {
      plain();
    } else if (Global::random(2) == 0) {
      plain();
    } else if (d < m_iAttackRange2) {
      attack2(-20, 20, _ACTION_ATTACK2);
    }
    return;
  }

  switch (m_iType) {
    case _ENEMY_04:
    case _BOSS_03:
      // The ranges are tried from near to far and only the first that fits is used, so the far
      // attack's counter rests while the fighter is close.
      if (d < m_iAttackRange)
        attack1(-9, 4, _ACTION_ATTACK1);
      else if (d < m_iAttackRange2)
        attack2(-15, 15, _ACTION_ATTACK2);
      break;
    case _BOSS_01:
      if (d < m_iAttackRange)
        attack1(-9, 4, _ACTION_ATTACK1);
      else if (d < m_iAttackRange2)
        attack2(-10, 5, _ACTION_ATTACK2);
      break;
    case _BOSS_02:
      if (d < m_iAttackRange)
        attack1(-19, 14, _ACTION_ATTACK1);
      else if (d < m_iAttackRange2)
        attack2(-45, 45, _ACTION_DASH);
      // The far choice is a dash, not a blow: ProcAttackAction turns it into attack 2 once the
      // distance is 99 or less.
      break;
    case _BOSS_04:
      // Below 200 HP the third attack's wait becomes 50, and nothing here raises it again.
      if (m_iHP < 200) m_iAttackWaitMax3 = 50;
      if (d < m_iAttackRange)
        attack1(-9, 4, _ACTION_ATTACK1);
      else if (d < m_iAttackRange2)
        attack2(-15, 15, _ACTION_ATTACK2);
      else if (d < m_iAttackRange3)
        attack3(-55, 55, _ACTION_ATTACK3);
      break;
    case _BOSS_05:
      if (d < m_iAttackRange) {
        // Two attacks share one wait counter; the draw between them is made only after the wait
        // has run out.
        if (inLine(-9, 4) && TryAttack(m_iAttackWait, m_iAttackWaitMax))
          SetAction(Global::GetProbabilty(0.5) ? _ACTION_ATTACK1 : _ACTION_ATTACK3);
      } else if (d < m_iAttackRange2) {
        if (inLine(-15, 15) && TryAttack(m_iAttackWait2, m_iAttackWaitMax2))
          SetAction(Global::GetProbabilty(0.5) ? _ACTION_ATTACK2 : _ACTION_ATTACK4);
      }
      break;
    case _ENEMY_05:
      // These tests are independent, so several counters can advance in one step. If two waits run
      // out together, the later SetAction wins.
      if (d < m_iAttackRange) attack1(-9, 4, _ACTION_ATTACK1);
      if (d < m_iAttackRange2) attack2(-15, 15, _ACTION_ATTACK2);
      if (d < m_iAttackRange3) attack3(-25, 25, _ACTION_ATTACK3);
      if (d < m_iAttackRange4) attack4(-15, 15, _ACTION_ATTACK4);
      break;
    case _ENEMY_07:
      if (d < m_iAttackRange) attack1(-9, 4, _ACTION_ATTACK1);
      if (d < m_iAttackRange2) attack2(-15, 15, _ACTION_ATTACK2);
      if (d < m_iAttackRange3) attack3(-25, 25, _ACTION_DASH);
      // A fighter already grabbed is left out, so the grab cannot be started on him a second time.
      if (d < m_iAttackRange4 && p.m_iMove != User::kGrabbed) attack4(-10, 5, _ACTION_ATTACK4);
      break;
    default: break;
  }
}

// ---------------------------------------------------------------- attack steps

bool Enemy::ProcAttackAction() {
  // CheckDeath passes over life state 3, so a dead enemy found in one of these attacks is knocked
  // down here instead.
  if ((m_iAction == _ACTION_ATTACK1 || m_iAction == _ACTION_ATTACK2) && m_iHP <= 0 && m_cLife == 3) {
    SetAction(_ACTION_DAMAGE2);
    return false;
  }
  const float dt = world().time().deltaTime;
  // Moves the ground line to the feet. Leaps must not call this in flight, because StepJump
  // detects landing by comparing m_iY with m_iBADAKY.
  auto grounded = [this] { m_iBADAKY = m_iY; };
  auto newFrame = [this] { return m_pAni->m_iTick == 0; };
  // Plays the sequence once and tests its boxes; ends the attack when the sequence ends.
  auto strike = [&](int seq, bool everyStep) {
    // The end is tested before the box: Done has changed m_iAction by then, and a box lookup would
    // use the walk action. Lunging attacks pass everyStep because the enemy moves within a frame;
    // the others test once, on a frame's first tick.
    if (PlayOnceEnds(seq)) {
      Done();
      return;
    }
    if (everyStep || newFrame()) CheckAttackBox(m_iAction, m_pAni->m_iFrame);
  };
  // A jump attack: forward, then down the arc; ends on landing.
  auto leap = [&](int forward, float gravity, int seq) {
    MoveForward(forward);
    const bool landed = StepJump(gravity);
    // The sequence loops because the flight lasts as long as the arc, not as long as the
    // animation.
    m_pAni->PlayLoop(seq);
    if (landed) {
      Done();
      return;
    }
    CheckAttackBox(m_iAction, m_pAni->m_iFrame);
  };
  // True on the first tick of one frame, so a shot tied to that frame is launched once and not on
  // every step the frame is shown.
  auto firstTickOf = [this](int frame) { return m_pAni->m_iFrame == frame && m_pAni->m_iTick == 0; };
  auto launch = [this](int kind, float dx, float dy, float speed, float life, int slot) {
    if (PlayManager* pm = PlayManager::Instance())
      pm->AddEnemyJang(kind, m_iX + (m_iDir == 2 ? -dx : dx), m_iY + dy, speed, 0,
                       static_cast<int>(m_iBADAKY), life, m_iDir, slot);
  };
  auto standWhenOver = [this](int seq) {
    if (PlayOnceEnds(seq)) {
      // SetAction leaves m_bAttack set when it enters the stand; ResetStand clears it, and without
      // that the enemy could neither choose a pattern nor turn.
      SetAction(_ACTION_STAND);
      ResetStand();
    }
  };

  switch (m_iAction) {
    case _ACTION_ATTACK1:
      if (m_iAttackStyle == 0) {
        strike(_ANI_ATTACK1, false);
      } else if (m_iType == _BOSS_02) {
        // Only the vertical part chases the fighter's ground line; the forward motion comes from
        // the lunge.
        ChaseStep(0, 3);
        StepLunge();
        grounded();
        strike(_ANI_ATTACK1, true);
      } else if (m_iType == _BOSS_05) {
        StepLunge();
        grounded();
        strike(_ANI_ATTACK1, true);
      } else {
        grounded();
        strike(_ANI_ATTACK1, false);
      }
      break;

    case _ACTION_ATTACK2:
      switch (m_iType) {
        case _ENEMY_04:
          grounded();
          m_pAni->PlayLoop(_ANI_ATTACK2);
          if (newFrame()) CheckAttackBox(m_iAction, m_pAni->m_iFrame);
          ChaseStep(5, 1);
          // This attack is ended by time, not by its sequence. SetAction set m_fActionTime to zero
          // when the attack began.
          m_fActionTime += dt;
          if (m_fActionTime > 1) Done();
          break;
        case _ENEMY_05:
          StepLunge();
          strike(_ANI_ATTACK2, true);
          break;
        case _ENEMY_07: leap(3, 0.3f, _ANI_ATTACK2); break;
        case _BOSS_01:
        case _BOSS_04: leap(2, 0.4f, _ANI_ATTACK2); break;
        case _BOSS_02:
          StepLunge();
          grounded();
          strike(_ANI_ATTACK2, true);
          break;
        case _BOSS_03:
          if (firstTickOf(1)) {
            PlaySound("bullet");
            launch(11, 30, 41, 12, 1.0f, 5);
          }
          grounded();
          standWhenOver(_ANI_ATTACK2);
          break;
        case _BOSS_05: leap(8, 0.6f, _ANI_ATTACK2); break;
        default:
          if (m_iAttackStyle2 == 0) {
            strike(_ANI_ATTACK2, false);
          } else if (m_iAttackStyle2 == 1) {
            StepLunge();
            strike(_ANI_ATTACK2, false);
          } else if (m_iAttackStyle2 == 2 || m_iAttackStyle2 == 3) {
            // The cast drops the fraction, so a speed of 3.7 moves 3 units a step.
            MoveForward(static_cast<int>(m_fLungeSpeed2));
            const bool landed = StepJump(0.3f);
            if (landed) {
              Done();
              break;
            }
            // The result is ignored on purpose of the arc: landing, tested above, ends this attack
            // even if the sequence finished earlier.
            PlayOnceEnds(_ANI_ATTACK2);
            CheckAttackBox(m_iAction, m_pAni->m_iFrame);
          }
          break;
      }
      break;

    case _ACTION_ATTACK3:
      switch (m_iType) {
        case _ENEMY_05:
          // The target follows the fighter during frame 0 and is then fixed, so he can still move
          // out of the way afterwards.
          if (m_pAni->m_iFrame < 1) {
            if (User* p = Player()) m_vLeapTarget = p->gameObject()->localPosition;
          } else {
            // From where the enemy stands, 5 % of the way to the target each step.
            const eng::Vec3 at = Placement();
            const eng::Vec3 to = m_vLeapTarget - at;
            // The share is taken from what is left: 100 units away gives 5, then 4.75, so the
            // approach slows down and the sequence's end stops it. Depth z is kept.
            SetPlacement({at.x + to.x * 0.05f, at.y + to.y * 0.05f, at.z});
          }
          grounded();
          strike(_ANI_ATTACK3, false);
          break;
        case _ENEMY_07:
          StepLunge();
          grounded();
          strike(_ANI_ATTACK3, true);
          break;
        case _BOSS_04:
          // Throws repeat every 0.3 during the jump. SetAction does not touch this delay, so what
          // is left of it carries over into the next attack.
          m_fThrowDelay -= dt;
          if (m_fThrowDelay <= 0) {
            m_fThrowDelay = 0.3f;
            PlaySound("shuryutan_throw");
            launch(12, 0, 0, 0, 1.0f, 6);
          }
          if (StepJump(0.2f)) {
            ResetStand();
            SetAction(_ACTION_STAND);
          }
          m_pAni->PlayLoop(_ANI_ATTACK3);
          break;
        case _BOSS_05: leap(2, 0.3f, _ANI_ATTACK3); break;
        default: break;
      }
      break;

    case _ACTION_ATTACK4:
      switch (m_iType) {
        case _ENEMY_05:
          if (firstTickOf(2)) {
            PlaySound("knife");
            launch(5, 60, 40, 8, 5.0f, 4);
          }
          grounded();
          standWhenOver(_ANI_ATTACK4);
          break;
        case _ENEMY_07:
          // The close-in grab: its box carries the grab value, so a hit holds the fighter.
          grounded();
          strike(_ANI_ATTACK4, false);
          break;
        case _BOSS_05: leap(7, 0.3f, _ANI_ATTACK4); break;
        default:
          // No kind but these three enters attack 4; any other stands up rather than freeze.
          ResetStand();
          SetAction(_ACTION_STAND);
          break;
      }
      break;

    case _ACTION_DASH:
      if (m_iType == _ENEMY_07) {
        ChaseStep(5, 1);
        // SetAction zeroes m_fActionTime, so the time limit at the end of this case does not
        // cancel the attack just entered on an ordinary short step.
        if (m_iDistance <= 79) SetAction(_ACTION_ATTACK3);
      } else if (m_iType == _BOSS_02) {
        ChaseStep(7, 3);
        if (m_iDistance <= 99) SetAction(_ACTION_ATTACK2);
      }
      grounded();
      m_pAni->PlayLoop(_ANI_DASH);
      m_fActionTime += dt;
      if (m_fActionTime > 1) Done();
      break;

    case _ACTION_JAPKI_ATTACK:
      if (PlayOnceEnds(_ANI_JAPKI_ATTACK)) {
        ResetStand();
        SetAction(_ACTION_STAND);
      }
      break;

    default: break;
  }
  return false;
}

// ---------------------------------------------------------------- the blow test

void Enemy::CheckAttackBox(int action, int frame) {
  // The caller passes the action and frame whose box is to be tested. Every refusal returns before
  // Spend, so a box that has not hit can still do so on a later step.
  User* p = Player();
  if (!p) return;
  if (p->m_iAniNumber == 11 || p->m_iMove == User::kPickUp || p->m_iMove == User::kGrabbed) return;
  const int t = m_pCol->GetAttackType(action, frame);
  if (t < 1) return;
  const int x1 = m_pCol->GetX1(action, frame), x2 = m_pCol->GetX2(action, frame);
  const int y1 = m_pCol->GetY1(action, frame), y2 = m_pCol->GetY2(action, frame);
  const int x = static_cast<int>(m_iX), y = static_cast<int>(m_iY);
  // Offsets are mirrored when facing 2. At x 100 with offsets 20 and 60, facing 1 gives 120 to 160
  // and facing 2 gives 40 to 80, so left stays below right.
  const int left = m_iDir == 2 ? x - x2 : x + x1;
  const int right = m_iDir == 2 ? x - x1 : x + x2;
  // Box offsets grow downward while world y grows upward. At y -100, offsets -80 and -40 give top
  // -20 and bottom -60.
  const int bottom = y - y2, top = y - y1;
  if (!p->CheckCrash_Enemy(left, bottom, right, top, static_cast<int>(m_iBADAKY), m_iDir, t, m_iAttackPower)) return;
  if (t == kGrabValue) {
    if (PlayManager* pm = PlayManager::Instance()) pm->m_pEnemy = this;
    const eng::Vec3 e = Placement();
    // The fighter is set 60 units to the side his own facing points away from, which leaves him
    // facing the enemy at the same height and depth.
    p->gameObject()->localPosition = {e.x + (p->m_iDir == 1 ? -kGrabSide : kGrabSide), e.y, e.z};
    SetAction(_ACTION_JAPKI_ATTACK);
  } else {
    PlaySound(BlowSound(m_iType, t, m_iType == _BOSS_02 ? Global::random(3) : 0));
  }
  // Uses the action and frame passed in, since after a grab m_iAction already names the hold.
  // SetAction calls Rearm when the next attack starts.
  m_pCol->Spend(action, frame);
}

}  // namespace fight
