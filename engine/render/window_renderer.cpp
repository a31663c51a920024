/*
 * Creates SDL's renderer for a window, trying an accelerated one with vsync first and the software
 * one second, and shows the drawn frame through Present.
 */
#include "engine/render/window_renderer.h"

#include <SDL2/SDL.h>

#include "engine/log.h"

namespace eng {

std::shared_ptr<WindowRenderer> WindowRenderer::Create(SDL_Window* window) {
  if (!window) return nullptr;
  std::shared_ptr<WindowRenderer> r(new WindowRenderer());
  SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!sdl) {
    LogWarning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // Set before the second attempt is checked; if that fails as well, r is dropped along with the
    // flag.
    r->software_ = true;
  }
  if (!sdl) {
    LogError(std::string("cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  r->SetUprightBlits(r->software_);  // the software renderer blits far faster than it fills triangles
  r->Attach(sdl);
  return r;
}

void WindowRenderer::Present() { SDL_RenderPresent(sdl()); }

}  // namespace eng
