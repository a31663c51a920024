#pragma once
// The playable fighter: set-up, the fixed-step skeleton, the move states, the attacks with
// their blow test, the special and super moves, the hit reactions and the blinking.
#include <memory>
#include <optional>
#include <string>

#include "engine/object.h"
#include "fight/anim/col_table.h"
#include "fight/anim/frame_ani.h"
#include "fight/anim/user_ani.h"
#include "fight/pool/delay_effect.h"
#include "fight/pool/shadow.h"

namespace eng {
class Collider;
}

namespace fight {

class User : public eng::Script {
 public:
  static constexpr int kFighterCount = 3;

  // Move states.
  static constexpr int kStand = 0;
  static constexpr int kWalkLt = 1, kWalkRt = 2, kRunLt = 3, kRunRt = 4;
  static constexpr int kJump = 5, kBackDash = 6, kGuard = 7, kAttack = 8, kDamage = 9;
  static constexpr int kWalkUpLt = 10, kWalkUp = 11, kWalkUpRt = 12;
  static constexpr int kWalkDnLt = 13, kWalkDn = 14, kWalkDnRt = 15;
  static constexpr int kDashThrough = 19;
  static constexpr int kJumpLt = 21, kJumpRt = 22, kRunJumpLt = 23, kRunJumpRt = 24;
  static constexpr int kHolding = 25, kPickUp = 30, kGrabbed = 31;

  // Attack types.
  static constexpr int kAttPunch = 0, kAttDash = 6, kAttSkill1 = 8, kAttSkill2 = 10, kAttSkill3 = 12;
  static constexpr int kAttSpecial = 18, kAttSuper = 20, kAttThrow = 21, kAttKnee = 22;

  // Chain window: a press this long after the last connecting blow starts again with a jab.
  static constexpr float kPunchWindow = 0.45f;

  eng::Handle<UserAni> m_pUserSpr;
  std::unique_ptr<FrameAni> m_pAni = std::make_unique<FrameAni>();
  std::unique_ptr<ColTable> m_pCol = std::make_unique<ColTable>();
  eng::Handle<eng::GameObject> m_pShadowObj;
  eng::Handle<Shadow> m_pShadow;
  int m_iUserIndex = 0;
  int m_iCharacterType = 0;
  int m_iDir = 0;
  int m_iMove = 0;
  int m_iSaveMove = 0;
  float m_fPX = 0, m_fPY = 0;
  float m_fJump = 0;
  float m_fGravity = 0;
  int m_iDamageCount = 0;
  float m_fMoveDelay = 0;
  float m_fHoldingDelay = 0;
  int m_iHoldingAttackCount = 0;
  bool m_bHoldingFlag = false;
  int m_iHoldingEnemyIndex = 0;
  int m_iAttackType = 0;
  int m_iAniNumber = 0;
  bool m_bDeathFlag = false;
  float m_iLifeTime = 0;
  bool m_bFlashFlag = false, m_bFlash = false;
  float m_fFlashDelay = 0;
  int m_cDamageType = 0;
  int MAX_DAMAGE = 28;
  int m_iSpecialCount = 0;
  float m_fPower = 0, m_fJangPower = 0;
  std::string m_szDamage;
  float m_fDashSpeed = 0, m_fDashGravity = 0;
  float m_iSpecialKi = 0;
  bool m_bMujukFlag = false;
  bool m_bJumpFlag = false;
  bool m_bDashSpeedFlag = false;
  int m_iPunchCount = 0;
  bool m_bHitFlag = false;
  float m_fLastHitTime = 0;
  float m_iBADAKY = 0;
  int m_iSlideCount = 0, m_iStunCount = 0;
  int m_iPlayerType = 0;
  float m_fHP = 0;
  DelayEffectRef m_pSpecialEffect, m_pSuperEffect;
  bool m_bObjectUp = false, m_bObjectDn = false, m_bObjectLt = false, m_bObjectRt = false;
  bool m_bHitStop = false;
  float m_fHitStop = 0;
  eng::Handle<User> m_pAttacker;

  // ---- set-up and placement
  // False (logged, nothing loaded) for a fighter number other than 0..2.
  bool SetInfo(float x, float y, float z, int userIndex, int fighter, int facing, int playerType);
  void SetMove(int state);
  void SetBadak();
  float GetBadakY() const { return m_iBADAKY; }
  void AddX(float amount);
  void AddY(float amount);
  void SetPosX(float value);
  void SetPosY(float value);
  void SetPosZ(float value);
  void ClearFlag();
  void SetHitTime(float seconds);
  void InitShadow();
  int GetPlayerType() const { return m_iPlayerType; }
  // Full HP and full meter from the stats.
  static float MaxHP();
  static float MaxKi();
  // What a skill button or an HP-paid special costs: 16, divided by the difficulty in arcade.
  static float SkillCost();

  // ---- keys (called by the routing)
  void A_ButtonSkill();
  void B_ButtonSkill() {}
  void C_ButtonSkill() {}
  void InitSpecialSkill();
  bool ProcSpecial();

  // ---- attacks
  void SetAttack(int type);
  void CheckEnemy();
  void AddKi(int amount);
  void SetPower();
  void SetDamageSound(int kind);
  void ShootJang(float x, float y, float speedX, float speedY, int ground, float lifeTime, int facing);
  bool ProcAttackJump(int fromFrame, float forwardSpeed);
  void ProcDashSpeed();
  void AddForwardX(float amount);
  void InitJumpAttack();
  void InitBackDash();

  // ---- hits, reactions and blinking
  bool CheckCrash_Enemy(int x1, int y1, int x2, int y2, int ground, int enemyDir, int value, int damage);
  void SetDamage(User* attacker, int type, int facing, float damage, bool withSound);
  void InitFlash();
  void ProcFlash();
  // Fighter against fighter (user_hits.cpp): the attacker's current blow box against this one.
  bool CheckCrash(User* attacker, int ground, int facing, int unused);
  bool CheckUserCrash(User* attacker);
  // The current frame's blow box and its value (none when the frame has no box).
  std::optional<WorldBox> BlowBox(int* value) const;

  // ---- the fixed step and its parts
  void FixedUpdate() override;
  void ProcMove();
  void ProcJump();
  void ProcAttack();
  void ProcDamage();
  void ProcDamageJump(int nextType);
  // Grabbed (31): in step with the grabbing enemy, thrown at the grab's end, let go when it breaks.
  void ProcGrabbed();

  // Side triggers of the breakable props.
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
  void ClearObjectFlags();

 private:
  void ReadTrigger(const eng::Collider& other);
  void ProcJangAttack(int frame, float dx, float dy, float speedX, float speedY, int ground, float lifeTime);
  bool IsJumping() const;
  // Play once that also ends a sequence the resource lacks or a frame pushed past the end.
  bool PlayOnceEnds(int seq);
  void EndAttack();
  void SpawnSuperEffect();
  float Speed(float slow, float fast) const { return m_iCharacterType == 0 ? slow : fast; }
  float Now() const;
  void PlaySound(const char* name) const;
  void SetHP(float hp);
  void ShowHP() const;
  void Die();
  bool m_bBlowTestedThisStep = false;
};

}  // namespace fight
