#include "engine/random.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Inclusive [lo, hi] whichever way round the bounds come; NaN lands on the first bound.
float ClampBetween(float v, float a, float b) {
  float lo = std::min(a, b), hi = std::max(a, b);
  if (std::isnan(v)) return a;
  return std::clamp(v, lo, hi);
}

}  // namespace

Random& Random::Shared() {
  static Random r;
  return r;
}

void Random::Seed(uint64_t seed) { gen_.seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (!ints_.empty()) {
    int v = ints_.front();
    ints_.pop_front();
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::clamp(v, minInclusive, maxExclusive - 1);
  }
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen_);
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (!floats_.empty()) {
    float v = floats_.front();
    floats_.pop_front();
    return ClampBetween(v, minInclusive, maxInclusive);
  }
  // 24 random bits over 2^24 - 1 steps: every step is an exact float and both ends occur.
  float t = static_cast<float>(gen_() >> 40) / static_cast<float>((1u << 24) - 1);
  return ClampBetween(minInclusive + (maxInclusive - minInclusive) * t, minInclusive, maxInclusive);
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace eng
