#pragma once
// A player of one clip at a time, attached to a scene object. It stops when its object is
// disabled or destroyed. Without an audio service in the world it stays silent.
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/object.h"

namespace eng {

class AudioSystem;

class AudioSource : public Script {
 public:
  AudioKind kind = AudioKind::Effect;

  const ClipPtr& clip() const { return clip_; }
  void SetClip(ClipPtr clip);  // stops the clip playing now
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  float volume() const { return volume_; }
  void SetVolume(float v);  // clamped to 0..1, applies at once to a playing clip

  // From the beginning, cutting short the play before. Nothing without a clip or while the
  // object is inactive (logged).
  void Play();
  void Stop();
  bool isPlaying() const;
  float clipLength() const { return clip_ ? clip_->length : 0.0f; }
  SourceId sourceId() const { return id_; }

  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem* System() const;
  AudioSystem* Prepared();  // the system, with this source numbered
  SourceRef Ref() const;
  void StopIfStarted();

  ClipPtr clip_;
  bool loop_ = false;
  float volume_ = 1;
  SourceId id_ = 0;  // given on the first request
  bool started_ = false;  // asked to play since the last stop
};

}  // namespace eng
