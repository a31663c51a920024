#include "frontend/effects/sprite_tween_base.h"

#include <cmath>

#include "engine/world.h"

void SpriteTweenBase::Awake() { m_elapsed = 0; }

void SpriteTweenBase::OnEnable() {
  switch (m_showType) {
    case ShowType::Enable:
    case ShowType::Loop:
    case ShowType::PingPong:
      m_elapsed = 0;
      m_playing = true;
      m_forward = true;
      Step();
      break;
    default:
      break;  // waits for Disable()
  }
}

void SpriteTweenBase::Disable() {
  if (m_showType == ShowType::Disable) m_playing = true;
}

void SpriteTweenBase::Update() { Step(); }

void SpriteTweenBase::Step() {
  if (!m_playing) return;
  m_elapsed += world().time().deltaTime;
  // A pass of no length is over as soon as it starts: the end value, never a division by 0.
  const bool instant = !(m_time > 0);
  float t = 0;
  switch (m_showType) {
    case ShowType::PingPong:
      if (instant) {
        m_elapsed = 0;
        t = 1;
      } else {
        if (m_elapsed >= m_time) {
          // Whole passes dropped at once, so a frame longer than a pass cannot let the elapsed
          // time run away; each one flips the direction.
          const float passes = std::floor(m_elapsed / m_time);
          m_elapsed -= passes * m_time;
          if (m_elapsed < 0) m_elapsed = 0;
          if (std::fmod(passes, 2.0f) != 0) m_forward = !m_forward;
        }
        t = m_forward ? m_elapsed / m_time : 1 - m_elapsed / m_time;
      }
      break;
    case ShowType::Loop:
      if (instant) {
        m_elapsed = 0;
        t = 1;
      } else {
        if (m_elapsed >= m_time) {
          m_elapsed = std::fmod(m_elapsed, m_time);
        }
        t = m_elapsed / m_time;
      }
      break;
    default: {
      t = instant ? 1 : m_elapsed / m_time;
      if (t >= 1) {
        if (m_showType == ShowType::Disable || m_autoDisable) gameObject()->SetActive(false);
        if (m_autoDestroy) world().Destroy(gameObject());
        m_playing = false;
        t = 1;
      }
      break;
    }
  }
  SetValue(t, m_animationCurve.Evaluate(t));
}
