#pragma once
// Every enemy of the fight: the nine common kinds and the five bosses, one pooled object each.
// Set-up and kinds, the per-step drawing and fade-in live in enemy.cpp; the roaming and the
// action machine in enemy_behaviour.cpp; the attacks in enemy_attack.cpp; what hits do in
// enemy_hits.cpp.
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/pool.h"
#include "engine/routine.h"
#include "fight/anim/col_table.h"
#include "fight/anim/frame_ani.h"
#include "fight/anim/user_ani.h"

namespace fight {

class User;
class Jang;
class Shadow;

class Enemy : public eng::Script, public eng::PoolHooks {
 public:
  // ---- kinds
  static constexpr int _ENEMY_00 = 0, _ENEMY_01 = 1, _ENEMY_02 = 2, _ENEMY_03 = 3, _ENEMY_04 = 4;
  static constexpr int _ENEMY_05 = 5, _ENEMY_06 = 6, _ENEMY_07 = 7, _ENEMY_08 = 8;
  static constexpr int _BOSS_01 = 9, _BOSS_02 = 10, _BOSS_03 = 11, _BOSS_04 = 12, _BOSS_05 = 13;
  static constexpr int kKindCount = 14;

  // ---- actions
  static constexpr int _ACTION_STAND = 0;
  static constexpr int _ACTION_WALK = 1;
  static constexpr int _ACTION_ATTACK1 = 2;
  static constexpr int _ACTION_ATTACK2 = 3;
  static constexpr int _ACTION_ATTACK3 = 4;
  static constexpr int _ACTION_ATTACK4 = 5;
  static constexpr int _ACTION_DASH_READY = 6;
  static constexpr int _ACTION_DASH = 7;
  static constexpr int _ACTION_DAMAGE1 = 8;
  static constexpr int _ACTION_DAMAGE1_2 = 9;
  static constexpr int _ACTION_DAMAGE2 = 10;
  static constexpr int _ACTION_DAMAGE2_2 = 11;
  static constexpr int _ACTION_DAMAGE2_3 = 12;
  static constexpr int _ACTION_DAMAGE2_4 = 13;
  static constexpr int _ACTION_DAMAGE3 = 14;
  static constexpr int _ACTION_DAMAGE3_2 = 15;
  static constexpr int _ACTION_NOOPKI = 16;
  static constexpr int _ACTION_STANDUP = 17;
  static constexpr int _ACTION_JAPKI = 18;
  static constexpr int _ACTION_DEFENSE = 19;
  static constexpr int _ACTION_JUMP_READY = 20;
  static constexpr int _ACTION_JUMP_ATTACK = 21;
  static constexpr int _ACTION_THROW = 22;
  static constexpr int _ACTION_HOLDING = 23;
  static constexpr int _ACTION_DAMAGE_HOLD = 24;
  static constexpr int _ACTION_DAMAGE_10 = 25;
  static constexpr int _ACTION_GUARD = 26;
  static constexpr int _ACTION_JAPKI_ATTACK = 27;
  static constexpr int _ACTION_PIHAGI = 28;
  static constexpr int _ACTION_DAMAGE4 = 29;
  static constexpr int _ACTION_UP_TO_DN = 100;
  static constexpr int _ACTION_DN_TO_UP = 110;

  // ---- animation sequences
  static constexpr int _ANI_STAND = 0;
  static constexpr int _ANI_WALK = 1;
  static constexpr int _ANI_ATTACK1 = 2;
  static constexpr int _ANI_ATTACK2 = 3;
  static constexpr int _ANI_ATTACK3 = 4;
  static constexpr int _ANI_ATTACK4 = 5;
  static constexpr int _ANI_DASH = 6;
  static constexpr int _ANI_DAMAGE1 = 7;
  static constexpr int _ANI_DAMAGE1_2 = 8;
  static constexpr int _ANI_DAMAGE_HOLD = 9;
  static constexpr int _ANI_DAMAGE2 = 10;
  static constexpr int _ANI_DAMAGE3 = 11;
  static constexpr int _ANI_NOOPKI = 12;
  static constexpr int _ANI_STANDUP = 13;
  static constexpr int _ANI_HOLDING = 14;
  static constexpr int _ANI_THROW = 15;
  static constexpr int _ANI_THROW_BRASK = 16;
  static constexpr int _ANI_THROW_TOLVEK = 17;
  static constexpr int _ANI_THROW_HALVO = 18;
  static constexpr int _ANI_GUARD = 20;
  static constexpr int _ANI_JAPKI_ATTACK = 21;
  static constexpr int _ANI_PIHAGI = 22;

  // Resources of a kind: animation path (the hit boxes add "_col"); empty outside 0..13.
  static std::string AniPath(int kind);
  // The sprite atlas of a kind's template; empty outside 0..13.
  static std::string AtlasName(int kind);
  // The pool name (and idName) of a kind's template, "Enemy0" .. "Enemy13".
  static std::string PoolName(int kind);

  // ---- data, in the order the game keeps it
  std::string idName;
  eng::Handle<UserAni> m_pSpr;
  std::unique_ptr<FrameAni> m_pAni = std::make_unique<FrameAni>();
  std::unique_ptr<ColTable> m_pCol = std::make_unique<ColTable>();
  bool m_bAlphaFlag = false;
  float m_fAlpha = 0;
  float m_fAlphaDelay = 0;
  eng::Handle<Shadow> m_pShadow;
  int m_iAttackWaitMax = 30, m_iAttackWaitMax2 = 30, m_iAttackWaitMax3 = 30, m_iAttackWaitMax4 = 30;
  int m_iAttackStyle = -1, m_iAttackStyle2 = -1;
  float m_fUserHitTime = 0.1f;
  float m_fHitTime2 = 0.1f;
  float m_fHitTime = 0.05f;
  int m_iAttackRange = 80, m_iAttackRange2 = 0, m_iAttackRange3 = 0, m_iAttackRange4 = 0;
  float m_fActionTime = 0;
  float m_fLungeSpeed2 = 0;
  int m_iIndex = 0;
  float m_iX = 0, m_iY = 0;
  float m_fJumpSpeed = 0;
  int m_iType = 0;
  int m_iMoveClass = -1;
  int m_iAction = 0;
  float m_iBADAKY = 0;
  int m_iHP = 0, m_iHPMAX = 0;
  int m_cLife = 0;
  int m_iBlinkCount = 0;
  int m_iDistance1 = 0, m_iDistance = 0;
  int m_iMove = 0;
  int m_iWaitType = 0;
  int m_iPatternCount = 0, m_iPattern = 0, m_iPatternDelay = 0;
  int m_iAttackWait = 0, m_iAttackWait2 = 0, m_iAttackWait3 = 0, m_iAttackWait4 = 0;
  bool m_bPattern = false, m_bAttack = false;
  bool m_bFaceUpdate = false;
  int m_iDir = 2;
  bool m_bDamageFlag = true;
  bool m_bJump = false;
  bool m_bEnemyDefenseFlag = false;
  bool m_bShieldFlag = false;
  bool m_bEnemyPihagiFlag = false;
  bool m_bPihagiFlag = false;
  int m_iAttackPower = 0;
  int m_iHitCount = 4;
  bool m_bBoss = false;
  float m_fSpeed = 0;
  float m_fLunge = 0, m_fLungeDecay = 0;
  bool m_bFlash = false;
  float m_fFlashDelay = 0;
  float m_fAppearTime = 0;
  std::string m_szDeathSound;
  eng::Vec3 m_vLeapTarget{};
  float m_fThrowDelay = 0;
  bool m_bHitStop = false;
  float m_fHitStop = 0;
  // The fighter animation that caught the enemy for a throw; the catch ends when it changes.
  int m_iCatchAni = -1;

  // ---- set-up, drawing, return (enemy.cpp)
  // False, logged, when the kind's animation or hit boxes do not load: such an enemy could
  // never be hit, so the list must not keep it.
  bool Init(int index, int x, int y, int kind, int hp, int move, int wait, int facing, int power);
  void InitShadow();
  void RemoveShadow();
  void Return();
  void SetPosX(float x);
  void SetPosY(float y);
  void SetPosZ(float z);
  void SetDir(int dir) { m_iDir = dir; }
  int GetDir() const { return m_iDir; }
  void StartAppear();
  // The difficulty factor the enemy scales by: 1 in survival, else the setting (1..4).
  static int Difficulty();

  // ---- behaviour (enemy_behaviour.cpp)
  void StepEnemy();
  void SetAction(int action);
  bool ProcAction();
  void ResetStand();
  void MoveBy(int dx, int dy);
  void MoveForward(int n);
  void PushBack(int n);
  void StepLunge();
  void ChaseStep(int dx, int dy);
  bool StepJump(float gravity);
  void StartPattern(int pattern);
  void CountPattern();
  // Ends the running walk pattern (only while the enemy has HP): standing, guard lowered.
  void EndPattern();
  // Plays a sequence once; true when it has ended, or when the resource lacks it (so no action
  // waits for an end that cannot come).
  bool PlayOnceEnds(int seq);
  // Walks the enemy onto the fighter over `duration` seconds; nothing starts it yet.
  eng::Routine StartFollow(float duration);

  // ---- attacks (enemy_attack.cpp)
  void ChooseAttack(User* player);
  void CheckAttackBox(int action, int frame);
  // The sound of a landed blow: kind 10 by `draw` (0..2), every other kind by the box's value.
  static const char* BlowSound(int kind, int value, int draw);

  // ---- being hit, damage actions, death (enemy_hits.cpp)
  bool CheckCrash(int x1, int y1, int x2, int y2, int type, int damage, User* player);
  bool CheckCrashJang(int x1, int y1, int x2, int y2, int type, int damage, Jang* jang);
  bool CheckCrashThrow(int x1, int y1, int x2, int y2, int type, int damage, int facing, User* player);
  void SetHitTime(float seconds);
  // One step of a damage, held, caught, thrown, guard or dodge action; the answer is
  // ProcAction's (true: the rest of the step is skipped).
  bool ProcDamageAction();
  // The death check after the action step.
  void CheckDeath();
  // The step of a dying enemy (life state 2): lying, blinking, the kill reward.
  void ProcDying();

  // ---- engine hooks
  void Awake() override;
  void FixedUpdate() override;
  void OnTakenFromPool() override {}
  void OnCreatedByPool() override {}

  // The fighter the enemy reacts to; null when the fight has none.
  static User* Player();
  // Height of the body box: the drawn picture's, or a stand-in while no picture has been drawn
  // (art missing), so the enemy can still be hit and the stage can end.
  int BodyHeight() const;

 private:
  void ProcFade();
  void ProcBlink();
  bool ProcWaiting();
  void ChoosePattern();
  void StepPattern();
  void StepPatternCommon(bool fast);
  void StepPatternTracker();
  void KeepFacingAndBand();
  void KeepInView();
  void TryGuardAndDodge();
  bool ProcAttackAction();
  void PlaySound(const std::string& key) const;
  void Done();
  bool TryAttack(int& counter, int wait);
  float CameraX() const;
  int Width() const;
  eng::Vec3 Placement() const;
  void SetPlacement(const eng::Vec3& p);
};

}  // namespace fight
