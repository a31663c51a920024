#pragma once
// The stage runner: moves the camera after the player's fighter within the stage's limits,
// works out which screen the camera is on, and (with the enemies) stops the scroll and ends
// the stage. In the survival mode it only moves the camera.
#include "engine/object.h"
#include "engine/routine.h"

namespace fight {

class BackGround : public eng::Script {
 public:
  static constexpr float kScreenWidth = 400;
  static constexpr float kCameraRaise = 75;
  static constexpr float kFollowRate = 5;
  static constexpr float kDepthStep = -10;
  static constexpr float kLookBack = 100;
  static constexpr float kLimitY = 37;
  static constexpr float kSurvivalLimitX2 = 400;
  static constexpr const char* kArcadeStageTable = "Area0_0";
  static constexpr const char* kArcadeObjectTable = "Object0";

  // The runner of the loaded scene: the registered one, else one found in the scene, else a
  // new object "BackGround". Null only when there is no world.
  static BackGround* Instance();

  eng::Handle<eng::GameObject> m_pCamera;  // set by the scene builder
  bool m_bScrollStop = false;
  eng::Handle<eng::GameObject> m_pTarget;
  float m_fLimitX1 = 0;
  float m_fLimitX2 = 0;
  float m_fLimitX1_2 = 0;
  float m_fLimitY1 = kLimitY;
  float m_fLimitY2 = -kLimitY;
  int m_iStage = 0;
  int m_iStageLast = 0;
  int m_iStageCount = 0;
  int m_iSaveStageCount = -1;
  int m_iLastStage = 0;
  bool m_bStageClearCheck = false;
  float m_fClearWait = 0;
  bool m_bGameOver = false;
  int m_iBossHPFlag = 0;

  void InitArcadeStart();
  void InitSurvivalStart();
  void InitTarget(eng::GameObject* target);
  void ProcBackGround();
  void ProcSurvival();
  float GetCameraX() const;
  void InitGameOver();
  void InitKangjeGameOver();
  // A new game-over sequence, not yet started (the advertisement service starts it).
  eng::Routine GameOverSequence();
  void InitStage();
  void InitStageCameraLimit();
  void AddBg(float dx);

  void SetStage(int stage);
  void SpawnStage();
  void InitReset();

  void Awake() override;

 private:
  void Follow();  // step 1 of both modes: the camera eases towards the target, real time
  eng::Routine GameOverRoutine();
};

}  // namespace fight
