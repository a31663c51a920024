#pragma once
// What the audio system asks of a sound device. Sources are numbered by the audio system; a
// back-end keeps whatever per-source state it needs under that number.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace eng {

using SourceId = uint32_t;

enum class AudioKind { Music, Effect };

// Who is asking: passed with every request so a recording back-end can say what was asked.
struct SourceRef {
  SourceId id = 0;
  std::string_view name;  // the source's scene object
  AudioKind kind = AudioKind::Effect;
  const AudioClip* clip = nullptr;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;

  // Starts the clip from its beginning, cutting short what the source was playing.
  virtual void Play(const SourceRef& src, const AudioClip& clip, bool loop, float volume) = 0;
  virtual void Stop(const SourceRef& src) = 0;
  virtual void SetVolume(const SourceRef& src, float volume) = 0;
  virtual void SetLoop(const SourceRef& src, bool loop) = 0;
  virtual bool IsPlaying(SourceId id) const = 0;
  // The source is gone for good.
  virtual void Release(SourceId id) = 0;
  // Once a frame with the real (unscaled) frame time: sound does not slow with the game.
  virtual void Update(float realDt) { (void)realDt; }
};

}  // namespace eng
