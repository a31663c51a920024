// Draws the game's pictures from the recipes in content/art/ and writes each recipe as a PNG
// atlas with its JSON index into <out>/<folder>/<recipe name>.png/.json.
//
//   artgen --palette content/art/palette.json --fonts /usr/share/fonts/truetype/dejavu
//          --out build/resources content/art/ui.json ...
//
// A recipe: {"folder": "UI", "pixelsPerUnit": 100, "padding": 2,
//            "templates": {"digit": {"w": 56, "h": 72, "shapes": [... "{text}" ...]}},
//            "sprites": [{"name": "panel", "w": 128, "h": 128, "pivot": [0.5, 0.5],
//                         "border": [l, b, r, t], "shapes": [...]},
//                        {"name": "7", "use": "digit", "text": "7"}]}
// A sprite that uses a template takes its size, pivot, border and shapes, with every "{key}"
// in the shapes' texts replaced by the sprite's own "key" value; the sprite may override any
// of them. Shapes are described in shape_painter.h.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "atlas_builder.h"
#include "canvas.h"
#include "palette.h"
#include "shape_painter.h"

namespace {

using nlohmann::json;
using artgen::RecipeError;

json ReadJson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecipeError("cannot read " + path);
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) throw RecipeError(path + ": not valid JSON");
  return doc;
}

// A plain file name: letters, digits, '_', '.', '-', not starting with '.' or '-', no "..".
bool SafeName(const std::string& s) {
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  if (s.empty() || !word(s[0]) || s.find("..") != std::string::npos) return false;
  return std::all_of(s.begin(), s.end(), [&](char c) { return word(c) || c == '.' || c == '-'; });
}

// "{key}" -> vars[key] in every string of a shape list.
json Substitute(const json& j, const json& vars) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    for (const auto& [k, v] : vars.items()) {
      if (!v.is_string()) continue;
      std::string token = "{" + k + "}";
      for (size_t at; (at = s.find(token)) != std::string::npos;) s.replace(at, token.size(), v.get<std::string>());
    }
    return s;
  }
  if (j.is_array() || j.is_object()) {
    json out = j;
    for (auto it = out.begin(); it != out.end(); ++it) *it = Substitute(*it, vars);
    return out;
  }
  return j;
}

artgen::DrawnSprite DrawSprite(artgen::ShapePainter& painter, const json& recipe, json entry) {
  if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
    throw RecipeError("every sprite needs a \"name\"");
  const std::string name = entry["name"].get<std::string>();
  try {
    if (entry.contains("use")) {
      const std::string t = entry["use"].get<std::string>();
      if (!recipe.contains("templates") || !recipe["templates"].contains(t))
        throw RecipeError("no template '" + t + "'");
      json merged = recipe["templates"][t];
      for (const auto& [k, v] : entry.items()) merged[k] = v;
      merged["shapes"] = Substitute(recipe["templates"][t].value("shapes", json::array()), entry);
      entry = merged;
    }
    artgen::DrawnSprite s;
    s.name = name;
    s.w = entry.value("w", 0);
    s.h = entry.value("h", 0);
    if (s.w <= 0 || s.h <= 0 || s.w > 4096 || s.h > 4096) throw RecipeError("size must be 1 to 4096 pixels each way");
    if (entry.contains("pivot")) {
      const json& p = entry["pivot"];
      if (!p.is_array() || p.size() != 2) throw RecipeError("pivot is [x, y]");
      s.pivotX = p[0].get<float>();
      s.pivotY = p[1].get<float>();
    }
    if (entry.contains("border")) {
      const json& b = entry["border"];
      if (!b.is_array() || b.size() != 4) throw RecipeError("border is [left, bottom, right, top]");
      s.border = std::array<int, 4>{b[0].get<int>(), b[1].get<int>(), b[2].get<int>(), b[3].get<int>()};
      // A 9-slice needs a middle row and column to stretch.
      if ((*s.border)[0] + (*s.border)[2] >= s.w || (*s.border)[1] + (*s.border)[3] >= s.h)
        throw RecipeError("the border leaves no middle to stretch");
      for (int b : *s.border)
        if (b < 0) throw RecipeError("border widths cannot be negative");
    }
    artgen::Canvas canvas(s.w, s.h);
    for (const auto& shape : entry.value("shapes", json::array())) painter.Draw(canvas, shape);
    s.rgba = canvas.ToRgba8();
    return s;
  } catch (const json::exception& e) {
    throw RecipeError("sprite '" + name + "': " + e.what());
  } catch (const RecipeError& e) {
    throw RecipeError("sprite '" + name + "': " + e.what());
  }
}

void BuildRecipe(const std::string& path, const artgen::Palette& palette, const std::string& fonts,
                 const std::string& out) {
  json recipe = ReadJson(path);
  std::string atlas = std::filesystem::path(path).stem().string();
  std::string folder = recipe.value("folder", std::string("UI"));
  if (!SafeName(atlas) || !SafeName(folder)) throw RecipeError(path + ": folder and file names are plain names");
  if (!recipe.contains("sprites") || !recipe["sprites"].is_array()) throw RecipeError(path + ": needs \"sprites\"");

  artgen::ShapePainter painter(palette, fonts);
  artgen::AtlasBuilder builder(recipe.value("padding", 2), recipe.value("pixelsPerUnit", 100.0f));
  std::set<std::string> names;
  for (const auto& entry : recipe["sprites"]) {
    artgen::DrawnSprite s = DrawSprite(painter, recipe, entry);
    if (!names.insert(s.name).second) throw RecipeError(path + ": two sprites are named '" + s.name + "'");
    builder.Add(std::move(s));
  }
  builder.Write(std::filesystem::path(out) / folder, atlas);
}

}  // namespace

int main(int argc, char** argv) {
  std::string palettePath, fonts = "/usr/share/fonts/truetype/dejavu", out;
  std::vector<std::string> recipes;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--palette" || a == "--fonts" || a == "--out") && i + 1 < argc)
      (a == "--palette" ? palettePath : a == "--fonts" ? fonts : out) = argv[++i];
    else
      recipes.push_back(a);
  }
  if (out.empty() || recipes.empty()) {
    std::fprintf(stderr, "usage: artgen [--palette FILE] [--fonts DIR] --out DIR recipe.json...\n");
    return 2;
  }
  if (SDL_Init(0) != 0 || TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "artgen: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  int rc = 0;
  try {
    artgen::Palette palette;
    if (!palettePath.empty()) palette.Load(ReadJson(palettePath));
    for (const auto& r : recipes) {
      try {
        BuildRecipe(r, palette, fonts, out);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s: %s\n", r.c_str(), e.what());
        rc = 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    rc = 1;
  }
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  return rc;
}
