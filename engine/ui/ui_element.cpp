/*
 * Turns an element's local rectangle into canvas corners, hit tests and renderer quads. Drawing
 * scales the rectangle about its pivot, then rotates and moves it, and the hit test undoes those
 * steps in reverse, so both must change together.
 */
#include "engine/ui/ui_element.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

Rect UIElement::CanvasRect() const {
  Rect l = LocalRect();
  if (!gameObject()) return l;
  Vec3 p = gameObject()->position();
  Vec3 s = gameObject()->lossyScale();
  float x0 = p.x + l.x * s.x, x1 = p.x + (l.x + l.w) * s.x;
  float y0 = p.y + l.y * s.y, y1 = p.y + (l.y + l.h) * s.y;
  // A negative scale swaps the edges: local x from -50 to 50 at scale -2 and position 0 gives x0 =
  // 100, x1 = -100, hence left -100, width 200.
  return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

void UIElement::CanvasCorners(Rect l, Vec2 out[4]) const {
  Vec3 p = gameObject() ? gameObject()->position() : Vec3{};
  Vec3 s = gameObject() ? gameObject()->lossyScale() : Vec3{1, 1, 1};
  float rot = gameObject() ? gameObject()->rotation() : 0.0f;
  float c = 1, sn = 0;
  if (rot != 0) {
    c = std::cos(rot * kDegToRad);
    sn = std::sin(rot * kDegToRad);
  }
  const Vec2 local[4] = {{l.x, l.y + l.h}, {l.x + l.w, l.y + l.h}, {l.x + l.w, l.y}, {l.x, l.y}};
  for (int i = 0; i < 4; ++i) {
    float lx = local[i].x * s.x, ly = local[i].y * s.y;
    out[i] = {p.x + lx * c - ly * sn, p.y + lx * sn + ly * c};
  }
}

bool UIElement::ContainsCanvasPoint(Vec2 q) const {
  if (!gameObject()) return false;
  Vec3 p = gameObject()->position();
  Vec3 s = gameObject()->lossyScale();
  // A zero scale leaves no area to hit and would divide by zero below.
  if (s.x == 0 || s.y == 0) return false;
  float rot = gameObject()->rotation();
  float dx = q.x - p.x, dy = q.y - p.y;
  // Rotation comes off before scale, since CanvasCorners applies scale first.
  if (rot != 0) {  // into the element's own frame
    float c = std::cos(-rot * kDegToRad), sn = std::sin(-rot * kDegToRad);
    float rx = dx * c - dy * sn, ry = dx * sn + dy * c;
    dx = rx;
    dy = ry;
  }
  dx /= s.x;
  dy /= s.y;
  Rect l = LocalRect();
  return dx >= l.x && dx <= l.x + l.w && dy >= l.y && dy <= l.y + l.h;
}

void UIElement::DrawLocalQuad(UIDrawContext& ctx, Rect local, TextureRef tex, Rect uv, Color col) const {
  Vec2 corners[4];
  CanvasCorners(local, corners);
  Vec2 px[4];
  for (int i = 0; i < 4; ++i) px[i] = ctx.view.ToPixels(corners[i]);
  // Same corner order as CanvasCorners, top left first; v grows downwards while canvas y grows
  // upwards.
  const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
  ctx.renderer.DrawQuad(tex, px, uvs, col * stateTint_);
}

}  // namespace eng
