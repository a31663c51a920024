/*
 * Turns a JSON index and the picture it names into a shared atlas, and hands out sprites that
 * point back into it. Load checks a cache keyed by path, reads both resources and passes them to
 * FromMemory, which converts the picture, has ParseIndex check the entries against its size and
 * fills the name table. GetSprite then pairs the atlas with an index, so a sprite keeps the
 * picture alive after the cache has let go of it. Sprite's own methods read through that pair and
 * fall back to fixed values when it is empty.
 */
#include "engine/render/sprite_atlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/resources.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// Atlases by path under one resource root; a null entry remembers a failure so it is logged
// once. A new root drops the old one's entries: their folder may be gone, nothing can ask for
// them again, and each holds a decoded picture of up to tens of megabytes. Atlases still in use
// stay alive through their holders.
struct AtlasCache {
  std::string root;
  std::map<std::string, std::shared_ptr<const SpriteAtlas>, std::less<>> byPath;
};

AtlasCache& TheCache() {
  static AtlasCache cache;
  return cache;
}

// Names and paths in log lines may come from a damaged file: no control bytes, bounded length.
std::string Printable(std::string_view s) {
  std::string out;
  // The bytes are unsigned so that UTF-8 bytes from 0x80 up pass through instead of comparing as
  // negative and turning into '?'.
  for (unsigned char c : s.substr(0, 200)) out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  if (s.size() > 200) out += "...";
  return out;
}

uint64_t NextAtlasId() {
  static uint64_t id = 0;
  return ++id;
}

// Makes both spellings one cache key: "UI/ui.json" and "UI/ui" give "UI/ui". The size test leaves
// a bare ".json" as it is, so cutting never leaves an empty name.
std::string WithoutJsonSuffix(std::string_view path) {
  std::string p(path);
  if (p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0) p.resize(p.size() - 5);
  return p;
}

// Leaves out untouched on failure. The range test comes before lround so the result fits an int; a
// fraction is rounded, so 12.5 gives 13.
bool ReadInt(const Json& j, const char* key, int& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return false;
  double v = it->get<double>();
  if (!std::isfinite(v) || v < -1e9 || v > 1e9) return false;
  out = static_cast<int>(std::lround(v));
  return true;
}

float ReadFloat(const Json& j, const char* key, float fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return fallback;
  double v = it->get<double>();
  return std::isfinite(v) ? static_cast<float>(v) : fallback;
}

}  // namespace

// ---------------------------------------------------------------- Sprite

const SpriteDef* Sprite::def() const { return valid() ? &atlas_->def(index_) : nullptr; }

const std::string& Sprite::name() const {
  static const std::string empty;
  return valid() ? atlas_->def(index_).name : empty;
}

float Sprite::pixelsPerUnit() const { return atlas_ ? atlas_->pixelsPerUnit() : 100.0f; }

// A 64 by 32 sprite at 100 pixels per unit measures 0.64 by 0.32.
Vec2 Sprite::unitSize() const {
  if (!valid()) return {};
  const SpriteDef& d = atlas_->def(index_);
  float ppu = atlas_->pixelsPerUnit();
  return {static_cast<float>(d.w) / ppu, static_cast<float>(d.h) / ppu};
}

// ---------------------------------------------------------------- SpriteAtlas

SpriteAtlas::~SpriteAtlas() {
  if (picture_) SDL_FreeSurface(picture_);
}

int SpriteAtlas::pictureWidth() const { return picture_ ? picture_->w : 0; }
int SpriteAtlas::pictureHeight() const { return picture_ ? picture_->h : 0; }

int SpriteAtlas::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? -1 : it->second;
}

Sprite SpriteAtlas::GetSprite(std::string_view name) const {
  int i = Find(name);
  if (i < 0) {
    ReportMissing(name);
    return {};
  }
  // shared_from_this needs a shared_ptr owner; the constructor is private and FromMemory wraps
  // each atlas in one at once.
  return Sprite(shared_from_this(), i);
}

void SpriteAtlas::ReportMissing(std::string_view name) const {
  if (reported_.find(name) != reported_.end()) return;
  reported_.emplace(name);
  LogWarning("sprite atlas '" + Printable(path_) + "' has no sprite named '" + Printable(name) + "'");
}

std::optional<AtlasIndex> SpriteAtlas::ParseIndex(std::string_view json, int pw, int ph, std::string_view pathIn) {
  const std::string path = Printable(pathIn);
  Json doc = Json::parse(json.begin(), json.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    LogError("sprite atlas '" + path + "': the index is not a JSON object");
    return std::nullopt;
  }
  AtlasIndex index;
  if (auto img = doc.find("image"); img != doc.end() && img->is_string()) index.image = img->get<std::string>();
  float ppu = ReadFloat(doc, "pixelsPerUnit", 100);
  // Tested after narrowing to float, so a tiny value such as 1e-60 that became 0 is caught too;
  // sizes are divided by this number.
  if (!(ppu > 0)) {
    LogWarning("sprite atlas '" + path + "': pixelsPerUnit must be above 0; using 100");
    ppu = 100;
  }
  index.pixelsPerUnit = ppu;
  auto sprites = doc.find("sprites");
  if (sprites == doc.end() || !sprites->is_array()) {
    LogWarning("sprite atlas '" + path + "' lists no sprites");
    return index;
  }
  std::unordered_map<std::string, int, StringHash, std::equal_to<>> seen;
  for (const Json& s : *sprites) {
    SpriteDef d;
    auto nameIt = s.is_object() ? s.find("name") : s.end();
    if (!s.is_object() || nameIt == s.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
      LogWarning("sprite atlas '" + path + "': a sprite without a name is skipped");
      continue;
    }
    d.name = nameIt->get<std::string>();
    // The size is checked before the far edges. In a picture 128 wide, a sprite 64 wide may start
    // at x 64 at most; one wider than the picture makes pw - d.w negative, which no allowed x
    // satisfies.
    if (!ReadInt(s, "x", d.x) || !ReadInt(s, "y", d.y) || !ReadInt(s, "w", d.w) || !ReadInt(s, "h", d.h) ||
        d.w <= 0 || d.h <= 0 || d.x < 0 || d.y < 0 || d.x > pw - d.w || d.y > ph - d.h) {
      LogWarning("sprite atlas '" + path + "': sprite '" + Printable(d.name) +
                 "' lies outside the picture or has no size; skipped");
      continue;
    }
    d.pivotX = ReadFloat(s, "pivotX", 0.5f);
    d.pivotY = ReadFloat(s, "pivotY", 0.5f);
    if (auto b = s.find("border"); b != s.end()) {
      bool ok = b->is_array() && b->size() == 4;
      std::array<int, 4> border{};
      for (size_t i = 0; ok && i < 4; ++i) {
        const Json& v = (*b)[i];
        ok = v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0 && v.get<double>() <= 1e6;
        if (ok) border[i] = static_cast<int>(std::lround(v.get<double>()));
      }
      // Opposite edges may meet but not overlap: on a sprite 64 wide, left 40 and right 30 make 70
      // and the border is dropped, while the sprite stays with a border of zeros.
      ok = ok && border[0] + border[2] <= d.w && border[1] + border[3] <= d.h;  // inside the sprite
      if (ok)
        d.border = border;
      else
        LogWarning("sprite atlas '" + path + "': sprite '" + Printable(d.name) + "' has a bad border; ignored");
    }
    // Checked last, so an entry skipped above does not claim its name and a later good one of that
    // name still gets in.
    if (seen.count(d.name)) {
      LogWarning("sprite atlas '" + path + "': sprite '" + Printable(d.name) + "' listed twice; the first is kept");
      continue;
    }
    seen.emplace(d.name, static_cast<int>(index.sprites.size()));
    index.sprites.push_back(std::move(d));
  }
  return index;
}

std::shared_ptr<const SpriteAtlas> SpriteAtlas::FromMemory(std::string path, std::string_view json,
                                                           SDL_Surface* picture) {
  // Owns the picture from the first line, so each early return frees it; release below hands it to
  // the atlas, whose destructor frees it then.
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> pic(picture, SDL_FreeSurface);
  if (!pic) {
    // Still read, so a damaged index is reported as such.
    if (ParseIndex(json, 0, 0, path)) LogError("sprite atlas '" + Printable(path) + "': no picture");
    return nullptr;
  }
  if (pic->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(pic.get(), SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) {
      LogError("sprite atlas '" + Printable(path) + "': cannot convert the picture: " + SDL_GetError());
      return nullptr;
    }
    pic.reset(converted);
  }
  auto index = ParseIndex(json, pic->w, pic->h, path);
  if (!index) return nullptr;
  std::shared_ptr<SpriteAtlas> atlas(new SpriteAtlas());
  atlas->path_ = std::move(path);
  atlas->id_ = NextAtlasId();
  atlas->pixelsPerUnit_ = index->pixelsPerUnit;
  atlas->sprites_ = std::move(index->sprites);
  // Positions in sprites_ are the indexes that Sprite holds, so the vector must not be reordered
  // after this.
  for (size_t i = 0; i < atlas->sprites_.size(); ++i) atlas->byName_.emplace(atlas->sprites_[i].name, static_cast<int>(i));
  atlas->picture_ = pic.release();
  return atlas;
}

std::shared_ptr<const SpriteAtlas> SpriteAtlas::Load(std::string_view pathIn) {
  std::string path = WithoutJsonSuffix(pathIn);
  AtlasCache& all = TheCache();
  if (all.root != Resources::Root().string()) {
    all.byPath.clear();
    all.root = Resources::Root().string();
  }
  auto& cache = all.byPath;
  if (auto it = cache.find(path); it != cache.end()) return it->second;

  auto fail = [&](const std::string& why) -> std::shared_ptr<const SpriteAtlas> {
    LogError("sprite atlas '" + Printable(path) + "' cannot be loaded: " + Printable(why));
    cache[path] = nullptr;
    return nullptr;
  };
  // A missing atlas is one line from here, not a second one from the resource layer as well.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(Resources::Root() / (path + ".json"), ec))
    return fail("no index " + path + ".json");
  auto text = Resources::LoadText(path + ".json");
  if (!text) return fail("no index " + path + ".json");
  Json doc = Json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("the index is not a JSON object");
  auto img = doc.find("image");
  if (img == doc.end() || !img->is_string() || img->get<std::string>().empty())
    return fail("the index names no image");
  std::string folder;
  // The image name is relative to the index's folder: "UI/ui" with "ui.png" gives "UI/ui.png", and
  // a path without a slash adds no folder.
  if (auto slash = path.rfind('/'); slash != std::string::npos) folder = path.substr(0, slash + 1);
  std::string imagePath = folder + img->get<std::string>();
  auto bytes = Resources::LoadBytes(imagePath);
  if (!bytes) return fail("no picture " + imagePath);
  // The stream reads bytes in place, so they must outlive the decoding; the 1 below closes the
  // stream whether or not it succeeds.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  SDL_Surface* pic = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!pic) return fail("the picture " + imagePath + " cannot be read: " + SDL_GetError());
  // path is copied, as the cache key and fail still need it; pic belongs to FromMemory from here,
  // even when it returns null.
  auto atlas = FromMemory(path, *text, pic);
  if (!atlas) return fail("the index cannot be read");
  cache[path] = atlas;
  return atlas;
}

// Drops remembered failures too, so the next Load reads the files again and a fresh atlas gets a
// new id.
void SpriteAtlas::ClearCache() { TheCache().byPath.clear(); }

}  // namespace eng
