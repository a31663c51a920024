#pragma once
// The busy overlay: a dim layer with a turning spinner, shown while a cloud or server operation
// runs. It lives on a canvas of its own above every other popup, survives scene changes, and a
// second one removes itself.
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/image.h"

namespace core {

// The spinner: turns its image a step at a time while the overlay is shown.
class ProgressBar : public eng::Script {
 public:
  static constexpr float kStepTime = 0.0625f;  // scaled seconds
  static constexpr float kStepAngle = -22.5f;  // degrees; 16 steps make a turn

  eng::Handle<eng::Image> m_pSprite;

  // Hiding the overlay stops the routine, so it starts again each time the overlay is shown.
  void OnEnable() override;

 private:
  eng::Routine SpinnerRoutine();
};

class Progress : public eng::Script {
 public:
  static constexpr int kSortingOrder = 1100;

  // The registered overlay, else one found in the loaded scenes, else a new object "Progress"
  // with its overlay built. Null only when there is no world.
  static Progress* Instance();

  eng::Handle<eng::GameObject> m_pProgressBar;  // the overlay, which carries the spinner

  void Awake() override;
  void OnEnable() override;  // starts hidden

  void Show(bool on);
  bool IsShown() const;

 private:
  void EnsureOverlay();
  bool m_bOverlayChecked = false;
};

}  // namespace core
