/*
 * Counts quads and text runs instead of drawing: BeginFrame zeroes the running counters and
 * EndFrame copies the quad count into the stats.
 */
#include "engine/render/null_renderer.h"

#include <algorithm>

#include "engine/render/sprite_atlas.h"

namespace eng {

void NullRenderer::BeginFrame() {
  quads_ = textured_ = texts_ = 0;
}

void NullRenderer::EndFrame() {
  ++stats_.frames;
  stats_.quads = quads_;
  // Nothing is batched here, so each quad counts as one submission.
  stats_.batches = quads_;
}

void NullRenderer::DrawQuad(TextureRef tex, const Vec2*, const Vec2*, Color) {
  ++quads_;
  if (tex) ++textured_;
}

TextureRef NullRenderer::AtlasTexture(const SpriteAtlas& atlas) {
  return {&token_, std::max(1, atlas.pictureWidth()), std::max(1, atlas.pictureHeight())};
}

TextureRef NullRenderer::TextTexture(std::string_view text, FontFace, int pixelSize, int wrapWidth, TextAlign) {
  if (text.empty()) return {};
  ++texts_;
  int w = static_cast<int>(static_cast<float>(text.size()) * static_cast<float>(pixelSize) * 0.6f);
  int lines = 1;
  if (wrapWidth > 0 && w > wrapWidth) {
    // Rounds up: 100 characters at size 20 give w = 1200, which at wrapWidth 500 makes 3 lines.
    lines = (w + wrapWidth - 1) / wrapWidth;
    w = wrapWidth;
  }
  lines += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return {&token_, std::max(1, w), std::max(1, pixelSize * lines)};
}

}  // namespace eng
