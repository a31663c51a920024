#include "engine/render/offscreen_renderer.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/log.h"
#include "engine/render/png.h"

namespace eng {

std::shared_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height) {
  if (width < 1 || height < 1 || width > 16384 || height > 16384) {
    LogError("an offscreen picture of " + std::to_string(width) + " by " + std::to_string(height) +
             " pixels cannot be made");
    return nullptr;
  }
  std::shared_ptr<OffscreenRenderer> r(new OffscreenRenderer());
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = r->surface_ ? SDL_CreateSoftwareRenderer(r->surface_) : nullptr;
  if (!sdl) {
    LogError(std::string("cannot make the offscreen renderer: ") + SDL_GetError());
    return nullptr;
  }
  r->preferBlits_ = true;
  r->outW_ = width;
  r->outH_ = height;
  r->Attach(sdl);
  return r;
}

OffscreenRenderer::~OffscreenRenderer() {
  // The renderer draws into the surface: it goes first (in the base), the surface after it.
  Release();
  if (surface_) SDL_FreeSurface(surface_);
}

std::optional<Pixel> OffscreenRenderer::ReadPixel(int x, int y) {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return std::nullopt;
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
  Uint32 v;
  std::memcpy(&v, row + static_cast<size_t>(x) * 4, 4);
  Pixel p;
  SDL_GetRGBA(v, surface_->format, &p.r, &p.g, &p.b, &p.a);
  return p;
}

bool OffscreenRenderer::SaveScreenshot(const std::string& path) {
  std::string error;
  if (!SavePng(surface_, path, &error)) {
    LogError("cannot write the screenshot " + path + ": " + error);
    return false;
  }
  return true;
}

}  // namespace eng
