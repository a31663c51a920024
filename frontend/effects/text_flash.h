#pragma once
// Blinks UI labels between opaque and clear, one full blink a second of real time, starting
// from opaque; it goes on while the game's time scale is 0 (a paused screen's prompt).
#include "engine/object.h"
#include "engine/ui/text.h"

class TextFlash : public eng::Script {
 public:
  float m_fAlpha = 0;
  bool m_bFlag = false;               // fading out
  eng::Handle<eng::Text> m_pText;     // optional
  eng::Handle<eng::Text> m_pText2;    // optional, the rich-text label

  void Start() override;
  void Update() override;
};
