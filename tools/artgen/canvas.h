#pragma once
// A picture being drawn: premultiplied float RGBA, filled by shapes given as signed distance
// functions (negative inside, in pixels), which gives clean anti-aliased edges for free.
#include <functional>
#include <vector>

#include "palette.h"

namespace artgen {

struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A fill: one colour, or a gradient laid over the shape's box.
struct Paint {
  enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
  std::vector<Rgba> stops{Rgba{}};  // evenly spaced from 0 to 1
  float angle = 90;                // linear: degrees, 90 runs top to bottom, 0 left to right
  float cx = 0.5f, cy = 0.5f, r = 0.5f;  // radial: as fractions of the box (r of its larger side)
  Rgba At(float x, float y, const Box& box) const;
};

using Sdf = std::function<float(float x, float y)>;

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}
  int width() const { return w_; }
  int height() const { return h_; }

  // Composites `paint` over the area where sdf < 0, within `bounds`. `soft` widens the edge
  // (1: crisp anti-aliasing; more: a blurred shadow); `opacity` scales the whole fill.
  void Fill(const Sdf& sdf, const Box& bounds, const Paint& paint, const Box& paintBox, float soft = 1,
            float opacity = 1);
  // Composites paint through a coverage mask placed with its top left at (ox, oy).
  void FillMask(const std::vector<float>& mask, int mw, int mh, int ox, int oy, const Paint& paint,
                const Box& paintBox, float opacity = 1);

  // Straight-alpha 8-bit RGBA. Colour is spread into fully transparent pixels next to drawn
  // ones, so filtering at the sprite's edge does not pull in black.
  std::vector<unsigned char> ToRgba8() const;

 private:
  void Blend(int x, int y, Rgba c, float coverage);
  int w_, h_;
  std::vector<float> px_;
};

// Distance functions, in pixels.
float SdfRoundRect(float px, float py, float x, float y, float w, float h, float r);
float SdfCircle(float px, float py, float cx, float cy, float r);
float SdfPolygon(float px, float py, const std::vector<std::pair<float, float>>& pts);
// The band of width w just inside an outline.
inline float SdfInnerBand(float d, float w) { return d > -(d + w) ? d : -(d + w); }

}  // namespace artgen
