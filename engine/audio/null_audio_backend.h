#pragma once
// A back-end without a device: it records every request and keeps the time of each playing
// source, so tests can ask what a scene wanted to hear and whether a clip would still sound.
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

struct AudioRequest {
  enum class Op { Play, Stop, Volume, Loop };
  Op op = Op::Play;
  SourceId source = 0;
  std::string sourceName;
  AudioKind kind = AudioKind::Effect;
  std::string clip;  // the clip the source holds, empty when none
  float volume = 0;  // Play and Volume
  bool loop = false; // Play and Loop
};

class NullAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "null"; }
  void Play(const SourceRef& src, const AudioClip& clip, bool loop, float volume) override;
  void Stop(const SourceRef& src) override;
  void SetVolume(const SourceRef& src, float volume) override;
  void SetLoop(const SourceRef& src, bool loop) override;
  bool IsPlaying(SourceId id) const override;
  void Release(SourceId id) override { voices_.erase(id); }
  void Update(float realDt) override;

  const std::vector<AudioRequest>& requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }
  // Requests of one kind, optionally only for one clip.
  std::vector<AudioRequest> Filter(AudioRequest::Op op, std::string_view clip = {}) const;
  int Count(AudioRequest::Op op, std::string_view clip = {}) const {
    return static_cast<int>(Filter(op, clip).size());
  }
  // The volume a playing source has now, or -1 when it is not playing.
  float VolumeOf(SourceId id) const;

 private:
  struct Voice {
    bool playing = false;
    bool loop = false;
    float volume = 1;
    float length = 0;
    float position = 0;
  };
  void Record(AudioRequest::Op op, const SourceRef& src, float volume, bool loop);

  std::vector<AudioRequest> requests_;
  std::unordered_map<SourceId, Voice> voices_;
};

}  // namespace eng
