/*
 * Builds a filled rectangle from the back-end's DrawQuad, passing an empty texture for plain
 * colour.
 */
#include "engine/render/renderer.h"

namespace eng {

void Renderer::FillRect(Rect px, Color c) {
  const Vec2 pos[4] = {{px.x, px.y}, {px.x + px.w, px.y}, {px.x + px.w, px.y + px.h}, {px.x, px.y + px.h}};
  const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  DrawQuad({}, pos, uv, c);
}

}  // namespace eng
