#pragma once
// Blinks a UI image between opaque and clear at m_fSpeed alpha a second, on scaled frame time,
// starting from opaque. With m_szSound set, the effect plays each time the image is fully
// clear and is stopped when the object is switched off.
#include <string>

#include "engine/object.h"
#include "engine/ui/image.h"

class ImageFlash : public eng::Script {
 public:
  float m_fAlpha = 0;
  bool m_bFlag = false;  // fading out
  float m_fSpeed = 0;    // alpha per second
  eng::Handle<eng::Image> m_pText;
  std::string m_szSound;  // effect key, may be empty

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  bool warned_ = false;
};
