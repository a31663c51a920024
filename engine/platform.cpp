#include "engine/platform.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/log.h"
#include "engine/world.h"

namespace eng {
namespace {
Platform* g_platform = nullptr;
}

Rect LetterboxRect(int w, int h, float aspect) {
  if (w <= 0 || h <= 0) return {0, 0, 0, 0};
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  if (fw / fh > aspect) {
    float cw = fh * aspect;
    return {(fw - cw) * 0.5f, 0, cw, fh};
  }
  float ch = fw / aspect;
  return {0, (fh - ch) * 0.5f, fw, ch};
}

Platform* Platform::Current() { return g_platform; }

Platform::Platform(World& world, PlatformOptions opts) : world_(world), opts_(std::move(opts)) {
  g_platform = this;
}

Platform::~Platform() {
  if (pad_) SDL_GameControllerClose(pad_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (target_) SDL_FreeSurface(target_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlUp_) SDL_Quit();
  if (g_platform == this) g_platform = nullptr;
}

bool Platform::Open() {
  if (opts_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    LogError(std::string("cannot start SDL: ") + SDL_GetError());
    return false;
  }
  sdlUp_ = true;
  if (opts_.headless) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, opts_.width, opts_.height, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
  } else {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(opts_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts_.width,
                               opts_.height, flags);
    if (!window_) {
      LogError(std::string("cannot open a window: ") + SDL_GetError() +
               " (is there a display? --headless renders without one)");
      return false;
    }
    SDL_DisableScreenSaver();  // the screen never dims during play
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    SetFullscreen(opts_.fullscreen);
  }
  if (!renderer_) {
    LogError(std::string("cannot create a renderer: ") + SDL_GetError());
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return true;
}

void Platform::SetFullscreen(bool on) {
  fullscreen_ = on;
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Platform::PumpEvents() {
  Input& in = world_.input();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
          SetFullscreen(!fullscreen_);
          break;
        }
        in.KeyDownEvent(FromSdlKey(e.key.keysym.sym));
        break;
      case SDL_KEYUP: in.KeyUpEvent(FromSdlKey(e.key.keysym.sym)); break;
      case SDL_MOUSEMOTION: in.PointerMoveEvent({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        KeyCode k = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b);
        in.PointerMoveEvent({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        if (e.type == SDL_MOUSEBUTTONDOWN)
          in.KeyDownEvent(k);
        else
          in.KeyUpEvent(k);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        if (!pad_) {
          pad_ = SDL_GameControllerOpen(e.cdevice.which);
          if (pad_) LogInfo(std::string("game controller connected: ") + SDL_GameControllerName(pad_));
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ && SDL_GameControllerFromInstanceID(e.cdevice.which) == pad_) {
          SDL_GameControllerClose(pad_);
          pad_ = nullptr;
          in.ReleaseAll();
          LogInfo("game controller disconnected");
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) in.PadAxisEvent(0, e.caxis.value / 32767.0f);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) in.PadAxisEvent(1, e.caxis.value / 32767.0f);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        // The d-pad drives the arrow keys; the face buttons are pad buttons 0..9.
        KeyCode k = KeyCode::None;
        switch (e.cbutton.button) {
          case SDL_CONTROLLER_BUTTON_DPAD_UP: k = KeyCode::UpArrow; break;
          case SDL_CONTROLLER_BUTTON_DPAD_DOWN: k = KeyCode::DownArrow; break;
          case SDL_CONTROLLER_BUTTON_DPAD_LEFT: k = KeyCode::LeftArrow; break;
          case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: k = KeyCode::RightArrow; break;
          default:
            if (e.cbutton.button <= 9)
              k = static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + e.cbutton.button);
        }
        if (e.type == SDL_CONTROLLERBUTTONDOWN)
          in.KeyDownEvent(k);
        else
          in.KeyUpEvent(k);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.ReleaseAll();
        break;
      default: break;
    }
  }
}

void Platform::DrawFrame() {
  int w = opts_.width, h = opts_.height;
  if (window_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  Rect canvas = LetterboxRect(w, h);
  if (draw_) draw_(renderer_, canvas);
  if (window_) SDL_RenderPresent(renderer_);
}

bool Platform::WriteScreenshot(const std::string& path) {
  if (!target_) return false;
  std::string tmp = path + ".tmp";
  if (IMG_SavePNG(target_, tmp.c_str()) != 0 || std::rename(tmp.c_str(), path.c_str()) != 0) {
    LogError("cannot write the screenshot " + path + ": " + SDL_GetError());
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

int Platform::Loop() {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int frames = 0;
  while (!quit_) {
    PumpEvents();
    float dt;
    if (opts_.headless) {
      dt = 1.0f / static_cast<float>(std::max(1, world_.time().targetFrameRate));
    } else {
      auto now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    world_.Frame(dt);
    DrawFrame();
    ++frames;
    if (opts_.maxFrames > 0 && frames >= opts_.maxFrames) break;
    if (!opts_.headless) {
      // Pace to the target rate when vsync did not already.
      int fps = world_.time().targetFrameRate > 0 ? world_.time().targetFrameRate : 60;
      auto budget = std::chrono::duration<double>(1.0 / fps);
      auto spent = Clock::now() - last;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  if (opts_.headless && !opts_.screenshot.empty()) return WriteScreenshot(opts_.screenshot) ? 0 : 1;
  return 0;
}

}  // namespace eng
