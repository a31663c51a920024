#pragma once
// Fades a UI image in each time its object is enabled, and in or out on request.
#include "engine/ui/image.h"
#include "core/fade/fade_script.h"

class AlphaImage : public FadeScript {
 public:
  eng::Handle<eng::Image> m_pImg;  // set on the scene object
  float m_fAlphaSpeed = 1;         // alpha per second, set on the scene object

  void InitShow();    // fade in from 0, from the next frame on
  void InitHide();    // fade out from 1, from the next frame on
  void KangheShow();  // opaque at once, no fade (m_fAlpha untouched)
  void KangheHide();  // invisible at once, no fade (m_fAlpha untouched)

  void OnEnable() override;

 protected:
  float Rate() const override { return m_fAlphaSpeed; }
  bool DeactivateAfterFadeOut() const override { return false; }
  eng::Colored* Target() const override { return m_pImg.get(); }
};

