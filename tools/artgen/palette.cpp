/*
 * Turns colour text into Rgba values and keeps the named ones. Load sends its entries through
 * Parse, so a palette entry may take the same forms as any other colour text.
 */
#include "palette.h"

#include <cctype>
#include <cstdlib>

namespace artgen {
namespace {

bool ParseHex(const std::string& s, Rgba& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  // s[0] is not looked at because Parse has already matched the '#'.
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  auto byte = [&](size_t at) { return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
  out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
  return true;
}

}  // namespace

void Palette::Load(const nlohmann::json& doc) {
  if (!doc.is_object() || !doc.contains("colors") || !doc["colors"].is_object())
    throw RecipeError("palette: expected {\"colors\": {name: colour}}");
  // A plain nlohmann::json object iterates in sorted key order, so an entry can refer to another
  // only if that name sorts before its own or is already loaded.
  for (const auto& [name, value] : doc["colors"].items()) {
    if (!value.is_string()) throw RecipeError("palette: colour '" + name + "' is not a string");
    colors_[name] = Parse(value.get<std::string>());
  }
}

Rgba Palette::Parse(const std::string& text) const {
  std::string base = text;
  float alpha = 1;
  if (size_t at = text.find('@'); at != std::string::npos) {
    base = text.substr(0, at);
    char* end = nullptr;
    std::string a = text.substr(at + 1);
    alpha = std::strtof(a.c_str(), &end);
    if (a.empty() || *end != '\0' || alpha < 0 || alpha > 1)
      throw RecipeError("colour '" + text + "': alpha after '@' must be a number from 0 to 1");
  }
  Rgba c;
  if (!base.empty() && base[0] == '#') {
    if (!ParseHex(base, c)) throw RecipeError("colour '" + text + "': expected #rrggbb or #rrggbbaa");
  } else {
    auto it = colors_.find(base);
    if (it == colors_.end()) throw RecipeError("colour '" + text + "' is not in the palette");
    c = it->second;
  }
  c.a *= alpha;
  return c;
}

}  // namespace artgen
