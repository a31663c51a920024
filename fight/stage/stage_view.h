#pragma once
// The big centre banner of the fight: "STAGE n", "STAGE CLEAR", "STAGE ALL CLEAR", "GAME OVER"
// and "WAVE n". Each banner slides in from the left, overshoots, rests in the centre, backs off
// and leaves to the right, 4.9 s from the call to the end.
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/text.h"

namespace fight {

class StageView : public eng::Script {
 public:
  // The banner of the loaded scene: the registered one, else one found in the scene, else a new
  // object "StageView".
  static StageView* Instance();

  // The label; its object carries the position tween. Set by the scene builder.
  eng::Handle<eng::Text> m_pStageText;

  // n: the row's start number at a stage start, 10 at a stage clear, 11 at the all clear,
  // 100 (or anything else unknown) for the game over.
  void InitStageView(int n);
  void InitWave(int n);

  // The banner text for n, and whether that banner stops the music.
  static std::string StageBannerText(int n);
  static bool StageBannerStopsMusic(int n);

  // Slide positions (the label's local x) and times, in seconds of scaled time.
  static constexpr float kStartDelay = 1.5f;
  static constexpr float kOffLeft = -1480, kOvershoot = 119, kOffRight = 1480;

  void OnEnable() override;

 private:
  eng::Routine StageBannerRoutine(int n);
  eng::Routine WaveBannerRoutine(int n);
  eng::Routine Slide(std::string text, bool stopMusic);
  void Tween(float from, float to, float seconds);
  void ShowLabel(bool show);
};

}  // namespace fight
