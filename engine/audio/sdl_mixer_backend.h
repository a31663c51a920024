#pragma once
// Sound through SDL_mixer. The device opens on the first play (or an explicit Open), so a game
// that never plays a sound never opens it; each clip is decoded on its first play and kept.
// Every source gets a mixer channel of its own.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;

namespace eng {

class SdlMixerBackend : public AudioBackend {
 public:
  SdlMixerBackend() = default;
  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  // False (logged) when no device could be opened; the back-end then stays silent.
  bool Open();
  void Close();
  bool isOpen() const { return open_; }

  const char* name() const override { return "sdl_mixer"; }
  void Play(const SourceRef& src, const AudioClip& clip, bool loop, float volume) override;
  void Stop(const SourceRef& src) override;
  void SetVolume(const SourceRef& src, float volume) override;
  // SDL_mixer fixes the loop count when a play starts: a change applies from the next play.
  void SetLoop(const SourceRef& src, bool loop) override { (void)src, (void)loop; }
  bool IsPlaying(SourceId id) const override;
  void Release(SourceId id) override;

  size_t decodedClips() const { return chunks_.size(); }

 private:
  Mix_Chunk* Decode(const AudioClip& clip);
  int ChannelFor(SourceId id);

  bool open_ = false;
  bool openFailed_ = false;
  int channelCount_ = 0;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by file path; null: failed to decode
  std::unordered_map<SourceId, int> channels_;
  std::vector<int> freeChannels_;
};

}  // namespace eng
