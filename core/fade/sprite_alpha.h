#pragma once
// Fades of a world picture that is shown when enabled: at once when m_bShow is set, else by a
// fade-in. 0.6 alpha a second; the object switches itself off at the end of a fade-out.
// SpriteAlpha colours the object's renderer, SpriteAlpha2 its sprite; here both are the
// object's first coloured script.
#include "core/fade/fade_script.h"

class SpriteFade : public FadeScript {
 public:
  bool m_bShow = false;  // set on the scene object

  void Show();
  void Hide();
  void OnEnable() override;

 protected:
  float Rate() const override { return 0.6f; }
  bool DeactivateAfterFadeOut() const override { return true; }
};

class SpriteAlpha : public SpriteFade {};
class SpriteAlpha2 : public SpriteFade {};

