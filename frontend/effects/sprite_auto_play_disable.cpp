/*
 * Hooks the animator's completion callback once in Awake and restarts the default clip on each
 * enable; the callback then switches the object off or destroys it.
 */
#include "frontend/effects/sprite_auto_play_disable.h"

#include "engine/log.h"
#include "engine/world.h"

void SpriteAutoPlayDisable::Awake() {
  frontend::SpriteAnimator* a = GetScript<frontend::SpriteAnimator>();
  m_animator = a;
  if (!a) {
    eng::LogWarning("SpriteAutoPlayDisable on '" + gameObject()->name + "' has no sprite animator");
    return;
  }
  eng::Handle<SpriteAutoPlayDisable> self(this);  // the animator may outlive this script
  // Assigning replaces any handler set on the animator earlier, so this script expects to be the
  // only listener.
  a->AnimationCompleted = [self](frontend::SpriteAnimator&, const frontend::SpriteClip&) {
    if (SpriteAutoPlayDisable* s = self.get()) s->OnClipCompleted();
  };
}

void SpriteAutoPlayDisable::OnEnable() {
  frontend::SpriteAnimator* a = m_animator.get();
  if (!a) return;
  a->Stop();
  a->SetFrame(0);
  a->Play();
}

void SpriteAutoPlayDisable::OnClipCompleted() {
  if (m_destroy)
    world().Destroy(gameObject());
  else
    gameObject()->SetActive(false);
}
