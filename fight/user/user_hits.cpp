// Fighter against fighter: the same box rules with a second User as the attacker. The game has
// one fighter, so nothing calls these yet; they are kept for a two-fighter mode.
#include <algorithm>
#include <optional>
#include <string>

#include "core/global.h"
#include "core/sound_manager.h"
#include "fight/pool/effect_manager.h"
#include "fight/user/user.h"

namespace fight {

using core::Global;

namespace {

constexpr float kVersusHitStop = 0.15f;
constexpr int kGuardKi = 2;

// Only the attacker's box has its corners sorted here, so the second rectangle must be passed
// lower corner first, as both callers do with p.x - n, p.y.
bool Overlaps(const WorldBox& b, float x1, float y1, float x2, float y2) {
  // The attacker's box may come upper edge first.
  const float bx1 = static_cast<float>(std::min(b.x1, b.x2)), bx2 = static_cast<float>(std::max(b.x1, b.x2));
  const float by1 = static_cast<float>(std::min(b.y1, b.y2)), by2 = static_cast<float>(std::max(b.y1, b.y2));
  return Global::HITCHECK(bx1, by1, bx2, by2, x1, y1, x2, y2);
}

void Sound(const std::string& key) {
  if (core::SoundManager* s = core::SoundManager::Instance()) s->PlaySound(key);
}

}  // namespace

// The blow value is written even when the frame has no box, so callers test the box as well as the
// value. The position is cut to whole units before the box is placed.
std::optional<WorldBox> User::BlowBox(int* value) const {
  const int frame = m_pAni->m_iFrame;
  const eng::Vec3 p = gameObject()->localPosition;
  if (value) *value = m_pCol->GetAttackType(m_iAniNumber, frame);
  return m_pCol->GetWorldBox(m_iAniNumber, frame, static_cast<int>(p.x), static_cast<int>(p.y), m_iDir);
}

bool User::CheckCrash(User* attacker, int ground, int facing, int /*unused*/) {
  if (!attacker || m_cDamageType > 8 || m_iDamageCount > MAX_DAMAGE || m_iLifeTime > 0 || m_iSpecialCount > 0 ||
      (m_iMove == kAttack && m_iAniNumber == 25))
    return false;
  int value = 0;
  const auto box = attacker->BlowBox(&value);
  const eng::Vec3 p = gameObject()->localPosition;
  if (!box || value <= 0 || !Overlaps(*box, p.x - 30, p.y, p.x + 30, p.y + 100)) return false;
  const float g = static_cast<float>(ground);
  // The blow must also be struck on nearly the same ground line, both ends excluded: with
  // m_iBADAKY at 100, a ground of 81 to 119 connects while 80 and 120 do not.
  if (!(g > m_iBADAKY - 20 && g < m_iBADAKY + 20)) return false;

  m_iDir = 2;
  static constexpr const char* kSounds[6] = {"damage1", "damage2", "damage3", "damage3", "damage2", "damage1"};
  if (value >= 1 && value <= 6) Sound(kSounds[value - 1]);
  // The sound above follows the blow's own value, but from the sixth counted hit every blow reacts
  // as value 2. With the count at 5, a blow of value 1 raises it to 6, becomes value 2, gives type
  // 1 and leaves the count at 7.
  m_iDamageCount += 1;
  if (m_iDamageCount >= 6) value = 2;
  int type = 0;
  switch (value) {
    case 5: type = 5; m_iDamageCount += 1; break;
    case 2: type = 1; m_iDamageCount += 1; break;
    case 1:
      // A light blow becomes type 1 when the fighter is above the ground line, already in a
      // reaction above 1, or jumping.
      if (p.y > m_iBADAKY || m_cDamageType > 1 || m_bJumpFlag) {
        type = 1;
        m_iDamageCount += 1;
      }
      break;
    default: return true;  // no reaction
  }
  SetDamage(attacker, type, facing, 0, true);
  return true;
}

// Unlike CheckCrash this has no ground-line test and uses a wider body, 84 units instead of 60.
bool User::CheckUserCrash(User* attacker) {
  if (!attacker || m_cDamageType > 8 || (m_iMove == kAttack && m_iAniNumber == 25) || m_bMujukFlag) return false;
  int value = 0;
  const auto box = attacker->BlowBox(&value);
  const eng::Vec3 p = gameObject()->localPosition;
  if (!box || value <= 0 || !Overlaps(*box, p.x - 42, p.y, p.x + 42, p.y + 100)) return false;
  // Reached only after an overlap, so a miss does not spend the blow, while a guarded one is spent
  // like any other.
  attacker->m_pCol->Spend(attacker->m_iAniNumber, attacker->m_pAni->m_iFrame);

  const int facing = attacker->m_iDir == 1 ? 2 : 1;  // toward the attacker
  // Guarding works only when the two directions differ. A guarded blow gives meter and an effect,
  // with no SetDamage call.
  if (m_iMove == kGuard && m_iDir != attacker->m_iDir) {
    AddKi(kGuardKi);
    Sound("defense");
    if (EffectManager* fx = EffectManager::Instance())
      fx->AddEffect(2, static_cast<float>(static_cast<int>(p.x) + Global::random(60) - 32),
                    static_cast<float>(static_cast<int>(p.y) + Global::random(100)), m_iBADAKY);
  } else if (m_iDamageCount < MAX_DAMAGE) {
    // Reaction types run one below the blow value: 1 gives 0, 2 gives 1 and 9 gives 8.
    if (value == 1)
      SetDamage(attacker, 0, facing, 0, true);
    else if (value >= 2 && value <= 9)
      SetDamage(attacker, value - 1, facing, 0, true);
  } else if (m_iDamageCount > MAX_DAMAGE && m_iMove != kDamage) {
    SetDamage(attacker, 1, facing, 0, true);
  }
  // Both fighters get the same hit time, guarded or not.
  SetHitTime(kVersusHitStop);
  attacker->SetHitTime(kVersusHitStop);
  return true;
}

}  // namespace fight
