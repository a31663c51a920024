/*
 * Rasterises shapes and masks into a float picture and turns it into 8-bit pixels. Fill and
 * FillMask work out a pixel's coverage, ask Paint::At for the colour there and pass both to Blend,
 * so later calls cover earlier ones. Paint::At returns straight alpha while the stored pixels are
 * premultiplied: Blend converts on the way in, ToRgba8 on the way out.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {
constexpr float kPi = 3.14159265358979f;
}

Rgba Paint::At(float x, float y, const Box& box) const {
  // stops must hold at least one colour. Returning early for a single stop also keeps stops.size()
  // - 2 below from wrapping round.
  if (kind == Kind::Solid || stops.size() == 1) return stops.front();
  float t = 0;
  float bw = std::max(box.x1 - box.x0, 1e-3f), bh = std::max(box.y1 - box.y0, 1e-3f);
  float u = (x - box.x0) / bw, v = (y - box.y0) / bh;
  if (kind == Kind::Linear) {
    float a = angle * kPi / 180;
    float dx = std::cos(a), dy = std::sin(a);
    // Project onto the direction, normalised so the box's two far corners map to 0 and 1.
    float lo = std::min(0.0f, dx) + std::min(0.0f, dy);
    float hi = std::max(0.0f, dx) + std::max(0.0f, dy);
    // At angle 180 dx is -1, so lo is -1, hi is 0 and t becomes 1 - u: the gradient runs right to
    // left and still spans 0 to 1.
    t = (u * dx + v * dy - lo) / std::max(hi - lo, 1e-6f);
  } else {
    // Both axes are divided by the larger side, so the gradient stays circular in a wide box: 200
    // by 100 with r 0.5 reaches its last stop 100 pixels from the centre.
    float s = std::max(bw, bh);
    float ddx = (x - (box.x0 + cx * bw)) / (r * s), ddy = (y - (box.y0 + cy * bh)) / (r * s);
    t = std::sqrt(ddx * ddx + ddy * ddy);
  }
  t = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(stops.size() - 1);
  // With three stops, t 0.75 became 1.5, halfway between stops 1 and 2. At the far end t is 2, and
  // the cap holds i at 1 with f 1, so i + 1 stays in range.
  size_t i = std::min(static_cast<size_t>(t), stops.size() - 2);
  float f = t - static_cast<float>(i);
  const Rgba &a = stops[i], &b = stops[i + 1];
  // Blend premultiplied, so fading to a transparent stop does not go grey.
  float alpha = a.a + (b.a - a.a) * f;
  if (alpha <= 0) return {0, 0, 0, 0};
  auto mix = [&](float ca, float cb) { return (ca * a.a + (cb * b.a - ca * a.a) * f) / alpha; };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), alpha};
}

// Source-over for one pixel, with no bounds check: both fills clip x and y before calling.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
  float a = c.a * coverage;
  if (a <= 0) return;
  float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  float keep = 1 - a;
  p[0] = c.r * a + p[0] * keep;
  p[1] = c.g * a + p[1] * keep;
  p[2] = c.b * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

void Canvas::Fill(const Sdf& sdf, const Box& bounds, const Paint& paint, const Box& paintBox, float soft,
                  float opacity) {
  soft = std::max(soft, 1.0f);
  float grow = soft + 1;
  int x0 = std::max(0, static_cast<int>(std::floor(bounds.x0 - grow)));
  int y0 = std::max(0, static_cast<int>(std::floor(bounds.y0 - grow)));
  int x1 = std::min(w_, static_cast<int>(std::ceil(bounds.x1 + grow)));
  int y1 = std::min(h_, static_cast<int>(std::ceil(bounds.y1 + grow)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      // The edge itself gets half coverage. With soft 1 it falls from full at -0.5 to none at
      // +0.5, with soft 4 from -2 to +2.
      float cov = std::clamp(0.5f - sdf(fx, fy) / soft, 0.0f, 1.0f);
      if (cov > 0) Blend(x, y, paint.At(fx, fy, paintBox), cov * opacity);
    }
}

void Canvas::FillMask(const std::vector<float>& mask, int mw, int mh, int ox, int oy, const Paint& paint,
                      const Box& paintBox, float opacity) {
  for (int my = 0; my < mh; ++my)
    for (int mx = 0; mx < mw; ++mx) {
      int x = ox + mx, y = oy + my;
      if (x < 0 || y < 0 || x >= w_ || y >= h_) continue;
      float cov = mask[static_cast<size_t>(my) * mw + mx];
      if (cov > 0) Blend(x, y, paint.At(x + 0.5f, y + 0.5f, paintBox), cov * opacity);
    }
}

std::vector<unsigned char> Canvas::ToRgba8() const {
  std::vector<unsigned char> out(static_cast<size_t>(w_) * h_ * 4, 0);
  auto to8 = [](float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  std::vector<char> drawn(static_cast<size_t>(w_) * h_, 0);
  for (size_t i = 0; i < drawn.size(); ++i) {
    const float* p = &px_[i * 4];
    float a = p[3];
    unsigned char* o = &out[i * 4];
    if (a > 0) {
      o[0] = to8(p[0] / a);
      o[1] = to8(p[1] / a);
      o[2] = to8(p[2] / a);
    }
    o[3] = to8(a);
    // Judged by the rounded byte, so an alpha of 0.001 counts as undrawn and can take its
    // neighbours' colour.
    drawn[i] = o[3] > 0;
  }
  // Two rings of colour bleeding outward are enough for bilinear filtering at any scale we use.
  for (int pass = 0; pass < 2; ++pass) {
    // New marks go into a copy. Set in drawn directly, a pixel filled in this pass would feed the
    // next one along the row and the ring would smear.
    std::vector<char> next = drawn;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        size_t i = static_cast<size_t>(y) * w_ + x;
        if (drawn[i]) continue;
        int sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
            size_t j = static_cast<size_t>(ny) * w_ + nx;
            if (!drawn[j]) continue;
            for (int c = 0; c < 3; ++c) sum[c] += out[j * 4 + c];
            ++n;
          }
        if (n) {
          for (int c = 0; c < 3; ++c) out[i * 4 + c] = static_cast<unsigned char>(sum[c] / n);
          next[i] = 1;
        }
      }
    drawn.swap(next);
  }
  return out;
}

float SdfRoundRect(float px, float py, float x, float y, float w, float h, float r) {
  r = std::clamp(r, 0.0f, std::min(w, h) / 2);
  float cx = x + w / 2, cy = y + h / 2;
  float qx = std::abs(px - cx) - w / 2 + r, qy = std::abs(py - cy) - h / 2 + r;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float SdfCircle(float px, float py, float cx, float cy, float r) {
  float dx = px - cx, dy = py - cy;
  return std::sqrt(dx * dx + dy * dy) - r;
}

float SdfPolygon(float px, float py, const std::vector<std::pair<float, float>>& pts) {
  float best = 1e30f;
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    auto [ax, ay] = pts[j];
    auto [bx, by] = pts[i];
    float ex = bx - ax, ey = by - ay;
    float len2 = ex * ex + ey * ey;
    float t = len2 > 0 ? std::clamp(((px - ax) * ex + (py - ay) * ey) / len2, 0.0f, 1.0f) : 0.0f;
    float dx = px - (ax + ex * t), dy = py - (ay + ey * t);
    best = std::min(best, dx * dx + dy * dy);
    // Even-odd crossing count, so the direction of the points does not matter. The first test
    // holds only for an edge that spans py, which rules out dividing by an ey of 0.
    if ((ay > py) != (by > py) && px < ax + (py - ay) * ex / ey) inside = !inside;
  }
  float d = std::sqrt(best);
  return inside ? -d : d;
}

}  // namespace artgen
