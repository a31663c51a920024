/*
 * Evaluates keyframed curves by a binary search for the segment and a cubic blend across it.
 * Construction and AddKey both leave the keys sorted with no two at one time. Evaluate relies on
 * that order for its search and for a nonzero segment length.
 */
#include "engine/tween/curve.h"

#include <algorithm>
#include <cmath>

namespace eng {

Curve::Curve(std::initializer_list<Keyframe> keys) : keys_(keys) { Sort(); }

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve{{t0, v0, 0, 0}, {t1, v1, 0, 0}}; }

void Curve::Sort() {
  // Must be stable: the loop below lets the last of equal keys win only if they keep their given
  // order.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  // Two keys at one time would make a zero-length segment; the later one given wins.
  for (size_t i = 1; i < keys_.size();) {
    if (keys_[i].time == keys_[i - 1].time) {
      keys_[i - 1] = keys_[i];
      keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void Curve::AddKey(Keyframe k) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), k.time,
                             [](const Keyframe& a, float t) { return a.time < t; });
  if (it != keys_.end() && it->time == k.time)
    *it = k;
  else
    keys_.insert(it, k);
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // Here t lies strictly between the first and last key, so both neighbours exist.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float dt = b.time - a.time;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs 0..1, hence the factor dt. Flat keys (0, 0)
  // and (2, 10) at t = 0.5 give s = 0.25, h01 = 0.15625 and the value 1.5625.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace eng
