/*
 * Measures the camera's view once at start and logs its edges and the screen size on a key press.
 * The edges follow the camera as it moves, since its position is read on each call, but a later
 * change of orthographicSize does not reach the stored half sizes.
 */
#include "fight/camera/camera_bound.h"

#include <charconv>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/world.h"

namespace fight {
namespace {

// Shortest text that reads back as the same float ("12.5", "-3").
std::string Num(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Without a renderer service the size stays at 1920 x 1080.
void ScreenSize(const eng::World& w, int& sw, int& sh) {
  sw = 1920;
  sh = 1080;
  if (eng::Renderer* r = w.Service<eng::Renderer>()) {
    sw = r->width();
    sh = r->height();
  }
}

}  // namespace

eng::Vec3 CameraBound::CameraPos() const {
  const eng::Camera* c = camera_.get();
  return c && c->gameObject() ? c->gameObject()->position() : eng::Vec3{};
}

void CameraBound::Start() {
  // A camera assigned beforehand is kept; the main one is only a fallback. With neither, the half
  // sizes keep their initial 0.
  if (!camera_) camera_ = eng::Camera::Main(world());
  if (!camera_) {
    eng::LogWarning("CameraBound: no camera to measure");
    return;
  }
  // The view always has the canvas' 16:9 shape, whatever the window's.
  eng::CameraView view;
  view.halfHeight = camera_->orthographicSize;
  size_y_ = camera_->orthographicSize;
  size_x_ = view.halfWidth();
  m_fScreenX = 240;
}

std::string CameraBound::BoundsText() const {
  return "스크린 좌표: (" + Num(Left()) + ", " + Num(Top()) + ") ~ (" + Num(Right()) + ", " + Num(Bottom()) +
         ") : " + Num(Width()) + " x " + Num(Height());
}

void CameraBound::Update() {
  if (!world().input().GetKeyDown(eng::KeyCode::M)) return;
  eng::LogInfo(BoundsText());
  int sw, sh;
  ScreenSize(world(), sw, sh);
  eng::LogInfo(std::to_string(sw));
  eng::LogInfo(std::to_string(sh));
}

}  // namespace fight
