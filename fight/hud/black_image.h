#pragma once
// The HUD's full-screen black overlay: an alpha fade that keeps the picture black (the shared
// fades tint white with the alpha).
#include "core/fade/alpha_image.h"

namespace fight {

class BlackImage : public AlphaImage {
 protected:
  eng::Colored* Target() const override {
    tint_.img = m_pImg.get();
    return tint_.img ? &tint_ : nullptr;
  }

 private:
  struct BlackTint : eng::Colored {
    eng::Image* img = nullptr;
    eng::Color color() const override { return img->color(); }
    void SetColor(eng::Color c) override { img->SetColor({0, 0, 0, c.a}); }
  };
  mutable BlackTint tint_;
};

}  // namespace fight
