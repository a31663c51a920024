#include "frontend/effects/image_flash.h"

#include "core/sound_manager.h"
#include "engine/log.h"
#include "engine/world.h"

void ImageFlash::Start() {
  m_bFlag = true;
  m_fAlpha = 1;
}

void ImageFlash::Update() {
  if (eng::Image* img = m_pText.get()) {
    img->SetColor({1, 1, 1, m_fAlpha});
  } else if (!warned_) {
    warned_ = true;
    eng::LogWarning("ImageFlash on '" + gameObject()->name + "' has no image to blink");
  }
  const float step = m_fSpeed * world().time().deltaTime;
  if (m_bFlag) {
    m_fAlpha -= step;
    if (m_fAlpha <= 0) {
      m_fAlpha = 0;
      m_bFlag = false;
      if (!m_szSound.empty())
        if (core::SoundManager* s = core::SoundManager::Instance()) s->PlaySound(m_szSound);
    }
  } else {
    m_fAlpha += step;
    if (m_fAlpha >= 1) {
      m_fAlpha = 1;
      m_bFlag = true;
    }
  }
}

void ImageFlash::OnDisable() {
  if (m_szSound.empty()) return;
  // Only a service that is already there can be playing the effect; none is made for a stop
  // (the scene may be closing).
  if (auto* s = world().GetInstance<core::SoundManager>()) s->StopSound(m_szSound);
}
