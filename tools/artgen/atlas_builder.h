#pragma once
// Packs drawn sprites into one picture and writes it as PNG beside its JSON index:
//   {"image": "ui.png", "pixelsPerUnit": 100, "sprites": [{"name", "x", "y", "w", "h",
//    "pivotX", "pivotY", "border": [l, b, r, t]}]}
// x and y from the picture's top left; the pivot normalised with (0, 0) the sprite's bottom left.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

struct DrawnSprite {
  std::string name;
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;  // straight alpha, w * h * 4
  float pivotX = 0.5f, pivotY = 0.5f;
  std::optional<std::array<int, 4>> border;
  int x = 0, y = 0;  // placed by Pack
};

class AtlasBuilder {
 public:
  AtlasBuilder(int padding, float pixelsPerUnit) : padding_(padding), ppu_(pixelsPerUnit) {}
  void Add(DrawnSprite s) { sprites_.push_back(std::move(s)); }
  // Writes <dir>/<name>.png and <dir>/<name>.json; throws RecipeError on failure.
  void Write(const std::filesystem::path& dir, const std::string& name);

  // Shelf packing, tallest first; returns the picture's size.
  std::pair<int, int> Pack();
  const std::vector<DrawnSprite>& sprites() const { return sprites_; }

 private:
  int PackAt(int width);  // places every sprite; returns the height used
  int padding_;
  float ppu_;
  std::vector<DrawnSprite> sprites_;
};

// PNG bytes of a straight-alpha RGBA picture.
std::string EncodePng(const std::vector<unsigned char>& rgba, int w, int h);

}  // namespace artgen
