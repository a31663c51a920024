#pragma once
#include <cstdint>

namespace eng {

struct Time {
  float deltaTime = 0;          // scaled frame time (the fixed step inside fixed steps)
  float unscaledDeltaTime = 0;  // real frame time, capped at maximumDeltaTime
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 0.25f;  // a long stall is not replayed as a burst of fixed steps
  double time = 0;                 // scaled game time since start
  double realtimeSinceStartup = 0;
  int64_t frameCount = 0;
  int64_t fixedStepCount = 0;
  int targetFrameRate = 60;
  bool inFixedStep = false;
};

}  // namespace eng
