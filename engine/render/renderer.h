#pragma once
// The drawing interface every back-end implements: textured or plain quads in output pixels,
// batched by the back-end, plus textures made on demand for atlases and text runs.
// Three back-ends: a window (window_renderer.h), an offscreen image (offscreen_renderer.h) and
// null (null_renderer.h). The renderer is a world service: world.Service<eng::Renderer>().
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace eng {

class SpriteAtlas;

enum class FontFace { Regular, Bold };
enum class TextAlign { Left, Center, Right };

// A texture owned by the back-end; valid until the back-end is destroyed (text textures: until
// they go unused for a while). An empty ref draws plain colour.
struct TextureRef {
  void* handle = nullptr;
  int w = 0, h = 0;  // pixels
  explicit operator bool() const { return handle != nullptr; }
};

// 8-bit RGBA, as read back from an offscreen picture.
struct Pixel {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Pixel&) const = default;
};

struct RenderStats {
  int64_t frames = 0;
  int quads = 0;    // in the last frame
  int batches = 0;  // draw submissions in the last frame
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual std::string_view backendName() const = 0;
  // Output size in pixels (the window's drawable size, or the offscreen image).
  virtual int width() const = 0;
  virtual int height() const = 0;

  virtual void BeginFrame() = 0;  // clears the output to black
  virtual void EndFrame() = 0;    // flushes the batch; a window presents

  // A quad: corners in output pixels (origin top left) in the order top left, top right,
  // bottom right, bottom left; uv normalised to the texture. Colour multiplies the texture.
  virtual void DrawQuad(TextureRef tex, const Vec2 pos[4], const Vec2 uv[4], Color c) = 0;
  void FillRect(Rect px, Color c);

  // Restricts drawing to a rectangle of the output (null: everything).
  virtual void SetClip(const Rect* px) = 0;

  // The texture of an atlas' picture, made on first use and cached.
  virtual TextureRef AtlasTexture(const SpriteAtlas& atlas) = 0;
  // White text (tinted when drawn), cached by (text, face, size, wrap, align) so static labels
  // cost one lookup a frame. wrapWidth 0: lines break at '\n' only.
  virtual TextureRef TextTexture(std::string_view text, FontFace face, int pixelSize, int wrapWidth = 0,
                                 TextAlign align = TextAlign::Left) = 0;

  // Offscreen only: the pixel at (x, y) of the last drawn frame; the PNG of it.
  virtual std::optional<Pixel> ReadPixel(int /*x*/, int /*y*/) { return std::nullopt; }
  virtual bool SaveScreenshot(const std::string& /*path*/) { return false; }

  const RenderStats& stats() const { return stats_; }

 protected:
  RenderStats stats_;
};

}  // namespace eng
