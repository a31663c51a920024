#pragma once
// Drawing into an RGBA picture with no display needed (works with SDL_VIDEODRIVER=dummy). For
// screenshots and for tests that check pixels. With upright blits on (the default) the picture
// is drawn by our own rasteriser (soft_raster.h), in parallel bands for big pictures; with them
// off, everything goes to SDL's software renderer as batched triangles, as a window would.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/sdl_renderer.h"
#include "engine/render/soft_raster.h"

struct SDL_Surface;

namespace eng {

class OffscreenRenderer : public SdlRenderer {
 public:
  // Null with a log line when the picture or the renderer cannot be made.
  static std::shared_ptr<OffscreenRenderer> Create(int width, int height);
  ~OffscreenRenderer() override;

  std::string_view backendName() const override { return "offscreen"; }
  void EndFrame() override;
  void DrawQuad(TextureRef tex, const Vec2 pos[4], const Vec2 uv[4], Color c) override;
  // With our own drawing, an atlas is read in place from its picture: no copy is made, and an
  // SDL texture only if SDL must draw it (shapes of our own drawing cannot).
  TextureRef AtlasTexture(const SpriteAtlas& atlas) override;
  void SetClip(const Rect* px) override;
  std::optional<Pixel> ReadPixel(int x, int y) override;
  bool SaveScreenshot(const std::string& path) override;  // PNG, written atomically
  SDL_Surface* surface() const { return surface_; }
  // Bands drawn in parallel; 0 (the default) picks by picture size and cores.
  void SetBands(int n) { raster_.SetBands(n); }
  int bands() const { return raster_.bands(); }

 private:
  OffscreenRenderer() = default;
  void UpdateOutputSize() override {}
  void ClearOutput() override;
  void OnTextureMade(SDL_Texture* t, SDL_Surface* picture) override;
  void OnTextureFreed(SDL_Texture* t) override;
  bool WantsBlitVariants() const override { return false; }
  bool DrawOwn(TextureRef tex, const Vec2 pos[4], const Vec2 uv[4], Color c);
  void FlushOwn();
  // A smoothly filtered texture drawn at another size: SDL's bilinear stretch of that part of
  // the picture at that size, kept while it is in use so that a static scene stretches once.
  const SoftTexture* Stretched(const SoftTexture* tex, PixelBox src, int w, int h);
  void EvictStretched();

  // An atlas read in place; `sdl` made from its picture the first time SDL has to draw it.
  struct OwnAtlas {
    std::shared_ptr<SoftTexture> soft;  // keeps the atlas, and so its picture, alive
    SDL_Surface* picture = nullptr;
    SDL_Texture* sdl = nullptr;
  };
  TextureRef ForSdl(TextureRef tex);  // our atlas handles as SDL textures

  SDL_Surface* surface_ = nullptr;
  SoftRaster raster_;
  std::unordered_map<uint64_t, const void*> atlasIds_;  // atlas id -> handle in ownAtlases_
  std::unordered_map<const void*, OwnAtlas> ownAtlases_;
  PixelBox clip_;
  std::unordered_map<void*, std::shared_ptr<SoftTexture>> soft_;
  // The last texture looked up in soft_: most quads of a frame draw from the one before's.
  void* lastHandle_ = nullptr;
  const SoftTexture* lastSoft_ = nullptr;
  const SoftTexture* FindSoft(void* handle);
  // Let go of during a frame while drawing commands may still read them.
  std::vector<std::shared_ptr<SoftTexture>> retired_;
  struct StretchKey {
    const SoftTexture* tex;
    int x, y, sw, sh, w, h;
    bool operator==(const StretchKey&) const = default;
  };
  struct StretchKeyHash {
    size_t operator()(const StretchKey& k) const;
  };
  struct StretchEntry {
    std::shared_ptr<SoftTexture> copy;
    int64_t lastUsed = 0;
  };
  std::unordered_map<StretchKey, StretchEntry, StretchKeyHash> stretched_;
  int64_t frameNo_ = 0;
};

}  // namespace eng
