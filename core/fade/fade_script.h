#pragma once
// What the five fade scripts share: the fade state and the step that moves the alpha towards
// 0 or 1 at the script's rate, on scaled frame time (so a fade halts while the game is frozen).
#include "engine/colored.h"
#include "engine/object.h"

class FadeScript : public eng::Script {
 public:
  static constexpr int kIdle = 0, kFadingIn = 1, kFadingOut = 2;

  // Other scripts poll m_iFlag for 0 to wait for the end of a fade.
  int m_iFlag = kIdle;
  float m_fAlpha = 0;

  void Update() override;

 protected:
  virtual float Rate() const = 0;              // alpha per second
  virtual bool DeactivateAfterFadeOut() const = 0;
  // What the fade colours; the default is the first coloured script on the object.
  virtual eng::Colored* Target() const;

  // The target takes white with alpha m_fAlpha.
  void Apply() const;
  void SetTargetAlpha(float a) const;
  // Starts a fade; the first step is taken on the next frame, whatever the script order.
  void Begin(int flag, float alpha, bool applyNow);

 private:
  int64_t startFrame_ = -1;
  mutable bool warned_ = false;
};

