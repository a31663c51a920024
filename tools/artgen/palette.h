#pragma once
// Colours by name, so every picture draws from one palette. A colour is written as a palette
// name or "#rrggbb" / "#rrggbbaa", optionally followed by "@alpha" ("gold@0.5").
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace artgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied) alpha, 0..1
};

// Thrown for anything wrong in a recipe; the message names what and where.
struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Palette {
 public:
  // {"colors": {"gold": "#ffd166", ...}}; entries may name earlier entries.
  void Load(const nlohmann::json& doc);
  Rgba Parse(const std::string& text) const;
  bool Has(const std::string& name) const { return colors_.count(name) != 0; }

 private:
  std::map<std::string, Rgba> colors_;
};

}  // namespace artgen
