#pragma once
// A renderer that draws nothing and counts what it was asked to draw, for logic tests.
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace eng {

class NullRenderer : public Renderer {
 public:
  explicit NullRenderer(int width = 1920, int height = 1080) : w_(width), h_(height) {}

  std::string_view backendName() const override { return "null"; }
  int width() const override { return w_; }
  int height() const override { return h_; }
  void SetSize(int w, int h) { w_ = w, h_ = h; }
  void BeginFrame() override;
  void EndFrame() override;
  void DrawQuad(TextureRef tex, const Vec2 pos[4], const Vec2 uv[4], Color c) override;
  void SetClip(const Rect*) override {}
  TextureRef AtlasTexture(const SpriteAtlas& atlas) override;
  // A stand-in size (0.6 of the size per character) so layout code sees plausible numbers.
  TextureRef TextTexture(std::string_view text, FontFace face, int pixelSize, int wrapWidth,
                         TextAlign align) override;

  int quadsThisFrame() const { return quads_; }
  int texturedQuadsThisFrame() const { return textured_; }
  int textRunsThisFrame() const { return texts_; }

 private:
  int w_, h_;
  int quads_ = 0, textured_ = 0, texts_ = 0;
  char token_ = 0;  // a non-null handle for the stand-in textures
};

}  // namespace eng
