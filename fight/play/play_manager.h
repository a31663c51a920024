#pragma once
// The battle loop of the two fight scenes. It creates the player fighter, keeps the fighters
// and the live projectiles, runs the fight's per-frame work in a fixed order (time effect,
// projectile clean-up, input routing, stage runner, enemy-face timeout), owns the freeze and
// slow-motion effect and offers the HP, meter, death, continue, reset and stand operations, and
// draws the player's status panel.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace fight {

class User;
class Enemy;
class Jang;
class EnemyJang;

// Hides the message box's continue popup, if it shows (play_continue.cpp).
void HideContinuePopup();

// The experience bar's fill (0..1) and the level text of the status panel.
float ExpFill(int level, int exp, const std::array<int, 10>& nextExp);
std::string LevelText(int level);

class PlayManager : public eng::Script {
 public:
  // The fight scene's battle loop; null outside a fight.
  static PlayManager* Instance();

  // ---- registries
  std::vector<eng::Handle<eng::GameObject>> UserList;
  std::vector<eng::Handle<User>> m_sUserList;
  eng::Handle<User> m_sMyUser;
  eng::Handle<Enemy> m_pEnemy;  // the enemy grabbing the player; set and cleared by that enemy
  std::vector<eng::Handle<Jang>> JangList;
  std::vector<eng::Handle<EnemyJang>> EnemyJangList;

  // ---- time effect
  int m_iSlowMotion = 0;  // 0 normal, 1 frozen, 2 slow
  float m_fSlowDelay = 0;
  static constexpr float kFreezeSeconds = 0.5f, kSlowSeconds = 2.0f, kSlowScale = 0.6f;

  // ---- fighter templates
  std::array<std::string, 3> m_szCharPath{"CharPrefabs/Brask", "CharPrefabs/Tolvek", "CharPrefabs/Halvo"};
  std::array<std::array<std::string, 2>, 2> m_szSkinPath{{{"CharPrefabs/BraskSkin0", "CharPrefabs/BraskSkin1"},
                                                          {"CharPrefabs/TolvekSkin0", "CharPrefabs/TolvekSkin1"}}};

  // ---- status panel (set by the scene builder; any may be empty)
  std::string m_pFaceUI;  // atlas of the face sprites
  eng::Handle<eng::Image> m_pPlayerFace;
  eng::Handle<eng::Text> m_pLevel;
  eng::Handle<eng::Image> m_pPlayerHPBg, m_pPlayerHPBar, m_pPlayerSkillBar, m_pPlayerExpBar;
  eng::Handle<eng::Image> m_pPlayerSkillBg;  // the meter's trough, sized with the meter
  eng::Handle<eng::Text> m_pCoin, m_pDia;
  eng::Handle<eng::GameObject> m_pPlayerSkillBarFlash, m_pSkillButton, m_pSkillButtonFlash;
  eng::Handle<eng::Image> m_pEnemyFace, m_pEnemyHPBar;

  // ---- enemy face
  int m_iFaceRequest = 0;
  int m_iFaceEnemy = 0;
  float m_fFaceHP = 0, m_fFaceHPMax = 0;
  bool m_bFaceShow = false;
  int m_iFaceTime = 0;
  static constexpr int kFaceGrantAfter = 10;   // requests refused before one is granted
  static constexpr int kFaceShowFrames = 140;  // frames counted before the face goes

  // ---- fighters
  // Returns the new fighter's script (null when the template is missing).
  User* AddUser(float x, float y, float z, int userIndex, int fighter, int facing, int playerType);
  void Remove(int userIndex);
  void Release();
  bool IsStandOrDie() const;
  // The template path AddUser uses for a fighter with the skin it wears; a fighter or skin the
  // table lacks falls back to the fighter's own template (logged).
  std::string CharPath(int fighter) const;

  // ---- HP and meter
  float GetHP() const;
  void AddHP(float amount);
  float GetSpecialKi() const;
  void AddSpecialKi(float amount);
  static float FullHP();
  static float FullKi();

  // ---- time effect, death, continue, stage moves
  void InitSlowMotion();
  void ProcSlowMotion();
  void SetDeath(int userIndex);
  void InitContinue();
  // The continue offer (play_continue.cpp): true while the player's fighter lies dead.
  bool CanContinue() const;
  // Opens the continue popup with its answers tied to this fight.
  void OfferContinue();
  // The "Continue" advertisement; refused (false) while the fighter lives or no continue is left.
  bool WatchContinueAd();
  // The advertisement's reward: counts as a continue and revives the fighter.
  void ContinueByAd();
  void InitArcadeReset(bool resetHP);
  void InitStand();

  // ---- projectiles
  void AddJang(int owner, int fighter, float x, float y, float speedX, float speedY, int ground, float lifeTime,
               int facing);
  bool IsJang(int userIndex) const;
  void RemoveJang(Jang* j);
  void AddEnemyJang(int kind, float x, float y, float speedX, float speedY, int ground, float lifeTime, int facing,
                    int slot);
  void RemoveEnemyJang(EnemyJang* j);
  void ProcJang();
  void CheckEnemyJang(int x1, int y1, int x2, int y2, User* user);

  // ---- input routing
  void KeyProc();
  void ArcadeKeyProc(bool movement);
  void KeyProcAttack();
  void KeyProcCKey();
  void CheckHoldingStart();

  // ---- status display
  void ShowPlayerHP();
  bool SetFace(int type, float hp, float maxHp);
  void ShowEnemyHP(int type, float hp, float maxHp);
  void ProcFace();

  // The per-frame steps in order, each replaceable by a test to watch the order.
  struct FrameSteps {
    std::function<void()> slowMotion, jang, key, stage, face;
  };
  FrameSteps m_steps;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void HandOverContinue();
  void StageStep();
  void ApplySlowScale(float scale);
  void ClearSlowScale();
};

}  // namespace fight
