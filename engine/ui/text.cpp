/*
 * Draws a text run as one textured quad, plus an optional caret, inside the element's rectangle.
 * Glyphs are rendered at output pixel size and the results divided by the view scale to return to
 * canvas units.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/fonts.h"
#include "engine/world.h"

namespace eng {

// Text lets the pointer through by default, so a label does not block what lies under it.
Text::Text() { raycastTarget = false; }

float Text::MeasurePrefix(size_t bytes) const {
  bytes = std::min(bytes, text.size());
  if (bytes == 0) return 0;
  int px = std::max(1, static_cast<int>(std::lround(fontSize)));
  int w = 0;
  if (!Fonts::Measure(bold ? FontFace::Bold : FontFace::Regular, px, std::string_view(text).substr(0, bytes), &w,
                      nullptr))
    return 0;
  // Corrects for measuring at a whole pixel size: at font size 20.4 it measures at 20, and a width
  // of 100 becomes 102.
  return static_cast<float>(w) * fontSize / static_cast<float>(px);
}

void Text::Draw(UIDrawContext& ctx) const {
  if (color_.a <= 0 || ctx.view.scale <= 0) return;
  // An empty text still goes on when it has a caret to show.
  if (text.empty() && caretIndex < 0) return;
  const float scale = ctx.view.scale;
  // Rendered at the output's pixel size (object scale stretches the run) so that a scale tween
  // does not make a new texture every frame.
  const int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
  const FontFace face = bold ? FontFace::Bold : FontFace::Regular;
  // 0 stands for no wrapping, so a very narrow box is raised to 1.
  const int wrapPx = wrap ? std::max(1, static_cast<int>(std::lround(size.x * scale))) : 0;
  TextureRef tex = text.empty() ? TextureRef{} : ctx.renderer.TextTexture(text, face, px, wrapPx, alignment);
  float tw = tex ? static_cast<float>(tex.w) / scale : 0.0f;
  // With no texture, a nominal line height still places and sizes the caret.
  float th = tex ? static_cast<float>(tex.h) / scale : fontSize * 1.2f;
  Rect r = LocalRect();
  float x = alignment == TextAlign::Left     ? r.x
            : alignment == TextAlign::Center ? r.x + (r.w - tw) * 0.5f
                                             : r.x + r.w - tw;
  float y = verticalAlignment == VerticalAlign::Middle ? r.y + (r.h - th) * 0.5f
            : verticalAlignment == VerticalAlign::Top  ? r.y + r.h - th
                                                       : r.y;
  // Whole output pixels for the run's corner, so glyphs are not resampled between pixels.
  x = std::round(x * scale) / scale;
  y = std::round(y * scale) / scale;
  if (tex) DrawLocalQuad(ctx, {x, y, tw, th}, tex, {0, 0, 1, 1}, color_);
  if (caretIndex >= 0) {
    const double t = gameObject() ? world().time().realtimeSinceStartup : 0.0;
    if (std::fmod(t, 1.0) < 0.5) {  // blinks twice a second
      float cx = x;
      if (caretIndex > 0) {
        int w = 0;
        size_t bytes = std::min(static_cast<size_t>(caretIndex), text.size());
        if (Fonts::Measure(face, px, std::string_view(text).substr(0, bytes), &w, nullptr))
          cx += static_cast<float>(w) / scale;
      }
      // At least two output pixels wide, so it stays visible when small: at size 24 and scale 0.5
      // it is 4 units, not 1.44.
      float cw = std::max(2.0f / scale, fontSize * 0.06f);
      DrawLocalQuad(ctx, {cx, y, cw, th}, {}, {0, 0, 1, 1}, color_);
    }
  }
}

}  // namespace eng
