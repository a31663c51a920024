#pragma once
// The stage runner: moves the camera after the player's fighter within the stage's limits,
// works out which screen the camera is on, stops the scroll at the marked screens and spawns
// their enemies, lets it go on (GO arrow) once they are beaten, ends the stage into the next
// one or the title, spawns a boss's reinforcements as its HP falls, and owns the game over.
// In the survival mode it only moves the camera.
//
// A table the setting tool can write is read defensively: slot values that could hold a stage
// for ever are read as the nearest value that cannot, each with one log line.
#include <array>
#include <limits>

#include "core/stage_info.h"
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
  static constexpr int kStopSpawnReach = 250;
  static constexpr int kReinforceOffset = -200;
  static constexpr float kClearWaitSeconds = 5;
  static constexpr float kGameOverSeconds = 5;
  // How far past the right camera limit a waiting enemy may stand and still be reached by the
  // fighter (who walks up to 200 beyond the camera).
  static constexpr int kReachBeyondLimit = 150;
  static constexpr float kNoReach = std::numeric_limits<float>::lowest();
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
  // This stage's stop flags, copied from its row at set-up: the shared table stays as loaded,
  // so a replayed stage fires its stops again.
  std::array<int, core::MAX_SCREEN> m_iStageStop{};
  // How far right the camera may go while a stop is in force, beyond the usual 100 past the
  // left limit: up to the boss of a stop whose screen holds one (never past the right limit),
  // so the boss is fought in view and not at the view's edge. Set each time a stop fires.
  float m_fStopReachX = kNoReach;
  bool m_bAllClearDone = false;  // the all-clear step has run (it must run once)
  bool m_bArcade = false;        // set by the arcade start; survival never reads the tables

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
  void InitNextStage(bool refill);
  void ProcBossHP();
  // The slot's values as they will be spawned: wait type, move flag and x read as values that
  // let the enemy come out and be reached (logged when changed). Exposed for the tests.
  struct Slot {
    int kind, x, y, hp, move, wait, power;
  };
  Slot ReadSlot(const core::StageInfo& info, int k) const;

  void Awake() override;

 private:
  void Follow();  // step 1 of both modes: the camera eases towards the target, real time
  void CheckScrollStop();
  void CheckStageEnd();
  void AllClear();
  void SpawnGroup(int wait);
  void SpawnSlot(const Slot& s, int x, int wait);
  bool BossFighting() const;
  float BossReach(int screen) const;
  eng::Routine GameOverRoutine();
};

}  // namespace fight
