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

  void InitArcadeStart();
  void InitSurvivalStart();
  void ShowGameUI();
  void InitBlackShow();
  void InitBlackHide();
  void InitGo(bool show);
  bool IsGo() const;
  void SetHP(int playerType, float hp);
  bool IsPaused() const;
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

 private:
  eng::Routine ArcadeStartRoutine();
  eng::Routine SurvivalWaveRoutine();
  eng::Routine FadeInRoutine();
  eng::Routine StartBehindBlack();  // the first steps both modes share
  eng::Routine WaitBlackIdleThenPlay();
};

}  // namespace fight
