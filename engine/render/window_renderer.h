#pragma once
// Drawing into a window: an accelerated renderer with vsync, else SDL's software renderer.
#include <memory>

#include "engine/render/sdl_renderer.h"

struct SDL_Window;

namespace eng {

class WindowRenderer : public SdlRenderer {
 public:
  // Null with a log line when no renderer can be made for the window.
  static std::shared_ptr<WindowRenderer> Create(SDL_Window* window);

  std::string_view backendName() const override { return software_ ? "window (software)" : "window"; }
  bool software() const { return software_; }

 private:
  WindowRenderer() = default;
  void Present() override;
  bool software_ = false;
};

}  // namespace eng
