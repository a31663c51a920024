#pragma once
// The desktop platform: SDL window (or none, headless), events into the input snapshot,
// the frame loop at the target frame rate, and letterboxing of the 16:9 canvas.
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;

namespace eng {

class World;
class Renderer;
class SceneRenderer;

struct PlatformOptions {
  std::string title = "Brawler";
  int width = 1280, height = 720;  // initial window size
  bool fullscreen = false;
  bool headless = false;   // no window: SDL's software renderer into an offscreen picture
  int maxFrames = 0;       // 0: until the window is closed
  std::string screenshot;  // headless: PNG of the last frame
  // Headless runs draw only the frames something looks at: the last one (screenshot) and those
  // asked for with RequestDraw. On: every frame, as a window does.
  bool drawEveryFrame = false;
};

// The rectangle of the window the 16:9 canvas occupies, centred with bars on the long side.
Rect LetterboxRect(int windowW, int windowH, float aspect = 16.0f / 9.0f);

class Platform {
 public:
  Platform(World& world, PlatformOptions opts);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Starts SDL, opens the window (or the offscreen picture) and makes the renderer the world's
  // Renderer service.
  bool Open();
  int Loop();  // returns the process exit code
  void RequestQuit() { quit_ = true; }
  // Headless: the next frame is drawn (a test or tool that looks at it).
  void RequestDraw() { drawRequested_ = true; }
  void SetFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }

  // Extra drawing after the scene, on every frame drawn (debug overlays).
  using DrawFn = std::function<void(Renderer&)>;
  void SetDraw(DrawFn fn) { draw_ = std::move(fn); }

  Renderer* renderer() const { return renderer_.get(); }
  SDL_Renderer* sdlRenderer() const;
  SDL_Window* window() const { return window_; }
  static Platform* Current();

 private:
  void PumpEvents();
  void DrawFrame();
  // Without a graphics device, drawing is ours: an offscreen picture the window's size, copied
  // to the window each frame (a GL of its own in software costs far more time and memory).
  bool OpenSoftwareWindow();
  void PresentSoftwareWindow();
  Vec2 ToOutputPixels(int x, int y) const;  // window points -> drawable pixels (high-DPI)

  World& world_;
  PlatformOptions opts_;
  SDL_Window* window_ = nullptr;
  std::shared_ptr<Renderer> renderer_;
  std::unique_ptr<SceneRenderer> scene_;
  _SDL_GameController* pad_ = nullptr;
  DrawFn draw_;
  bool quit_ = false;
  bool drawRequested_ = false;
  bool softwareWindow_ = false;
  bool resized_ = false;
  bool fullscreen_ = false;
  bool sdlUp_ = false;
};

}  // namespace eng
