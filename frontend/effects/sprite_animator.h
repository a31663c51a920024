#pragma once
// The sprite toolkit's clip player: clips of sprite names shown on the object's sprite at a
// frame rate, on scaled frame time (a time scale of 0 holds them). A clip that plays once
// stops on its last frame and calls AnimationCompleted.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/render/sprite_renderer.h"

namespace frontend {

struct SpriteClip {
  enum class Wrap { Once, Loop };
  std::string name;
  std::vector<std::string> frames;  // sprite names of the object's atlas
  float fps = 30;
  Wrap wrap = Wrap::Once;
};

class SpriteAnimator : public eng::Script {
 public:
  std::vector<SpriteClip> clips;
  int defaultClip = 0;
  bool playAutomatically = false;  // play the default clip when first started
  eng::Handle<eng::SpriteRenderer> sprite;  // the sprite drawn; the object's own when empty

  // Called when a clip that plays once has shown its last frame for its full time.
  std::function<void(SpriteAnimator&, const SpriteClip&)> AnimationCompleted;

  void Play();  // the default clip from its first frame
  bool Play(std::string_view clipName);  // false (logged) for an unknown clip
  void Stop();  // stays on the frame shown
  // Jumps to a frame of the current clip (the default clip when none is current).
  void SetFrame(int frame);

  bool Playing() const { return playing_; }
  const SpriteClip* CurrentClip() const;
  int CurrentFrame() const { return frame_; }

  void Start() override;
  void Update() override;

 private:
  void Show();
  eng::SpriteRenderer* Target();
  int clip_ = -1;
  int frame_ = 0;
  float clipTime_ = 0;  // frames elapsed in the clip, fractional
  bool playing_ = false;
  bool warned_ = false;
};

}  // namespace frontend
