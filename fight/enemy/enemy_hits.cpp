// What hits do to an enemy: the fighter's blows, projectiles and thrown bodies, guard and
// dodge, hit-stop, the damage actions, being held and thrown, death and the kill reward.
#include <algorithm>
#include <string>

#include "core/global.h"
#include "core/sound_manager.h"
#include "engine/log.h"
#include "engine/world.h"
#include "fight/enemy/enemy.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/hud/level_up_process.h"
#include "fight/jang/jang.h"
#include "fight/object/object_item_manager.h"
#include "fight/play/play_manager.h"
#include "fight/pool/effect_manager.h"
#include "fight/user/user.h"

namespace fight {

using core::Global;

namespace {

constexpr int kHitSpark = 0;
constexpr int kGuardSpark = 2;
// A hit needs the two ground lines to differ by less than this, so overlapping boxes at different
// depths do not count.
constexpr float kLane = 10;
constexpr int kMissOneIn = 5;          // one blow in five that meets every condition misses
constexpr int kHoldAttackDamage = 14;  // a knee while held
constexpr int kThrowDamage = 20;       // landing after a throw, fighter 2's slam
constexpr int kDyingSteps = 100;
constexpr int kKillExp = 1;
constexpr int kKillCoin = 10;
constexpr int kKneeAni = 13;           // the fighter's knee while holding
constexpr int kShortHitAni = 14;       // a fighter animation whose blows stop both for less

// A box with its edges in order: the fighter's blow box comes upper edge first.
struct Box {
  int x1, y1, x2, y2;
};
// Edges 120, -20, 160, -60 come out as 120, -60, 160, -20.
Box Ordered(int x1, int y1, int x2, int y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

bool Overlaps(const Box& a, const Box& b) {
  return Global::HITCHECK(static_cast<float>(a.x1), static_cast<float>(a.y1), static_cast<float>(a.x2),
                          static_cast<float>(a.y2), static_cast<float>(b.x1), static_cast<float>(b.y1),
                          static_cast<float>(b.x2), static_cast<float>(b.y2));
}

bool FallingOrThrown(int action) {
  // Plain action numbers, to be kept in step with the _ACTION_ values.
  switch (action) {
    case 10: case 11: case 12: case 14: case 15: case 16: case 17: case 18: case 22: case 29: return true;
    default: return false;
  }
}

// Relies on the numeric order of the actions: whatever lies between these two counts as bouncing,
// and blows and projectiles pass it by.
bool Bouncing(int action) { return action >= Enemy::_ACTION_DAMAGE3 && action <= Enemy::_ACTION_STANDUP; }

void Sound(const std::string& key) {
  if (key.empty()) return;
  if (core::SoundManager* s = core::SoundManager::Instance()) s->PlaySound(key);
}

}  // namespace

// ---------------------------------------------------------------- geometry

namespace {

// The enemy's body: its drawn width around x, its height above its feet.
Box BodyOf(const Enemy& e, int width, int height) {
  // The feet are the lower edge. At x 100 a width of 50 spans 75 to 125; halving drops the odd
  // unit.
  const int x = static_cast<int>(e.m_iX), y = static_cast<int>(e.m_iY);
  return {x - width / 2, y, x + width / 2, y + height};
}

// Uses the ground line and not the height, so an enemy in the air can still be hit from the lane
// it jumped in.
bool InLane(const Enemy& e, float ground) { return ground > e.m_iBADAKY - kLane && ground < e.m_iBADAKY + kLane; }

void Spark(const Enemy& e, int kind, int width, int height, float order) {
  EffectManager* fx = EffectManager::Instance();
  if (!fx) return;
  // Scatters the spark across the body's width and over the lower half of its height.
  const int x = static_cast<int>(e.m_iX) + Global::random(width) - width / 2;
  const int y = static_cast<int>(e.m_iY) + Global::random(height / 2);
  fx->AddEffect(kind, static_cast<float>(x), static_cast<float>(y), order);
}

}  // namespace

void Enemy::SetHitTime(float seconds) {
  // A stop already running is neither extended nor shortened; the first one set counts.
  if (m_bHitStop) return;
  m_bHitStop = true;
  m_fHitStop = seconds;
}

// ---------------------------------------------------------------- the fighter's blow

bool Enemy::CheckCrash(int x1, int y1, int x2, int y2, int type, int damage, User* player) {
  // Returns true when the blow was taken, by hit or by guard. A boss that has just risen and an
  // enemy still waiting to enter are passed over.
  if (!player || type < 1 || Bouncing(m_iAction) || m_cLife == 5 || m_iWaitType > 0) return false;
  const int w = Width(), h = BodyHeight();
  const bool reaches = Overlaps(Ordered(x1, y1, x2, y2), BodyOf(*this, w, h)) && InLane(*this, player->m_iBADAKY);
  const float order = static_cast<float>(static_cast<int>(player->m_iBADAKY));

  if (m_iAction == _ACTION_DEFENSE && m_bEnemyDefenseFlag) {
    // The guard stance blocks the first blow that reaches it and ignores the rest.
    if (!reaches || m_iHitCount < 1) return false;
    m_iHitCount = 0;
    Spark(*this, kGuardSpark, w, h, order);
    Sound("defense");
    return true;
  }
  // m_bDamageFlag lets one blow hurt only once: the hit clears it, and it has to be set again
  // before the next.
  if (!reaches || !m_bDamageFlag || m_iHitCount < 1) return false;
  if (m_bEnemyDefenseFlag && m_bShieldFlag) {
    Spark(*this, kGuardSpark, w, h, order);
    Sound("defense");
    SetAction(_ACTION_DEFENSE);
    // A count of 0 makes the guard ignore the blows that follow; standing or walking brings it
    // back to 4.
    m_iHitCount = 0;
    return true;
  }
  // A miss leaves the damage flag set: the same blow may land on a later step.
  if (Global::GetProbabilty(1.0 / kMissOneIn)) return false;

  // Light blows cost nothing unless the enemy is already knocked up, which limits how often it can
  // be struck in the air.
  if (type > 1 || m_iAction == _ACTION_DAMAGE2) --m_iHitCount;
  m_iHP -= damage;
  m_bDamageFlag = false;
  m_bFaceUpdate = true;
  m_iMove = 1;
  m_iPatternDelay = 40;
  m_bPattern = false;
  // Turns the enemy toward the fighter, so PushBack sends it away from him. Types 3 and 4 keep the
  // facing it had.
  if (type != 3 && type != 4) m_iDir = player->m_iDir == 1 ? 2 : 1;
  Sound(player->m_szDamage);
  // A light blow that kills becomes a knockdown, since death is completed at the end of the fall.
  if (type == 1 && m_iHP < 1) type = 2;
  m_pAni->Rewind();

  bool stop = true;
  switch (type) {
    // m_bJump is read before SetAction clears it, so an enemy struck in the air falls instead of
    // flinching.
    case 1: SetAction(m_bJump ? _ACTION_DAMAGE2 : _ACTION_DAMAGE1); break;
    case 2: SetAction(_ACTION_DAMAGE2); break;
    case 3: SetAction(_ACTION_DAMAGE2_2); break;
    case 4: SetAction(_ACTION_DAMAGE2_3); break;
    case 5: SetAction(_ACTION_DAMAGE4); break;
    case 6:
      // Caught for the throw: the spark of this blow is drawn at the fighter.
      m_iX = static_cast<float>(static_cast<int>(player->m_fPX));
      m_iY = static_cast<float>(static_cast<int>(player->m_fPY));
      SetAction(_ACTION_JAPKI);
      // Replaces the facing set above: a caught enemy faces the same way as the fighter.
      m_iDir = player->m_iDir == 2 ? 2 : 1;
      break;
    case 10: SetAction(m_bJump ? _ACTION_DAMAGE2 : _ACTION_DAMAGE_10); break;
    default: stop = false; break;  // 7 to 9 and above 10: damage only
  }
  if (stop) {
    // Both sides freeze together, for a time that depends on the fighter's animation.
    if (player->m_iAniNumber == kShortHitAni) {
      SetHitTime(m_fHitTime);
      player->SetHitTime(m_fHitTime);
    } else {
      SetHitTime(m_fHitTime2);
      player->SetHitTime(m_fUserHitTime);
    }
  }
  Spark(*this, kHitSpark, w, h, order);
  // Slow motion is for a boss's end: a blow that takes the last HP, or one that lands outside
  // normal life.
  if (m_bBoss && (m_cLife != 1 || m_iHP <= 0))
    if (PlayManager* pm = PlayManager::Instance()) pm->InitSlowMotion();
  return true;
}

// ---------------------------------------------------------------- the fighter's projectile

bool Enemy::CheckCrashJang(int x1, int y1, int x2, int y2, int type, int damage, Jang* jang) {
  // True means an unguarded hit. A guarded projectile returns false, yet its m_bJangLife is
  // cleared too. The hit count plays no part here.
  if (!jang || type < 1 || Bouncing(m_iAction) || m_iWaitType > 0) return false;
  const int w = Width(), h = BodyHeight();
  const float ground = static_cast<float>(jang->m_iBADAKY);
  const bool reaches = Overlaps(Ordered(x1, y1, x2, y2), BodyOf(*this, w, h)) && InLane(*this, ground);
  auto block = [&] {
    Spark(*this, kGuardSpark, w, h, ground);
    Sound("defense");
    SetHitTime(m_fHitTime);
    jang->m_bJangLife = false;
  };
  if (m_iAction == _ACTION_DEFENSE && m_bEnemyDefenseFlag) {
    // Unlike with blows, the guard stance stops each projectile that reaches it, not just the
    // first.
    if (reaches) block();
    return false;
  }
  if (!reaches || !m_bDamageFlag) return false;
  if (m_bEnemyDefenseFlag && m_bShieldFlag) {
    Spark(*this, kGuardSpark, w, h, ground);
    SetAction(_ACTION_DEFENSE);
    Sound("defense");
    SetHitTime(m_fHitTime);
    jang->m_bJangLife = false;
    return false;
  }
  m_iHP -= damage;
  m_bDamageFlag = false;
  m_bPattern = false;
  m_bFaceUpdate = true;
  m_iMove = 1;
  m_iPatternDelay = 40;
  m_iDir = jang->m_iDir == 1 ? 2 : 1;
  Sound(jang->m_szDamage);
  if (m_cLife != 1 || m_iHP <= 0) {
    // As with blows, a light hit that kills must knock the enemy down so that it can die.
    if (type == 1) type = 2;
    if (m_bBoss)
      if (PlayManager* pm = PlayManager::Instance()) pm->InitSlowMotion();
  }
  m_pAni->Rewind();
  // Types other than 1 and 2 take HP but cause no reaction and no hit-stop.
  if (type == 2) {
    SetHitTime(m_fHitTime2);
    SetAction(_ACTION_DAMAGE2);
  } else if (type == 1) {
    SetHitTime(m_fHitTime2);
    SetAction(m_bJump ? _ACTION_DAMAGE2 : _ACTION_DAMAGE1);
  }
  Spark(*this, kHitSpark, w, h, static_cast<float>(static_cast<int>(m_iBADAKY)));
  jang->m_bJangLife = false;
  return true;
}

// ---------------------------------------------------------------- a thrown enemy's body

bool Enemy::CheckCrashThrow(int x1, int y1, int x2, int y2, int type, int damage, int facing, User* player) {
  // Bodies already falling or dead are passed over, so one throw does not knock down the same
  // enemy again in its fall.
  if (!player || type < 1 || FallingOrThrown(m_iAction) || m_iWaitType > 0 || m_iHP <= 0) return false;
  const int w = Width(), h = BodyHeight();
  if (!Overlaps(Ordered(x1, y1, x2, y2), BodyOf(*this, w, h)) || !InLane(*this, player->m_iBADAKY) ||
      !m_bDamageFlag)
    return false;
  m_iHP -= damage;
  if (m_bBoss && (m_iHP <= 0 || m_cLife != 1))
    if (PlayManager* pm = PlayManager::Instance()) pm->InitSlowMotion();
  m_bDamageFlag = false;
  m_bPattern = false;
  m_iPatternDelay = 40;
  m_bFaceUpdate = true;
  m_iMove = 1;
  // Takes the thrown enemy's facing. Both move by PushBack, so the struck one is carried the same
  // way as the body that hit it.
  m_iDir = facing;
  Sound("throw_damage");
  m_pAni->Rewind();
  if (type == 2) {
    SetAction(_ACTION_DAMAGE2);
    SetHitTime(m_fHitTime2);
  }
  Spark(*this, kHitSpark, w, h, static_cast<float>(static_cast<int>(player->m_iBADAKY)));
  return true;
}

// ---------------------------------------------------------------- damage, held, thrown

bool Enemy::ProcDamageAction() {
  User* player = Player();
  auto grounded = [this] { m_iBADAKY = m_iY; };
  // Pattern 0 has no moves, and m_bJump keeps new patterns and the band limits off during the
  // flight.
  auto airborne = [this] {
    m_iPattern = 0;
    m_bJump = true;
  };
  auto land = [this](int next, bool koong) {
    if (koong) Sound("koong");
    SetAction(next);
  };
  // The thrown-body test: the flying enemy knocks down those it meets and breaks props.
  auto thrownBody = [this, player] {
    // The box reaches 35 to each side and 10 up and down from the thrown enemy, which pauses
    // briefly when it strikes another.
    EnemyManager* em = EnemyManager::Instance();
    if (!em || !player) return;
    const int x = static_cast<int>(m_iX), y = static_cast<int>(m_iY);
    if (em->CheckEnemyThrow(x - 35, y - 10, x + 35, y + 10, 2, 2, m_iDir, player)) SetHitTime(m_fHitTime2);
    if (ObjectItemManager* om = ObjectItemManager::Instance()) om->CheckObjectEnemyThrow(x - 35, y - 10, x + 35, y + 10, this);
  };

  switch (m_iAction) {
    case _ACTION_DAMAGE1:
    case _ACTION_DAMAGE_10:
      m_iPattern = 0;
      grounded();
      if (PlayOnceEnds(m_iAction == _ACTION_DAMAGE1 ? _ANI_DAMAGE1 : _ANI_DAMAGE1_2)) {
        // The stand comes first so that an armed guard or dodge can replace it. With both armed
        // the dodge is set last and wins.
        ResetStand();
        if (m_bEnemyDefenseFlag && m_bShieldFlag) SetAction(_ACTION_DEFENSE);
        if (m_bEnemyPihagiFlag && m_bPihagiFlag) SetAction(_ACTION_PIHAGI);
      }
      return false;
    case _ACTION_DAMAGE2:
      airborne();
      PushBack(2);
      PlayOnceEnds(_ANI_DAMAGE2);
      // The landing decides, not the sequence, whose result is ignored. From speed 6 with gravity
      // 0.3 the flight takes some forty steps and carries the enemy back about 80 units, into the
      // bounce and then onto the ground.
      if (StepJump(0.3f)) land(_ACTION_DAMAGE3, true);
      return false;
    case _ACTION_DAMAGE2_2:
      airborne();
      // No PushBack here: the enemy goes straight up and stays within reach.
      PlayOnceEnds(_ANI_DAMAGE2);
      if (StepJump(0.4f)) land(_ACTION_DAMAGE3_2, true);
      return false;
    case _ACTION_DAMAGE2_3:
      airborne();
      PushBack(7);
      PlayOnceEnds(_ANI_DAMAGE2);
      if (StepJump(0.6f)) land(_ACTION_DAMAGE3, true);
      return false;
    case _ACTION_DAMAGE4:
      airborne();
      PushBack(4);
      PlayOnceEnds(_ANI_DAMAGE2);
      if (StepJump(0.5f)) land(_ACTION_DAMAGE3, true);
      return false;
    case _ACTION_DAMAGE3:
    case _ACTION_DAMAGE3_2:
      airborne();
      PushBack(2);
      PlayOnceEnds(_ANI_DAMAGE3);
      if (StepJump(0.3f)) land(_ACTION_NOOPKI, false);
      return false;
    case _ACTION_NOOPKI:
      m_bPattern = true;
      m_iPattern = 0;
      grounded();
      if (PlayOnceEnds(_ANI_NOOPKI)) {
        // The fall splits here: the living get up, and the dead go on to life state 2, which
        // ProcDying runs down.
        if (m_iHP >= 1) {
          SetAction(_ACTION_STANDUP);
        } else if (m_cLife == 3) {
          // No sound here, since CheckDeath played it when it set state 3.
          m_cLife = 2;
        } else if (m_cLife == 1) {
          // A boss knocked down dead takes its whole stage with it.
          if (m_iType >= _BOSS_01 && m_iType <= _BOSS_05)
            if (EnemyManager* em = EnemyManager::Instance()) em->SetDead();
          Sound(m_szDeathSound);
          m_cLife = 2;
        }
      }
      return false;
    case _ACTION_STANDUP:
      m_bPattern = true;
      m_iPattern = 0;
      grounded();
      if (PlayOnceEnds(_ANI_STANDUP)) {
        m_iHitCount = 4;
        if (m_bBoss) {
          // Starts the time in which blows do not count; StepEnemy ends it by m_iBlinkCount, so
          // that must start from 0.
          m_cLife = 5;
          m_iBlinkCount = 0;
        }
        SetAction(_ACTION_STAND);
        ResetStand();
      }
      return false;
    case _ACTION_DEFENSE:
      PlayOnceEnds(_ANI_GUARD);
      // The guard ends through the pattern count of 50 that SetAction gave it, on the 52nd call.
      CountPattern();
      if (m_pAni->m_iFrame <= 1) MoveBy(m_iDir == 1 ? -2 : 2, 0);
      return false;
    case _ACTION_PIHAGI:
      // A negative step goes backward, so together with the jump this is a hop away from the
      // fighter.
      MoveForward(-5);
      if (StepJump(0.3f)) {
        ResetStand();
        SetAction(_ACTION_STAND);
      }
      m_pAni->PlayLoop(_ANI_PIHAGI);
      return false;
    case _ACTION_HOLDING:
      m_iHitCount = 4;
      grounded();
      m_bJump = false;
      m_pAni->PlayLoop(_ANI_STAND);
      // A fighter that is gone can hold nothing.
      if (!player || !player->m_bHoldingFlag) SetAction(_ACTION_STAND);
      return false;
    case _ACTION_DAMAGE_HOLD:
      if (!player) {
        SetAction(_ACTION_STAND);
      } else if (player->m_iAniNumber == kKneeAni) {
        m_pAni->m_iSeq = _ANI_DAMAGE_HOLD;
        // The frame is copied from the fighter instead of being played, so the reaction stays in
        // step with his knee.
        m_pAni->m_iFrame = player->m_pAni->m_iFrame;
        if (m_pAni->IsLastFrame(_ANI_DAMAGE_HOLD)) {
          Sound("holdattack");
          Spark(*this, kHitSpark, Width(), BodyHeight(), m_iBADAKY);
          m_bFaceUpdate = true;
          m_iHP -= kHoldAttackDamage;
          // The action changes on the frame that does the damage, so each knee costs 14 only once.
          // With 20 HP the first knee leaves 6 and a new hold, the second brings the knockdown.
          SetAction(m_iHP < 1 || player->m_iHoldingAttackCount < 1 ? _ACTION_DAMAGE2 : _ACTION_HOLDING);
        }
      } else {
        // The knee is over without landing (the fighter was hit, or let go): held again while
        // the hold lasts, else free. Waiting for the hold alone could leave the enemy here.
        SetAction(player->m_bHoldingFlag ? _ACTION_HOLDING : _ACTION_STAND);
      }
      return false;
    case _ACTION_JAPKI: {
      // The catch follows the fighter's throw frame by frame. It ends as soon as the fighter is
      // gone or plays anything but its throw: otherwise the enemy would hang in the catch.
      const int fighter = Global::Instance() ? Global::Instance()->m_iSelectCharacter : -1;
      // Works only on the first step, because the next line makes m_fActionTime larger than 0.
      if (player && m_fActionTime == 0) m_iCatchAni = player->m_iAniNumber;  // the catch's first step
      m_fActionTime += world().time().fixedDeltaTime;
      if (!player || player->m_iAniNumber != m_iCatchAni || fighter < 0 || fighter > 2) {
        if (fighter < 0 || fighter > 2)
          eng::LogWarning("Enemy: no catch for fighter " + std::to_string(fighter) + "; the enemy is dropped");
        SetAction(_ACTION_DAMAGE2);
        return true;
      }
      const int frame = player->m_pAni->m_iFrame;
      if (fighter == 2) {
        // The slam arms the thrown-body test once, on the step frame 1 begins.
        const bool frameOneBegins = frame == 1 && m_pAni->m_iFrame != 1;
        m_pAni->m_iSeq = _ANI_THROW_HALVO;
        m_pAni->m_iFrame = frame;
        if (frameOneBegins) {
          // CheckCrashThrow skips enemies whose damage flag is clear, so the flags are set before
          // the body is tested.
          if (EnemyManager* em = EnemyManager::Instance()) em->SetDamageFlag(true);
          thrownBody();
        }
        if (m_pAni->IsLastFrame(_ANI_THROW_HALVO)) {
          Sound("koong");
          m_bFaceUpdate = true;
          m_iHP -= kThrowDamage;
          SetAction(_ACTION_DAMAGE3);
        }
      } else {
        m_pAni->m_iSeq = _ANI_THROW_BRASK;
        m_pAni->m_iFrame = frame;
        if (m_pAni->IsLastFrame(_ANI_THROW_BRASK)) {
          if (EnemyManager* em = EnemyManager::Instance()) em->SetDamageFlag(true);
          SetAction(_ACTION_THROW);
        }
      }
      // The rest of the step is skipped during the catch, so the death check, turning and band
      // limits do not disturb the pose.
      return true;
    }
    case _ACTION_THROW:
      airborne();
      PushBack(3);
      PlayOnceEnds(_ANI_THROW);
      if (StepJump(0.4f)) {
        // The landing itself hurts. If it takes the last HP, the bounce still plays and death
        // follows on the ground.
        m_iHP -= kThrowDamage;
        m_bFaceUpdate = true;
        land(_ACTION_DAMAGE3, true);
      } else {
        thrownBody();
      }
      return false;
    default: return false;
  }
}

// ---------------------------------------------------------------- death

void Enemy::CheckDeath() {
  if (m_iHP > 0 || m_cLife == 0 || m_cLife == 3) return;
  const int a = m_iAction;
  // These actions settle death themselves or end soon, so they run on undisturbed. The range
  // depends on the numeric order of the action values.
  if (a == _ACTION_DASH || (a >= _ACTION_DAMAGE2 && a <= _ACTION_NOOPKI) || a == _ACTION_JAPKI ||
      a == _ACTION_DAMAGE4)
    return;
  m_iHP = 0;
  // State 3 makes later calls return at the top, so the sound and this knockdown come once.
  m_cLife = 3;
  SetAction(_ACTION_DAMAGE2);
  Sound(m_szDeathSound);
}

void Enemy::ProcDying() {
  m_pAni->PlayLoop(_ANI_NOOPKI);
  // From a count of 0 the body lies for 101 calls and the 102nd goes on.
  if (m_iBlinkCount++ <= kDyingSteps) return;
  // Set before the reward: StepEnemy calls this only in state 2, so experience, coins and the kill
  // are given once.
  m_cLife = 0;
  Global* g = Global::Instance();
  if (g) {
    // AddExp's result decides whether the level-up display starts. Without a Global the reward is
    // left out, but the kill still counts.
    if (g->AddExp(kKillExp))
      if (LevelUpProcess* lv = LevelUpProcess::Instance()) lv->InitLvUp();
    g->AddCoin(kKillCoin);
  }
  if (EnemyManager* em = EnemyManager::Instance()) ++em->m_iKillCount;
  if (PlayManager* pm = PlayManager::Instance()) pm->ShowPlayerHP();
}

}  // namespace fight
