#pragma once
// Fades of a world picture that start invisible when enabled and wait for Show.
//   AlphaFlag:  1.5 alpha a second; Show and Hide only when there is something to do; the
//               object switches itself off at the end of a fade-out.
//   AlphaFlag2: 0.5 alpha a second; Show and Hide always restart; the object stays on.
#include "core/fade/fade_script.h"

class AlphaFlag : public FadeScript {
 public:
  void Show();
  void Hide();
  void OnEnable() override;

 protected:
  float Rate() const override { return 1.5f; }
  bool DeactivateAfterFadeOut() const override { return true; }
};

class AlphaFlag2 : public FadeScript {
 public:
  void Show();
  void Hide();
  void OnEnable() override;

 protected:
  float Rate() const override { return 0.5f; }
  bool DeactivateAfterFadeOut() const override { return false; }
};

