#include "harness/harness.h"

#include "engine/notices.h"

#include <cmath>
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"

namespace test {

Harness::Harness() {
  world_.MakeCurrent();
  // Sound requests are recorded, not played; tests read them from the null back-end.
  eng::AudioSystem::Install(world_, std::make_unique<eng::NullAudioBackend>());
  previousSink_ = eng::SetLogSink([this](eng::LogLevel, std::string_view m) { log_.emplace_back(m); });
  // A new world is a new run: an earlier test's failed save must not pop up a message here.
  eng::ResetNotices();
}

Harness::~Harness() { eng::SetLogSink(previousSink_); }

eng::NullAudioBackend& Harness::audio() {
  return static_cast<eng::NullAudioBackend&>(eng::AudioSystem::Of(world_)->backend());
}

void Harness::Step(int frames) { Step(frames, dt_); }

void Harness::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) world_.Frame(dt);
}

void Harness::StepFixed(int n) {
  int64_t target = world_.time().fixedStepCount + n;
  int guard = n * 1000 + 1000;
  while (world_.time().fixedStepCount < target && guard-- > 0) world_.Frame(dt_);
}

bool Harness::RunUntil(const std::function<bool()>& cond, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (cond()) return true;
    world_.Frame(dt_);
  }
  return cond();
}

void Harness::StepSeconds(float seconds) {
  int frames = static_cast<int>(std::lround(seconds / dt_));
  Step(frames);
}

void Harness::Tap(eng::KeyCode k) {
  Press(k);
  Step(1);
  Release(k);
}

bool Harness::Logged(const std::string& fragment) const {
  for (auto& l : log_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace test
