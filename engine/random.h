#pragma once
// The one seedable generator behind the game's random helpers. Tests seed it or queue values.
#include <cstdint>
#include <deque>
#include <random>

namespace eng {

class Random {
 public:
  static Random& Shared();

  void Seed(uint64_t seed);
  int Range(int minInclusive, int maxExclusive);        // an int in [min, max); min when max <= min
  float Range(float minInclusive, float maxInclusive);  // a float in [min, max]
  float Value();                                        // a float in [0, 1]

  // Queued values are returned first, in order, by the call of the matching kind (clamped to
  // the requested range).
  void QueueInt(int v) { ints_.push_back(v); }
  void QueueFloat(float v) { floats_.push_back(v); }
  void ClearQueues() { ints_.clear(); floats_.clear(); }

 private:
  std::mt19937_64 gen_{0x5eedu};
  std::deque<int> ints_;
  std::deque<float> floats_;
};

}  // namespace eng
