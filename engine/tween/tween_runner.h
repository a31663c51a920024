#pragma once
// Steps every enabled tween of a world once a frame, from the world's frame hook, which runs
// after the after-frame callbacks. Created with the first tween a world enables.
#include <vector>

#include "engine/object.h"

namespace eng {

class Tween;

class TweenRunner {
 public:
  // The world's runner, created (and hooked into the frame) on first use.
  static TweenRunner& For(World& world);

  void Add(Tween* t);
  void Step(const World& world);
  size_t size() const { return tweens_.size(); }

 private:
  std::vector<Handle<Tween>> tweens_;
};

}  // namespace eng
