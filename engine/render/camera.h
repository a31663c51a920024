#pragma once
// An orthographic camera: its object's position is the centre of the view, orthographicSize
// half the view's height in world units; the view has the canvas' 16:9 shape and fills the
// letterboxed part of the output. The first enabled camera (by creation) draws the world; with
// none, a default view at the origin with size 5 does.
#include <cstdint>

#include "engine/math.h"
#include "engine/object.h"

namespace eng {

// World units <-> output pixels for one camera on one output.
struct CameraView {
  Vec2 center;
  float halfHeight = 5;
  Rect viewport;          // output pixels (the letterbox)
  float pixelsPerUnit = 1;

  static CameraView Make(Vec2 center, float orthographicSize, int outputW, int outputH);
  Vec2 WorldToPixels(Vec2 world) const;
  Vec2 PixelsToWorld(Vec2 pixel) const;
  float halfWidth() const { return halfHeight * 16.0f / 9.0f; }
};

class Camera : public Script {
 public:
  Camera();
  ~Camera() override;

  float orthographicSize = 5;
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1};
  bool clearBackground = true;  // fill the view with backgroundColor before the sprites

  CameraView View(int outputW, int outputH) const;
  // Through the world's renderer size (1920 by 1080 when there is none).
  Vec2 WorldToScreen(Vec2 world) const;
  Vec2 ScreenToWorld(Vec2 pixel) const;
  uint64_t creationOrder() const { return seq_; }

  // The camera that draws the given world, or null.
  static Camera* Main(const World& world);

 private:
  uint64_t seq_;
};

}  // namespace eng
