#pragma once
// Sprite atlases: "<Folder>/<atlas>.json" beside the PNG it names. The index:
//   {"image": "ui.png", "pixelsPerUnit": 100, "sprites": [{"name": "button_normal", "x": 0,
//    "y": 0, "w": 64, "h": 32, "pivotX": 0.5, "pivotY": 0.5, "border": [l, b, r, t]}]}
// x, y from the picture's top left; the pivot is normalised with (0, 0) the sprite's bottom left;
// the border (pixels, optional) marks a 9-slice panel. An atlas is a sprite collection: the same
// sprite name in two atlases is two pictures.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

struct SDL_Surface;

namespace eng {

class SpriteAtlas;

// Lets maps keyed by std::string be searched with a string_view without a copy.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct SpriteDef {
  std::string name;
  int x = 0, y = 0, w = 0, h = 0;  // pixels in the atlas picture, from its top left
  float pivotX = 0.5f, pivotY = 0.5f;
  std::array<int, 4> border{0, 0, 0, 0};  // left, bottom, right, top in pixels
  bool hasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

// An atlas index as read, before its picture is attached.
struct AtlasIndex {
  std::string image;  // empty when the index names none
  float pixelsPerUnit = 100;
  std::vector<SpriteDef> sprites;  // only those that lie inside the picture, names unique
};

// One picture of an atlas. Cheap to copy; keeps its atlas alive.
class Sprite {
 public:
  Sprite() = default;
  Sprite(std::shared_ptr<const SpriteAtlas> atlas, int index) : atlas_(std::move(atlas)), index_(index) {}

  bool valid() const { return atlas_ && index_ >= 0; }
  explicit operator bool() const { return valid(); }
  const SpriteAtlas* atlas() const { return atlas_.get(); }
  const SpriteDef* def() const;
  const std::string& name() const;  // empty for no sprite
  float pixelsPerUnit() const;
  // Size in world units (pixels / pixels per unit).
  Vec2 unitSize() const;
  bool operator==(const Sprite& o) const { return atlas_ == o.atlas_ && index_ == o.index_; }

 private:
  std::shared_ptr<const SpriteAtlas> atlas_;
  int index_ = -1;
};

class SpriteAtlas : public std::enable_shared_from_this<SpriteAtlas> {
 public:
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // The atlas at a resource path such as "UI/ui" (".json" may be given or left off). Loaded once
  // and cached; null with one log line when it is missing or damaged (asked again: no new line).
  static std::shared_ptr<const SpriteAtlas> Load(std::string_view path);
  // From an index text and a picture (taken over). Sprites outside the picture or without a
  // name are dropped with a log line; null when the index cannot be read at all.
  static std::shared_ptr<const SpriteAtlas> FromMemory(std::string path, std::string_view json, SDL_Surface* picture);
  static void ClearCache();  // tests that rewrite atlases
  // Reads an index against a picture of the given size, logging each dropped sprite; null
  // when the text is not a JSON object. Pure: touches no file, picture or cache.
  static std::optional<AtlasIndex> ParseIndex(std::string_view json, int pictureW, int pictureH,
                                              std::string_view path);

  const std::string& path() const { return path_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  int Find(std::string_view name) const;  // -1 when missing
  // The named sprite; an invalid sprite and one log line per missing name.
  Sprite GetSprite(std::string_view name) const;
  const SpriteDef& def(int index) const { return sprites_[static_cast<size_t>(index)]; }
  int count() const { return static_cast<int>(sprites_.size()); }

  SDL_Surface* picture() const { return picture_; }  // ARGB8888, the software renderer's own
  int pictureWidth() const;
  int pictureHeight() const;
  uint64_t id() const { return id_; }  // unique per loaded atlas, for texture caches

  // Logs a missing sprite the first time each name is asked for.
  void ReportMissing(std::string_view name) const;

 private:
  SpriteAtlas() = default;
  std::string path_;
  float pixelsPerUnit_ = 100;
  std::vector<SpriteDef> sprites_;
  std::unordered_map<std::string, int, StringHash, std::equal_to<>> byName_;
  SDL_Surface* picture_ = nullptr;
  uint64_t id_ = 0;
  mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace eng
