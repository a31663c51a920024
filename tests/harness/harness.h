#pragma once
// The headless harness: a world with a manual clock and the null back-ends, stepped by tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/null_audio_backend.h"
#include "engine/log.h"
#include "engine/world.h"

namespace test {

class Harness {
 public:
  Harness();
  ~Harness();

  eng::World& world() { return world_; }
  eng::Time& time() { return world_.time(); }

  // Frames of the given unscaled length (1/60 s unless set).
  void Step(int frames = 1);
  void Step(int frames, float dt);
  void SetFrameTime(float dt) { dt_ = dt; }
  float frameTime() const { return dt_; }
  // Steps frames until the world has run n more fixed steps (exactly, when dt is a multiple).
  void StepFixed(int n);
  // Steps until cond() holds; false when maxFrames pass first (a soft lock, not a hang).
  bool RunUntil(const std::function<bool()>& cond, int maxFrames = 6000);
  // Steps whole seconds of unscaled time.
  void StepSeconds(float seconds);

  // Input injection: events land in the next stepped frame.
  void Press(eng::KeyCode k) { world_.input().KeyDownEvent(k); }
  void Release(eng::KeyCode k) { world_.input().KeyUpEvent(k); }
  void Tap(eng::KeyCode k);  // down for one frame, up the next
  void SetAxis(const std::string& name, float v) { world_.input().SetVirtualAxis(name, v); }
  void PointerAt(eng::Vec2 p) { world_.input().PointerMoveEvent(p); }

  // What the scene asked of the sound, in order.
  eng::NullAudioBackend& audio();

  eng::GameObject* Find(const std::string& name) { return world_.FindIncludingInactive(name); }

  // Log lines seen since construction (or the last ClearLog).
  const std::vector<std::string>& log() const { return log_; }
  bool Logged(const std::string& fragment) const;
  void ClearLog() { log_.clear(); }

 private:
  eng::World world_;
  float dt_ = 1.0f / 60.0f;
  std::vector<std::string> log_;
  eng::LogSink previousSink_;
};

}  // namespace test
