/*
 * Turns a scene object's sound settings and play requests into calls on the back-end of the
 * world's audio system. Loop and volume are stored here first and go along with Play, so values
 * set while no system exists still count. The first request that finds a system also takes a
 * source number, and started_ decides whether disabling or destroying has to send a stop.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/log.h"
#include "engine/world.h"

namespace eng {

AudioSystem* AudioSource::System() const { return gameObject() ? AudioSystem::Of(world()) : nullptr; }

SourceRef AudioSource::Ref() const { return SourceRef{id_, gameObject()->name, kind, clip_.get()}; }

void AudioSource::SetClip(ClipPtr clip) {
  if (clip == clip_) return;
  // The stop goes out before the swap, so its request still carries the old clip.
  StopIfStarted();
  clip_ = std::move(clip);
}

AudioSystem* AudioSource::Prepared() {
  AudioSystem* a = System();
  if (a && !id_) id_ = a->NewSourceId();
  return a;
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (AudioSystem* a = Prepared()) a->backend().SetLoop(Ref(), loop_);
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (AudioSystem* a = Prepared()) a->backend().SetVolume(Ref(), volume_);
}

void AudioSource::Play() {
  if (!clip_) return;
  if (!gameObject()->activeInHierarchy() || !enabled()) {
    LogWarning("Audio: '" + gameObject()->name + "' cannot play '" + clip_->name + "' while disabled");
    return;
  }
  AudioSystem* a = Prepared();
  if (!a) return;
  a->backend().Play(Ref(), *clip_, loop_, volume_);
  started_ = true;
}

void AudioSource::Stop() {
  started_ = false;
  if (AudioSystem* a = Prepared()) a->backend().Stop(Ref());
}

void AudioSource::StopIfStarted() {
  if (started_) Stop();
}

// started_ stays true after a clip runs out, so the back-end has the last word.
bool AudioSource::isPlaying() const {
  AudioSystem* a = System();
  return a && id_ && started_ && a->backend().IsPlaying(id_);
}

// Only a source that was asked to play tells the device, so closing a scene full of silent
// sources costs nothing.
void AudioSource::OnDisable() { StopIfStarted(); }

void AudioSource::OnDestroy() {
  StopIfStarted();
  if (AudioSystem* a = System(); a && id_) a->backend().Release(id_);
  id_ = 0;
}

}  // namespace eng
