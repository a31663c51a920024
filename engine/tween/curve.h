#pragma once
// Animation curves: keys with a time, a value and the slopes on either side, joined by cubic
// Hermite segments. Before the first key and after the last the curve holds the end values.
#include <initializer_list>
#include <vector>

namespace eng {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
};

class Curve {
 public:
  Curve() = default;
  Curve(std::initializer_list<Keyframe> keys);
  explicit Curve(std::vector<Keyframe> keys);

  // The straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);
  // Flat at both ends, S-shaped between.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);

  // Keeps the keys sorted by time; a key at the time of an existing one replaces it.
  void AddKey(Keyframe k);
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }

  // 0 for a curve without keys. An infinite tangent makes the segment a step, held at the
  // left key's value until the right key's time.
  float Evaluate(float t) const;

 private:
  void Sort();
  std::vector<Keyframe> keys_;
};

}  // namespace eng
