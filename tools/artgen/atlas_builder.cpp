/*
 * Lays sprites out in one RGBA picture and saves it with an index. Write drives the work: Pack
 * tries several picture widths through PackAt, which stores positions in the sprites themselves,
 * then the pixels are copied to those positions and the PNG is written before the JSON. Failures
 * to create the folder, encode or write surface as RecipeError.
 */
#include "atlas_builder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/file_io.h"
#include "engine/render/png.h"
#include "palette.h"

namespace artgen {
namespace {

int NextPow2(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

}  // namespace

std::string EncodePng(const std::vector<unsigned char>& rgba, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) throw RecipeError(std::string("cannot make a picture: ") + SDL_GetError());
  SDL_LockSurface(s);
  // Copied row by row because the surface's pitch may be larger than w * 4.
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                &rgba[static_cast<size_t>(y) * w * 4], static_cast<size_t>(w) * 4);
  SDL_UnlockSurface(s);
  auto png = eng::EncodePng(s);
  SDL_FreeSurface(s);
  if (!png) throw RecipeError(std::string("PNG encoding failed: ") + IMG_GetError());
  return *png;
}

int AtlasBuilder::PackAt(int width) {
  // Sorting pointers leaves sprites_ in the order of Add, which is also the order of the index.
  std::vector<DrawnSprite*> order;
  for (auto& s : sprites_) order.push_back(&s);
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->h > b->h; });
  int x = padding_, y = padding_, shelf = 0;
  for (DrawnSprite* s : order) {
    // With padding 2 and width 20, a 10x8 sprite goes to (2, 2) and moves x to 14. A 6x5 one would
    // then need 14 + 6 + 2 = 22, so it opens a shelf at y 2 + 8 + 2 = 12, and the height becomes
    // 12 + 5 + 2 = 19.
    if (x + s->w + padding_ > width) {
      x = padding_;
      y += shelf + padding_;
      shelf = 0;
    }
    s->x = x;
    s->y = y;
    x += s->w + padding_;
    shelf = std::max(shelf, s->h);
  }
  return y + shelf + padding_;
}

std::pair<int, int> AtlasBuilder::Pack() {
  int widest = 1;
  for (const auto& s : sprites_) widest = std::max(widest, s.w + 2 * padding_);
  // The widest sprite's width and the powers of two above it: keep the squarest picture.
  std::vector<int> widths{widest};
  for (int p = NextPow2(widest); p <= 4096; p *= 2)
    if (p != widest) widths.push_back(p);
  int best = widest;
  int bestSide = -1;
  for (int w : widths) {
    int side = std::max(w, PackAt(w));
    // A tie keeps the earlier, narrower width.
    if (bestSide < 0 || side < bestSide) bestSide = side, best = w;
  }
  // The trials overwrite each other's positions, so the winning width is packed again to leave its
  // layout in the sprites.
  return {best, PackAt(best)};
}

void AtlasBuilder::Write(const std::filesystem::path& dir, const std::string& name) {
  auto [w, h] = Pack();
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, 0);
  nlohmann::ordered_json index;
  index["image"] = name + ".png";
  index["pixelsPerUnit"] = ppu_;
  index["sprites"] = nlohmann::ordered_json::array();
  for (const auto& s : sprites_) {
    for (int row = 0; row < s.h; ++row)
      std::memcpy(&pixels[(static_cast<size_t>(s.y + row) * w + s.x) * 4], &s.rgba[static_cast<size_t>(row) * s.w * 4],
                  static_cast<size_t>(s.w) * 4);
    nlohmann::ordered_json e;
    e["name"] = s.name;
    e["x"] = s.x;
    e["y"] = s.y;
    e["w"] = s.w;
    e["h"] = s.h;
    e["pivotX"] = s.pivotX;
    e["pivotY"] = s.pivotY;
    if (s.border) e["border"] = *s.border;
    index["sprites"].push_back(e);
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) throw RecipeError("cannot create " + dir.string() + ": " + ec.message());
  std::string why;
  if (!eng::WriteFileAtomic(dir / (name + ".png"), EncodePng(pixels, w, h), &why))
    throw RecipeError("cannot write " + (dir / (name + ".png")).string() + ": " + why);
  if (!eng::WriteFileAtomic(dir / (name + ".json"), index.dump(1) + "\n", &why))
    throw RecipeError("cannot write " + (dir / (name + ".json")).string() + ": " + why);
}

}  // namespace artgen
