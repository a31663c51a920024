/*
 * Plays named lists of sprite frames on a sprite renderer. Both forms of Play pick a clip and
 * rewind it, Update advances the time and derives the frame from it, and Show puts that frame's
 * name on the renderer. clipTime_ counts frames rather than seconds, so its whole part is the
 * frame index.
 */
#include "frontend/effects/sprite_animator.h"

#include <cmath>

#include "engine/log.h"
#include "engine/world.h"

namespace frontend {

const SpriteClip* SpriteAnimator::CurrentClip() const {
  return clip_ >= 0 && clip_ < static_cast<int>(clips.size()) ? &clips[static_cast<size_t>(clip_)] : nullptr;
}

eng::SpriteRenderer* SpriteAnimator::Target() {
  if (eng::SpriteRenderer* s = sprite.get()) return s;
  return GetScript<eng::SpriteRenderer>();
}

void SpriteAnimator::Show() {
  const SpriteClip* c = CurrentClip();
  eng::SpriteRenderer* s = Target();
  if (!c || !s || c->frames.empty()) return;
  s->SetSpriteName(c->frames[static_cast<size_t>(frame_)]);
}

void SpriteAnimator::Play() {
  if (defaultClip < 0 || defaultClip >= static_cast<int>(clips.size())) {
    if (!warned_) eng::LogWarning("sprite animator on '" + gameObject()->name + "' has no default clip");
    warned_ = true;
    // Whatever clip was playing before carries on.
    return;
  }
  clip_ = defaultClip;
  frame_ = 0;
  clipTime_ = 0;
  playing_ = true;
  Show();
}

bool SpriteAnimator::Play(std::string_view clipName) {
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name != clipName) continue;
    clip_ = static_cast<int>(i);
    frame_ = 0;
    clipTime_ = 0;
    playing_ = true;
    Show();
    return true;
  }
  eng::LogWarning("sprite animator on '" + gameObject()->name + "' has no clip '" + std::string(clipName) + "'");
  return false;
}

void SpriteAnimator::Stop() { playing_ = false; }

void SpriteAnimator::SetFrame(int frame) {
  if (!CurrentClip()) clip_ = defaultClip;
  const SpriteClip* c = CurrentClip();
  if (!c || c->frames.empty()) return;
  const int last = static_cast<int>(c->frames.size()) - 1;
  // Out-of-range requests are clamped: with 4 frames, 9 shows frame 3 and -1 shows frame 0.
  frame_ = frame < 0 ? 0 : (frame > last ? last : frame);
  // Time follows the frame, so a running clip continues from here; a stopped one stays stopped.
  clipTime_ = static_cast<float>(frame_);
  Show();
}

void SpriteAnimator::Start() {
  if (playAutomatically) Play();
}

void SpriteAnimator::Update() {
  if (!playing_) return;
  const SpriteClip* c = CurrentClip();
  if (!c || c->frames.empty() || !(c->fps > 0)) {
    playing_ = false;  // nothing to step through
    return;
  }
  const int count = static_cast<int>(c->frames.size());
  clipTime_ += world().time().deltaTime * c->fps;
  if (c->wrap == SpriteClip::Wrap::Loop) {
    // The remainder is kept so that the rhythm holds across the wrap: with 4 frames, 4.5 becomes
    // 0.5 and shows frame 0.
    clipTime_ = std::fmod(clipTime_, static_cast<float>(count));
    frame_ = static_cast<int>(clipTime_);
    Show();
    return;
  }
  if (clipTime_ < static_cast<float>(count)) {
    frame_ = static_cast<int>(clipTime_);
    Show();
    return;
  }
  // A long tick may jump past the end, so the last frame is set explicitly and stays up.
  frame_ = count - 1;
  // Cleared before the handler runs, so a Play call made there stays in effect.
  playing_ = false;
  Show();
  // The handler may switch the object off or destroy it; nothing here runs after it.
  if (AnimationCompleted) AnimationCompleted(*this, *c);
}

}  // namespace frontend
