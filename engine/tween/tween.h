#pragma once
// Tweens: scripts that move one property of a scene object from a start value to an end value
// over time. They are stepped once a frame after the after-frame callbacks (see TweenRunner),
// on scaled time unless told otherwise, so a time scale of 0 holds them.
//
//   auto& t = Tween::Get<TweenPosition>(*obj);   // the object's one position tween
//   t.from = a; t.to = b; t.duration = 0.5f;
//   t.Play();                                    // from a, whatever it was doing before
#include <functional>
#include <optional>

#include "engine/object.h"
#include "engine/tween/curve.h"

namespace eng {

enum class TweenStyle {
  Once,      // one pass, then the tween disables itself
  Loop,      // pass after pass, each starting again at `from`
  PingPong,  // from -> to -> from ... without end
};

enum class Ease { Linear, EaseIn, EaseOut, EaseInOut };

float ApplyEase(Ease ease, float t);

class TweenRunner;

class Tween : public Script {
 public:
  float duration = 1;  // seconds of one pass; 0 or less jumps to the end value
  float delay = 0;     // seconds before the first pass, counted from each Play
  TweenStyle style = TweenStyle::Once;
  Ease ease = Ease::Linear;
  std::optional<Curve> curve;  // when set, maps progress 0..1 to the blend and replaces `ease`
  bool ignoreTimeScale = false;
  std::function<void()> onFinished;  // after a one-pass tween reaches its end

  // The object's tween of this kind. One added here starts disabled, so it moves nothing
  // until it is played (a tween placed by a scene builder runs as soon as it is enabled).
  template <class T>
  static T& Get(GameObject& obj) {
    if (T* t = obj.GetScript<T>()) return *t;
    T* t = obj.AddScript<T>();
    t->SetEnabled(false);
    return *t;
  }

  // Restarts from the beginning (the target takes `from` at once) and enables the tween.
  // With no delay and a duration of 0 or less the target takes `to` at once instead.
  void Play();
  // Back to the start without enabling: the target takes `from`.
  void ResetToBeginning();
  // Progress of the current pass, 0..1, before easing.
  float factor() const { return factor_; }
  // Seconds since the last Play, the delay included.
  double elapsed() const { return elapsed_; }

  // One step of `dt` seconds; the runner calls this with the frame time the tween runs on.
  void Advance(float dt);

  void OnEnable() override;

 protected:
  // Puts the target at the blend `t` between from (0) and to (1); t may leave 0..1 with a curve.
  virtual void Sample(float t) = 0;

 private:
  friend class TweenRunner;
  void SampleFactor(float f);
  void Finish();

  double elapsed_ = 0;
  float factor_ = 0;
  int64_t playFrame_ = -1;  // a tween started during a frame takes its first step on the next one
  bool inRunner_ = false;
};

}  // namespace eng
