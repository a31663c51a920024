#pragma once
// Drawing into an RGBA picture with SDL's software renderer: no display needed (works with
// SDL_VIDEODRIVER=dummy). For screenshots and for tests that check pixels.
#include <memory>

#include "engine/render/sdl_renderer.h"

struct SDL_Surface;

namespace eng {

class OffscreenRenderer : public SdlRenderer {
 public:
  // Null with a log line when the picture or the renderer cannot be made.
  static std::shared_ptr<OffscreenRenderer> Create(int width, int height);
  ~OffscreenRenderer() override;

  std::string_view backendName() const override { return "offscreen"; }
  std::optional<Pixel> ReadPixel(int x, int y) override;
  bool SaveScreenshot(const std::string& path) override;  // PNG, written atomically
  SDL_Surface* surface() const { return surface_; }

 private:
  OffscreenRenderer() = default;
  void UpdateOutputSize() override {}
  SDL_Surface* surface_ = nullptr;
};

}  // namespace eng
