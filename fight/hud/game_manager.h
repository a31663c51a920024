#pragma once
// The fight's HUD controller: the black overlay every fight starts behind and every stage
// change passes through, the pause and resume buttons, the on-screen A, B and skill buttons,
// the GO arrow and the HP bar. It runs the start of both modes; play is live only while
// m_bPlayGame is set.
#include <array>

#include "core/fade/alpha_image.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/image.h"

namespace fight {

class GameManager : public eng::Script {
 public:
  // The HUD of the loaded scene; null when it has none.
  static GameManager* Instance();

  // Set by the scene builder; any may be empty.
  eng::Handle<eng::GameObject> m_pGameUI;
  eng::Handle<AlphaImage> m_pBlack;
  std::array<eng::Handle<eng::GameObject>, 2> m_pPausePlayButton;  // [0] pause, [1] resume
  eng::Handle<eng::Image> m_pHPBar;
  eng::Handle<eng::Image> m_pSkillBarFlash;
  eng::Handle<eng::GameObject> m_pGogo;

  bool m_bPlayGame = false;
  int m_iWaveLeft = 0;
  float m_fWaveDelay = 0;
  int m_iWaveKinds = 0;
  int m_iWaveHP = 0;
  int m_iWave = 0;
  float m_fGoTime = 0;
  bool m_bGoGoCheckFlag = false;

  static constexpr float kStartBlackSeconds = 1;  // black before the first fade-out
  static constexpr float kGoSeconds = 2;

  // ---- survival waves
  // Kinds 0 .. kSurvivalKinds - 1 come in survival: the last kind (the final boss) never does,
  // and a wave never draws a kind the enemy list lacks.
  static constexpr int kSurvivalKinds = 13;
  static constexpr int kWaveSize = 5, kWaveHPStep = 10, kWaveHPMax = 400;
  static constexpr float kWaveSpawnSeconds = 3;
  static constexpr int kWaveNearX = 600, kWaveFarX = -200;  // spawn x by the fighter's side
  static constexpr float kWaveSideX = 200;
  struct Wave {
    int count, kinds, hp;
  };
  // What wave n (1 and up; less counts as 1) brings.
  static Wave WaveOf(int n);
  struct Spawn {
    int kind, x, y, hp;
  };
  // The next enemy a wave sends, drawn from the wave's kinds.
  Spawn NextSpawn() const;
  // One frame of the running waves: spawning, then the next wave once the last is beaten.
  void ProcSurvivalWave(float dt);

  void InitArcadeStart();
  void InitSurvivalStart();
  void ShowGameUI();
  void InitBlackShow();
  void InitBlackHide();
  void InitGo(bool show);
  bool IsGo() const;
  void SetHP(int playerType, float hp);
  // The resume button is shown.
  bool IsPaused() const;
  // The control handlers ignore presses: paused, or a level-up popup holds the fight.
  bool IsInputBlocked() const;
  // The black overlay has finished its fade (or there is none).
  bool IsBlackIdle() const;

  // ---- handlers of the HUD controls
  void ButtonA(bool down);
  void ButtonADown();
  void ButtonAUp();
  void ButtonB(bool down);
  void ButtonSkill(bool down);
  void ButtonS(int kind);
  void OnClickPauseButton();
  void OnClickPlayButton();
  void RequestAdContinue();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ProcShortcutKeys();
  void StartWave(int n);
  void DressSurvivalScenery();
  eng::Routine ArcadeStartRoutine();
  eng::Routine SurvivalWaveRoutine();
  eng::Routine FadeInRoutine();
  eng::Routine StartBehindBlack();  // the first steps both modes share
  eng::Routine WaitBlackIdleThenPlay();
};

}  // namespace fight
