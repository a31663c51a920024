#pragma once
// One racer of the dog race. While its race flag is set it jostles forward and back in short
// runs and pauses; once the flag is cleared it makes its finish run (the drawn winner sprints
// ahead, the rest drift back); setting the flag again ends its routine. Moves are in units per
// frame, as the whole race screen's are.
#include "engine/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine.h"
#include "fight/anim/frame_ani.h"

class dog : public eng::Script {
 public:
  static constexpr float kFrontLimit = 15;     // furthest forward while jostling
  static constexpr float kBackLimit = -145;    // furthest back, jostling or drifting
  static constexpr float kWinnerMark = 40;     // where the winner's finish run stops

  eng::Handle<eng::SpriteRenderer> m_pSpr;  // set on the scene object
  int m_iNum = 0;                           // set on the scene object, 0..4
  float m_fDelay = 0;
  float m_fMvDelay = 0;
  int m_iDir = 0;       // 0 pausing, 1 forward, 2 back
  int m_iSaveDir = 1;   // the last run, 1 or 2
  bool m_bStart = false;
  fight::FrameAni m_pAni;
  int m_iAni = 0;       // 0 standing, 1 running

  void OnEnable() override;
  void Update() override;

  // Sets the race flag and starts the run towards the given winner.
  void InitRace(int ifinishnum);

 private:
  eng::Routine DogRunRoutine(int ifinishnum);
  void DrawDelays();
  float& X() { return gameObject()->localPosition.x; }

  eng::RoutineId m_runId = 0;
};
