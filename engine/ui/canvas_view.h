#pragma once
// The UI canvas is 1920 by 1080 units, origin at its centre, y up, letterboxed into the output.
// Every conversion between output pixels (pointer, drawing) and canvas units goes through here.
#include "engine/math.h"

namespace eng {

inline constexpr float kCanvasWidth = 1920.0f;
inline constexpr float kCanvasHeight = 1080.0f;

struct CanvasView {
  Rect letterbox;     // output pixels the canvas covers
  float scale = 1;    // output pixels per canvas unit

  // The view for an output of w by h pixels (a zero or negative size maps everything to 0).
  static CanvasView ForOutput(int w, int h);

  Vec2 ToCanvas(Vec2 pixel) const;  // output pixels (origin top left) -> canvas units
  Vec2 ToPixels(Vec2 canvas) const;
  bool InsideCanvas(Vec2 canvas) const;
};

// The pointer, in output pixels, as a point on the canvas.
inline Vec2 PointerToCanvas(Vec2 pixel, int outputW, int outputH) {
  return CanvasView::ForOutput(outputW, outputH).ToCanvas(pixel);
}

}  // namespace eng
