#pragma once
// Plays the default clip of the sprite animator beside it once each time the object is
// enabled, then switches the object off (so enabling it again replays the clip) or, with
// m_destroy, destroys it.
#include "engine/object.h"
#include "frontend/effects/sprite_animator.h"

class SpriteAutoPlayDisable : public eng::Script {
 public:
  bool m_destroy = false;
  eng::Handle<frontend::SpriteAnimator> m_animator;  // taken from the object when created

  void OnClipCompleted();

  void Awake() override;
  void OnEnable() override;
};
