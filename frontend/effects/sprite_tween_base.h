#pragma once
// Curve-driven tweens on scaled frame time: one pass of m_time seconds maps the pass's
// progress t (0..1) through m_animationCurve and hands both to SetValue.
//   Enable:   one pass each time the object is enabled; then it stops (and switches the object
//             off with m_autoDisable, destroys it with m_autoDestroy).
//   Disable:  waits for Disable(), runs one pass and always switches the object off.
//   Loop:     pass after pass, t back near 0 after each.
//   PingPong: t rises to 1 in one pass and falls back to 0 in the next, without end.
#include "engine/object.h"
#include "engine/tween/curve.h"

class SpriteTweenBase : public eng::Script {
 public:
  enum class ShowType : int { Enable = 0, Disable = 1, Loop = 2, PingPong = 3 };

  ShowType m_showType = ShowType::Enable;
  float m_time = 1;  // seconds per pass
  bool m_autoDisable = false;
  bool m_autoDestroy = false;
  eng::Curve m_animationCurve{{0, 0, 0, 1}, {1, 1, 1, 1}};
  float m_elapsed = 0;  // seconds into the pass
  bool m_playing = false;
  bool m_forward = true;  // the rising half of a ping-pong

  // Starts a Disable tween; the elapsed time is not reset, so after a finished pass it ends on
  // the next frame. Other kinds ignore it.
  virtual void Disable();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 protected:
  virtual void SetValue(float t, float curveValue) = 0;

 private:
  void Step();
};
