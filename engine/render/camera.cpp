/*
 * Maps between world units and output pixels for a camera. Each conversion builds a fresh view
 * from the object's position and the current output size, so nothing cached goes stale. Live
 * cameras sit in a shared registry, from which each world's main one is picked.
 */
#include "engine/render/camera.h"

#include "engine/platform.h"
#include "engine/render/registry.h"
#include "engine/render/renderer.h"
#include "engine/world.h"

namespace eng {

CameraView CameraView::Make(Vec2 center, float orthographicSize, int outputW, int outputH) {
  CameraView v;
  v.center = center;
  // The floor keeps the division below finite for a zero, negative or NaN size.
  v.halfHeight = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  v.viewport = LetterboxRect(outputW, outputH);
  // A viewport 1080 high with half height 5 gives 108 pixels per unit.
  v.pixelsPerUnit = v.viewport.h / (2 * v.halfHeight);
  return v;
}

Vec2 CameraView::WorldToPixels(Vec2 w) const {
  // World y grows upward and pixel y downward, hence the minus on y.
  return {viewport.x + viewport.w * 0.5f + (w.x - center.x) * pixelsPerUnit,
          viewport.y + viewport.h * 0.5f - (w.y - center.y) * pixelsPerUnit};
}

Vec2 CameraView::PixelsToWorld(Vec2 p) const {
  // A viewport without height has no inverse, so every pixel maps to the centre.
  if (pixelsPerUnit <= 0) return center;
  return {center.x + (p.x - viewport.x - viewport.w * 0.5f) / pixelsPerUnit,
          center.y - (p.y - viewport.y - viewport.h * 0.5f) / pixelsPerUnit};
}

Camera::Camera() : seq_(Registry<Camera>::NextSeq()) { Registry<Camera>::Add(this); }
Camera::~Camera() { Registry<Camera>::Remove(this); }

CameraView Camera::View(int outputW, int outputH) const {
  Vec3 p = gameObject() ? gameObject()->position() : Vec3{};
  return CameraView::Make({p.x, p.y}, orthographicSize, outputW, outputH);
}

namespace {
void OutputSize(const World& w, int& ow, int& oh) {
  ow = 1920;
  oh = 1080;
  if (Renderer* r = w.Service<Renderer>()) {
    ow = r->width();
    oh = r->height();
  }
}
}  // namespace

Vec2 Camera::WorldToScreen(Vec2 world) const {
  int w, h;
  OutputSize(this->world(), w, h);
  return View(w, h).WorldToPixels(world);
}

Vec2 Camera::ScreenToWorld(Vec2 pixel) const {
  int w, h;
  OutputSize(this->world(), w, h);
  return View(w, h).PixelsToWorld(pixel);
}

Camera* Camera::Main(const World& world) {
  Camera* best = nullptr;
  for (Camera* c : Registry<Camera>::All()) {
    if (!c->gameObject() || &c->gameObject()->world() != &world || !c->isActiveAndEnabled()) continue;
    // The lowest sequence number wins, whatever the registry's order.
    if (!best || c->seq_ < best->seq_) best = c;
  }
  return best;
}

}  // namespace eng
