/*
 * Records display requests in one file-wide struct; only the sleep setting also reaches SDL, and
 * only while its video subsystem is initialised.
 */
#include "engine/screen.h"

#include <SDL2/SDL.h>

namespace eng {
namespace {
ScreenRequest g_request;
}

void Screen::SetResolution(int width, int height, bool fullscreen) {
  g_request.width = width;
  g_request.height = height;
  g_request.fullscreen = fullscreen;
}

void Screen::SetNeverSleep(bool never) {
  g_request.neverSleep = never;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (never)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
}

const ScreenRequest& Screen::request() { return g_request; }

}  // namespace eng
