#pragma once
// What scenes ask of the display. On the desktop the window keeps the 16:9 canvas whatever
// resolution a scene asks for, and full screen is the player's choice (--fullscreen, F11), so a
// request is recorded, not forced on the window.
namespace eng {

struct ScreenRequest {
  int width = 1920, height = 1080;
  bool fullscreen = false;
  bool neverSleep = false;
};

class Screen {
 public:
  static void SetResolution(int width, int height, bool fullscreen);
  static void SetNeverSleep(bool never);
  static const ScreenRequest& request();
};

}  // namespace eng
