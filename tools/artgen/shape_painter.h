#pragma once
// Draws a recipe's shape list onto a canvas.
//
// Shapes, in sprite pixels with the origin at the top left:
//   {"type": "rrect", "x", "y", "w", "h", "r"}      rounded rectangle ("rect": r = 0)
//   {"type": "circle", "cx", "cy", "r"}
//   {"type": "ring", "cx", "cy", "r", "width"}       r is the outer radius
//   {"type": "polygon", "points": [[x, y], ...]}
//   {"type": "text", "text", "font", "size", "cx", "cy" | "baseline", "skew"}   centred on cx
//                                    (cx, cy default to the sprite's centre; skew leans it)
// and on any of them: "fill" (a colour, {"linear": [colours], "angle": deg} or
// {"radial": [colours], "cx", "cy", "r"}), "stroke" + "strokeWidth" (an outline inside the
// edge; outside it for text), "opacity", "shadow": {"dx", "dy", "blur", "color"}.
#include <map>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "canvas.h"
#include "palette.h"

typedef struct _TTF_Font TTF_Font;

namespace artgen {

class ShapePainter {
 public:
  ShapePainter(const Palette& palette, std::string fontDir);
  ~ShapePainter();
  ShapePainter(const ShapePainter&) = delete;
  ShapePainter& operator=(const ShapePainter&) = delete;

  // Throws RecipeError naming the shape for anything missing or malformed.
  void Draw(Canvas& canvas, const nlohmann::json& shape);

 private:
  Paint ParsePaint(const nlohmann::json& j) const;
  void DrawText(Canvas& canvas, const nlohmann::json& shape);
  TTF_Font* Font(const std::string& file, int size, int outline);

  const Palette& palette_;
  std::string fontDir_;
  std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
};

}  // namespace artgen
