#pragma once
// The desktop platform: SDL window (or none, headless), events into the input snapshot,
// the frame loop at the target frame rate, and letterboxing of the 16:9 canvas.
#include <functional>
#include <string>

#include "engine/math.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;
struct SDL_Surface;

namespace eng {

class World;

struct PlatformOptions {
  std::string title = "Brawler";
  int width = 1280, height = 720;  // initial window size
  bool fullscreen = false;
  bool headless = false;   // no window: SDL's software renderer into an offscreen surface
  int maxFrames = 0;       // 0: until the window is closed
  std::string screenshot;  // headless: PNG of the last frame
};

// The rectangle of the window the 16:9 canvas occupies, centred with bars on the long side.
Rect LetterboxRect(int windowW, int windowH, float aspect = 16.0f / 9.0f);

class Platform {
 public:
  Platform(World& world, PlatformOptions opts);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  bool Open();
  int Loop();  // returns the process exit code
  void RequestQuit() { quit_ = true; }
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }

  // Drawing for a frame; replaced by the renderer. Gets the SDL renderer and the canvas rect.
  using DrawFn = std::function<void(SDL_Renderer*, Rect canvas)>;
  void SetDraw(DrawFn fn) { draw_ = std::move(fn); }

  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  static Platform* Current();

 private:
  void PumpEvents();
  void DrawFrame();
  bool WriteScreenshot(const std::string& path);

  World& world_;
  PlatformOptions opts_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* target_ = nullptr;  // headless drawing surface
  _SDL_GameController* pad_ = nullptr;
  DrawFn draw_;
  bool quit_ = false;
  bool fullscreen_ = false;
  bool sdlUp_ = false;
};

}  // namespace eng
