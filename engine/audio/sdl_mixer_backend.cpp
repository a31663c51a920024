/*
 * Plays clips on SDL_mixer channels, one per source that has played. Play opens the device if
 * needed, finds the decoded chunk or loads it, and takes a channel that stays with the source
 * until Release or Close. Chunks are shared by sources with the same file and live until Close.
 * Stop, SetVolume and Release do nothing for a source without a channel.
 */
#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/log.h"

namespace eng {
namespace {
// Adding 0.5 rounds to nearest: 0.7 * 128 + 0.5 = 90.1 gives 90, where plain truncation would give
// 89.
int MixerVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

SdlMixerBackend::~SdlMixerBackend() { Close(); }

bool SdlMixerBackend::Open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogError(std::string("Audio: no audio device (") + SDL_GetError() + "); sound stays off");
    openFailed_ = true;
    return false;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    LogError(std::string("Audio: cannot open the mixer (") + Mix_GetError() + "); sound stays off");
    // Undoes the init above, since Close returns early while open_ is false.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    openFailed_ = true;
    return false;
  }
  Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; Ogg clips decode when the library has it
  channelCount_ = Mix_AllocateChannels(16);
  freeChannels_.clear();
  // Pushed from the top down, so that back() hands out channel 0 first.
  for (int c = channelCount_ - 1; c >= 0; --c) freeChannels_.push_back(c);
  channels_.clear();
  open_ = true;
  openFailed_ = false;
  return true;
}

void SdlMixerBackend::Close() {
  if (!open_) return;
  // Channels stop before their chunks are freed, and chunks go before the mixer closes.
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  chunks_.clear();
  channels_.clear();
  freeChannels_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

Mix_Chunk* SdlMixerBackend::Decode(const AudioClip& clip) {
  std::string key = clip.file.string();
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
  if (!chunk) LogError("Audio: cannot decode '" + key + "' (" + Mix_GetError() + ")");
  chunks_[key] = chunk;  // a failure is remembered, so it is logged once
  return chunk;
}

int SdlMixerBackend::ChannelFor(SourceId id) {
  if (auto it = channels_.find(id); it != channels_.end()) return it->second;
  if (freeChannels_.empty()) {
    // Doubling from 16 to 32 adds 31 down to 16, so channel 16 is next; numbers already given out
    // stay valid.
    int grown = Mix_AllocateChannels(channelCount_ * 2);
    for (int c = grown - 1; c >= channelCount_; --c) freeChannels_.push_back(c);
    channelCount_ = grown;
  }
  int ch = freeChannels_.back();
  freeChannels_.pop_back();
  channels_[id] = ch;
  return ch;
}

void SdlMixerBackend::Play(const SourceRef& src, const AudioClip& clip, bool loop, float volume) {
  // After a failed open, plays return here without trying the device again; an explicit Open still
  // retries.
  if (!open_ && (openFailed_ || !Open())) return;
  Mix_Chunk* chunk = Decode(clip);
  if (!chunk) return;
  int ch = ChannelFor(src.id);
  Mix_HaltChannel(ch);
  // The channel may still have the volume of an earlier source, so it is set before the sound
  // starts.
  Mix_Volume(ch, MixerVolume(volume));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0)
    LogWarning("Audio: cannot play '" + clip.name + "' (" + Mix_GetError() + ")");
}

void SdlMixerBackend::Stop(const SourceRef& src) {
  if (!open_) return;
  if (auto it = channels_.find(src.id); it != channels_.end()) Mix_HaltChannel(it->second);
}

void SdlMixerBackend::SetVolume(const SourceRef& src, float volume) {
  if (!open_) return;
  if (auto it = channels_.find(src.id); it != channels_.end()) Mix_Volume(it->second, MixerVolume(volume));
}

bool SdlMixerBackend::IsPlaying(SourceId id) const {
  if (!open_) return false;
  auto it = channels_.find(id);
  return it != channels_.end() && Mix_Playing(it->second) != 0;
}

void SdlMixerBackend::Release(SourceId id) {
  if (!open_) return;
  auto it = channels_.find(id);
  if (it == channels_.end()) return;
  Mix_HaltChannel(it->second);
  freeChannels_.push_back(it->second);
  channels_.erase(it);
}

}  // namespace eng
