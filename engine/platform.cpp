/*
 * Runs the game between SDL and the World: Open starts SDL and chooses a renderer, then Loop pumps
 * events, steps the world, draws and waits out the rest of each frame. The renderer is shared with
 * the world as its Renderer service, so replacing it means updating both. Windowed runs draw
 * through WindowRenderer or, with no graphics device, into an offscreen picture copied to the
 * window's surface. Headless runs have no window and step by a fixed time. Open must succeed
 * before Loop, and the World must outlive the Platform, whose destructor still uses it.
 */
#include "engine/platform.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>

#include "engine/log.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/window_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"

namespace eng {
namespace {
Platform* g_platform = nullptr;
}

Rect LetterboxRect(int w, int h, float aspect) {
  if (w <= 0 || h <= 0) return {0, 0, 0, 0};
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // A window wider than the aspect gets side bars: 2560x1080 at 16:9 gives a width of 1920 at x =
  // 320. Otherwise the bars go above and below: 1920x1200 gives a height of 1080 at y = 60.
  if (fw / fh > aspect) {
    float cw = fh * aspect;
    return {(fw - cw) * 0.5f, 0, cw, fh};
  }
  float ch = fw / aspect;
  return {0, (fh - ch) * 0.5f, fw, ch};
}

namespace {

// Whether GL here would be a software one: no graphics device at all (a server, a container, a
// virtual display). SDL_RENDER_DRIVER, when set, decides instead.
bool NoGraphicsDevice() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && *driver) return std::string_view(driver) == "software";
  std::error_code ec;
  // One entry in the folder is enough to report a device. A missing or unreadable folder sets ec,
  // which skips the loop and leaves the answer to the next check.
  for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec)) return false;
  return !std::filesystem::exists("/dev/nvidia0", ec);
}

}  // namespace

Platform* Platform::Current() { return g_platform; }

Platform::Platform(World& world, PlatformOptions opts)
    : world_(world), opts_(std::move(opts)), scene_(std::make_unique<SceneRenderer>()) {
  g_platform = this;
}

Platform::~Platform() {
  if (pad_) SDL_GameControllerClose(pad_);
  // The world may outlive us: it must not keep a renderer whose window is gone.
  if (renderer_ && world_.Service<Renderer>() == renderer_.get()) world_.SetService<Renderer>(nullptr);
  // The renderer draws into the window, so it goes first, then the window, and SDL itself last.
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (sdlUp_) SDL_Quit();
  if (g_platform == this) g_platform = nullptr;
}

SDL_Renderer* Platform::sdlRenderer() const {
  auto* r = dynamic_cast<SdlRenderer*>(renderer_.get());
  return r ? r->sdl() : nullptr;
}

bool Platform::Open() {
  // SDL reads the video driver hint while it starts, so this has to come before SDL_Init.
  if (opts_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    LogError(std::string("cannot start SDL: ") + SDL_GetError());
    return false;
  }
  sdlUp_ = true;
  if (opts_.headless) {
    renderer_ = OffscreenRenderer::Create(opts_.width, opts_.height);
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
    SetFullscreen(opts_.fullscreen);
    // When the window's surface or the offscreen picture cannot be had, renderer_ is still empty
    // and WindowRenderer gets its turn.
    if (NoGraphicsDevice() && OpenSoftwareWindow()) {
      softwareWindow_ = true;
    } else {
      renderer_ = WindowRenderer::Create(window_);
    }
  }
  if (!renderer_) return false;  // logged by the back-end
  LogInfo(std::string("drawing with the ") + std::string(renderer_->backendName()) + " renderer");
  world_.SetService<Renderer>(renderer_);
  EventSystem::Ensure(world_);
  return true;
}

bool Platform::OpenSoftwareWindow() {
  // The window's own framebuffer (shared memory on X11), not a GL texture standing in for it.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // The surface belongs to the window and must not be freed here. A resize invalidates it, which
  // is why PresentSoftwareWindow asks for it again on each frame instead of keeping the pointer.
  SDL_Surface* ws = SDL_GetWindowSurface(window_);
  if (!ws) return false;
  auto out = OffscreenRenderer::Create(ws->w, ws->h);
  if (!out) return false;
  SDL_SetSurfaceBlendMode(out->surface(), SDL_BLENDMODE_NONE);  // copied as it is, not blended
  renderer_ = std::move(out);
  resized_ = false;
  return true;
}

void Platform::PresentSoftwareWindow() {
  auto* out = static_cast<OffscreenRenderer*>(renderer_.get());
  SDL_Surface* ws = SDL_GetWindowSurface(window_);
  if (!ws || ws->w != out->width() || ws->h != out->height()) return;  // resized: the next frame fits
  SDL_BlitSurface(out->surface(), nullptr, ws, nullptr);
  SDL_UpdateWindowSurface(window_);
}

// Mouse events come in window points while the renderer counts pixels: with a 1280 point window
// and a 2560 pixel output, x = 100 becomes 200. Without a window, or with an empty one, the point
// passes through unscaled.
Vec2 Platform::ToOutputPixels(int x, int y) const {
  Vec2 p{static_cast<float>(x), static_cast<float>(y)};
  if (!window_ || !renderer_) return p;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (ww <= 0 || wh <= 0) return p;
  return {p.x * static_cast<float>(renderer_->width()) / static_cast<float>(ww),
          p.y * static_cast<float>(renderer_->height()) / static_cast<float>(wh)};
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
        // Held keys make SDL repeat the event; dropping repeats gives the input one press per
        // key-up and stops a held F11 from flipping the mode back and forth.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11 || (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
          SetFullscreen(!fullscreen_);
          break;
        }
        in.KeyDownEvent(FromSdlKey(e.key.keysym.sym));
        break;
      case SDL_KEYUP: in.KeyUpEvent(FromSdlKey(e.key.keysym.sym)); break;
      case SDL_MOUSEMOTION: in.PointerMoveEvent(ToOutputPixels(e.motion.x, e.motion.y)); break;
      case SDL_MOUSEWHEEL:
        if (auto* es = world_.Service<EventSystem>()) {
          float k = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
          es->AddWheel({e.wheel.preciseX * k, e.wheel.preciseY * k});
        }
        break;
      case SDL_TEXTINPUT:
        if (auto* es = world_.Service<EventSystem>()) es->AddTypedText(e.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Left is 0, right is 1 and every other button, side buttons included, counts as 2. The
        // sum below relies on the mouse key codes following Mouse0 in that order.
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        KeyCode k = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + b);
        // The pointer moves before the button changes, so the click is handled where it happened
        // and not at the last motion event.
        in.PointerMoveEvent(ToOutputPixels(e.button.x, e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN)
          in.KeyDownEvent(k);
        else
          in.KeyUpEvent(k);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        if (!pad_) {
          // In the added event, which is a device index; in the removed event it is an instance
          // id, hence the different lookup there. Only one pad is held, and others are ignored
          // while it is open.
          pad_ = SDL_GameControllerOpen(e.cdevice.which);
          if (pad_) LogInfo(std::string("game controller connected: ") + SDL_GameControllerName(pad_));
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ && SDL_GameControllerFromInstanceID(e.cdevice.which) == pad_) {
          SDL_GameControllerClose(pad_);
          pad_ = nullptr;
          // A pad that is gone sends no button-up events, so whatever was held would stay held.
          in.ReleaseAll();
          LogInfo("game controller disconnected");
        }
        break;
      case SDL_CONTROLLERAXISMOTION: {
        // SDL's axis range is -32768 to 32767, so v reaches 1 at one end and about -1.00003 at the
        // other.
        const float v = e.caxis.value / 32767.0f;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) in.PadAxisEvent(0, v);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) in.PadAxisEvent(1, v);
        if (KeyCode k = FromSdlPadTrigger(e.caxis.axis); k != KeyCode::None) in.PadTriggerEvent(k, v);
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN: in.KeyDownEvent(FromSdlPadButton(e.cbutton.button)); break;
      case SDL_CONTROLLERBUTTONUP: in.KeyUpEvent(FromSdlPadButton(e.cbutton.button)); break;
      case SDL_WINDOWEVENT:
        // Key-ups go to another window once focus is lost, so held keys are let go here.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) in.ReleaseAll();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized_ = true;
        break;
      default: break;
    }
  }
}

void Platform::DrawFrame() {
  if (softwareWindow_ && resized_) {
    // A picture of the new size; atlases stay loaded, text runs are made again.
    std::shared_ptr<Renderer> old = renderer_;
    // OpenSoftwareWindow replaces renderer_ only on success. The world's service must then follow,
    // or the world would keep the picture of the old size. On failure the flag is cleared, so the
    // attempt is not repeated until the next size change.
    if (OpenSoftwareWindow()) {
      world_.SetService<Renderer>(renderer_);
    } else {
      renderer_ = old;
      resized_ = false;
    }
  }
  if (!renderer_) return;
  renderer_->BeginFrame();
  scene_->Draw(world_, *renderer_);
  if (draw_) draw_(*renderer_);
  renderer_->EndFrame();
  if (softwareWindow_) PresentSoftwareWindow();
}

int Platform::Loop() {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int frames = 0;
  bool drawn = false;  // the picture shows the world's latest state
  while (!quit_) {
    PumpEvents();
    float dt;
    if (opts_.headless) {
      // A fixed step keeps headless runs independent of the machine's speed: a target of 60 gives
      // 1/60 s. The lower bound of 1 avoids dividing by zero.
      dt = 1.0f / static_cast<float>(std::max(1, world_.time().targetFrameRate));
    } else {
      auto now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
    }
    world_.Frame(dt);
    // Drawing reads the world and changes nothing in it, so skipping a frame nobody sees
    // leaves the run exactly as it was; headless, that is most of them.
    drawn = !opts_.headless || opts_.drawEveryFrame || drawRequested_;
    if (drawn) DrawFrame();
    // Read after the world's step, so a request made during that step draws this same frame. One
    // made while drawing is cleared here and does not carry over.
    drawRequested_ = false;
    ++frames;
    if (opts_.maxFrames > 0 && frames >= opts_.maxFrames) break;
    if (!opts_.headless) {
      // Pace to the target rate when vsync did not already.
      int fps = world_.time().targetFrameRate > 0 ? world_.time().targetFrameRate : 60;
      auto budget = std::chrono::duration<double>(1.0 / fps);
      // last is the time this frame began, so the wait covers only what is left: at 60 fps the
      // budget is about 16.7 ms, and a frame that took 5 ms sleeps about 11.7 ms. The next dt
      // includes the sleep.
      auto spent = Clock::now() - last;
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
  }
  // The last frame is always drawn, for the screenshot and for whoever reads the picture after.
  if (!drawn) DrawFrame();
  // Only a headless run with a screenshot name can return 1, when the picture cannot be saved.
  if (opts_.headless && !opts_.screenshot.empty()) return renderer_ && renderer_->SaveScreenshot(opts_.screenshot) ? 0 : 1;
  return 0;
}

}  // namespace eng
