/*
 * Turns elapsed time into a progress factor, bends it by the curve or ease, and hands the result
 * to the subclass's Sample. Play rewinds and enables, OnEnable registers with the world's runner,
 * and Advance then moves the clock on each step. Finish disables the tween before calling
 * onFinished, so a callback may call Play again and stay enabled.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/tween_runner.h"
#include "engine/world.h"

namespace eng {

float ApplyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::EaseIn:
      return t * t;
    case Ease::EaseOut:
      return 1 - (1 - t) * (1 - t);
    case Ease::EaseInOut:
      return t * t * (3 - 2 * t);
  }
  return t;
}

void Tween::OnEnable() {
  if (!inRunner_) {
    TweenRunner::For(world()).Add(this);
    inRunner_ = true;
  }
}

void Tween::ResetToBeginning() {
  elapsed_ = 0;
  SampleFactor(0);
}

void Tween::Play() {
  elapsed_ = 0;
  playFrame_ = world().time().frameCount;
  if (duration <= 0 && delay <= 0) {
    SampleFactor(1);
    Finish();
    return;
  }
  SampleFactor(0);
  SetEnabled(true);
}

void Tween::SampleFactor(float f) {
  factor_ = f;
  Sample(curve ? curve->Evaluate(f) : ApplyEase(ease, f));
}

void Tween::Finish() {
  if (style == TweenStyle::Once || duration <= 0) {
    SetEnabled(false);
    if (onFinished) {
      auto cb = onFinished;  // the callback may replace itself
      cb();
    }
  }
}

void Tween::Advance(float dt) {
  if (dt < 0) dt = 0;
  elapsed_ += dt;
  // Frame times are floats: 50 frames of 0.02f fall a hair short of 1 s. Times within a
  // millionth of a second of a boundary count as on it.
  constexpr double kSnap = 1e-6;
  double t = elapsed_ - delay;
  if (t < -kSnap) return;
  // Reached once the delay is over; ends the tween whatever its style and keeps the division below
  // from seeing zero.
  if (duration <= 0) {
    SampleFactor(1);
    Finish();
    return;
  }
  double passes = std::max(t, 0.0) / duration;
  // With a duration of 1, an elapsed 0.9999999 becomes exactly 1, so a one-pass tween finishes on
  // this step, not the next.
  if (double whole = std::round(passes); std::abs(passes - whole) * duration < kSnap) passes = whole;
  switch (style) {
    case TweenStyle::Once:
      if (passes >= 1) {
        SampleFactor(1);
        Finish();
      } else {
        SampleFactor(static_cast<float>(passes));
      }
      break;
    case TweenStyle::Loop:
      SampleFactor(static_cast<float>(passes - std::floor(passes)));
      break;
    case TweenStyle::PingPong: {
      // Odd passes run backwards: 1.25 passes give 0.75, 2.25 give 0.25.
      double p = std::fmod(passes, 2.0);
      SampleFactor(static_cast<float>(p <= 1 ? p : 2 - p));
      break;
    }
  }
}

}  // namespace eng
