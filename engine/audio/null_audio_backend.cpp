/*
 * Stands in for a sound device by logging requests and running a clock per source. Play, Stop,
 * SetVolume and SetLoop first append to requests_, then change the source's voice. Update moves
 * the clocks forward by the frame time fed in, and IsPlaying and VolumeOf answer from the voices.
 */
#include "engine/audio/null_audio_backend.h"

namespace eng {

void NullAudioBackend::Record(AudioRequest::Op op, const SourceRef& src, float volume, bool loop) {
  AudioRequest r;
  r.op = op;
  r.source = src.id;
  r.sourceName = std::string(src.name);
  r.kind = src.kind;
  if (src.clip) r.clip = src.clip->name;
  r.volume = volume;
  r.loop = loop;
  requests_.push_back(std::move(r));
}

void NullAudioBackend::Play(const SourceRef& src, const AudioClip& clip, bool loop, float volume) {
  SourceRef withClip = src;
  // src may name another clip or none; the record shows the clip passed to Play.
  withClip.clip = &clip;
  Record(AudioRequest::Op::Play, withClip, volume, loop);
  Voice& v = voices_[src.id];
  v = Voice{true, loop, volume, clip.length, 0};
  // A clip of unknown or zero length ends at once unless it loops.
  if (!loop && clip.length <= 0) v.playing = false;
}

void NullAudioBackend::Stop(const SourceRef& src) {
  Record(AudioRequest::Op::Stop, src, 0, false);
  if (auto it = voices_.find(src.id); it != voices_.end()) it->second.playing = false;
}

void NullAudioBackend::SetVolume(const SourceRef& src, float volume) {
  Record(AudioRequest::Op::Volume, src, volume, false);
  // A source seen for the first time gets a voice here that is not playing; Play later overwrites
  // it with its own volume.
  voices_[src.id].volume = volume;
}

void NullAudioBackend::SetLoop(const SourceRef& src, bool loop) {
  Record(AudioRequest::Op::Loop, src, 0, loop);
  voices_[src.id].loop = loop;
}

bool NullAudioBackend::IsPlaying(SourceId id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && it->second.playing;
}

float NullAudioBackend::VolumeOf(SourceId id) const {
  auto it = voices_.find(id);
  return it != voices_.end() && it->second.playing ? it->second.volume : -1.0f;
}

void NullAudioBackend::Update(float realDt) {
  for (auto& [id, v] : voices_) {
    if (!v.playing) continue;
    v.position += realDt;
    // A loop keeps the overshoot: length 2 and position 5 wrap to 5 - 2 * 2 = 1. Leaving out zero
    // lengths avoids a division by zero.
    if (v.position >= v.length) {
      if (v.loop && v.length > 0)
        v.position -= v.length * static_cast<float>(static_cast<int>(v.position / v.length));
      else if (!v.loop)
        v.playing = false;
    }
  }
}

std::vector<AudioRequest> NullAudioBackend::Filter(AudioRequest::Op op, std::string_view clip) const {
  std::vector<AudioRequest> out;
  for (const auto& r : requests_)
    if (r.op == op && (clip.empty() || r.clip == clip)) out.push_back(r);
  return out;
}

}  // namespace eng
