#pragma once
// What the window and offscreen back-ends share: an SDL_Renderer fed with batched geometry
// (one SDL_RenderGeometry call per run of quads on the same texture), atlas textures made on
// first use, and a cache of rendered text runs.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Surface;

namespace eng {

class SdlRenderer : public Renderer {
 public:
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  int width() const override { return outW_; }
  int height() const override { return outH_; }
  void BeginFrame() override;
  void EndFrame() override;
  void DrawQuad(TextureRef tex, const Vec2 pos[4], const Vec2 uv[4], Color c) override;
  void SetClip(const Rect* px) override;
  TextureRef AtlasTexture(const SpriteAtlas& atlas) override;
  TextureRef TextTexture(std::string_view text, FontFace face, int pixelSize, int wrapWidth,
                         TextAlign align) override;

  SDL_Renderer* sdl() const { return renderer_; }
  // Upright, unmirrored quads as scaled blits instead of triangles (the software default).
  void SetUprightBlits(bool on) { preferBlits_ = on; }
  bool uprightBlits() const { return preferBlits_; }
  size_t cachedTextCount() const { return texts_.size(); }

 protected:
  SdlRenderer();
  void Attach(SDL_Renderer* r);  // takes it over
  void Release();                // textures and the SDL renderer, now
  virtual void Present() {}
  virtual void ClearOutput();  // to black
  // Every texture made from a picture, and every one let go, for back-ends that keep their own copy.
  virtual void OnTextureMade(SDL_Texture* /*t*/, SDL_Surface* /*picture*/) {}
  virtual void OnTextureFreed(SDL_Texture* /*t*/) {}
  virtual bool WantsBlitVariants() const { return preferBlits_; }
  virtual void UpdateOutputSize();
  void Flush();
  bool TryFill(const Vec2 pos[4], Color c);
  bool TryRotatedBlit(TextureRef tex, const Vec2 pos[4], const Vec2 uv[4], Color c);
  void MakeBlitVariants(SDL_Texture* base, SDL_Surface* picture);
  bool TryBlit(TextureRef tex, const Vec2 pos[4], const Vec2 uv[4], Color c);
  int outW_ = 0, outH_ = 0;
  bool preferBlits_ = false;  // software renderers: upright quads as blits

 private:
  struct AtlasEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  // Software blits: copies of an atlas texture, mirrored and/or kept for tinted draws only, so
  // that a flip stays a blit and a tint does not make SDL rebuild the blitter on every switch.
  struct BlitVariants {
    SDL_Texture* copy[4] = {nullptr, nullptr, nullptr, nullptr};  // [mirrored * 2 + tinted]
  };
  struct TextEntry {
    std::string text;
    int face = 0, size = 0, wrap = 0, align = 0;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int64_t lastUsed = 0;
  };
  void EvictTexts();

  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  void* batchTexture_ = nullptr;
  std::unordered_map<uint64_t, AtlasEntry> atlases_;
  std::unordered_map<SDL_Texture*, BlitVariants> variants_;
  std::unordered_map<uint64_t, TextEntry> texts_;
  int64_t frame_ = 0;
};

}  // namespace eng
