/*
 * Fits the canvas into an output and converts points both ways, flipping y because pixels run down
 * and canvas units up. At 960 by 540 the scale is 0.5, so pixel (0, 0) becomes (-960, 540).
 */
#include "engine/ui/canvas_view.h"

#include <cmath>

#include "engine/platform.h"

namespace eng {

CanvasView CanvasView::ForOutput(int w, int h) {
  CanvasView v;
  v.letterbox = LetterboxRect(w, h, kCanvasWidth / kCanvasHeight);
  v.scale = v.letterbox.w > 0 ? v.letterbox.w / kCanvasWidth : 0;
  return v;
}

Vec2 CanvasView::ToCanvas(Vec2 p) const {
  // An empty output has scale 0, which must not be divided by.
  if (scale <= 0) return {};
  return {(p.x - letterbox.x) / scale - kCanvasWidth * 0.5f, kCanvasHeight * 0.5f - (p.y - letterbox.y) / scale};
}

Vec2 CanvasView::ToPixels(Vec2 c) const {
  return {letterbox.x + (c.x + kCanvasWidth * 0.5f) * scale, letterbox.y + (kCanvasHeight * 0.5f - c.y) * scale};
}

bool CanvasView::InsideCanvas(Vec2 c) const {
  return std::fabs(c.x) <= kCanvasWidth * 0.5f && std::fabs(c.y) <= kCanvasHeight * 0.5f;
}

}  // namespace eng
