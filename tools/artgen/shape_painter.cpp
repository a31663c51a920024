/*
 * Paints recipe shapes onto a Canvas, one JSON object per Draw call. Geometric shapes become a
 * signed distance function plus a bounding box for Canvas::Fill, while text is rendered by SDL_ttf
 * into a coverage mask, leaned and blurred as asked, and passed to Canvas::FillMask. Layers go
 * down back to front: shadow, fill, stroke for geometry, and shadow, outline, fill for text. The
 * font cache is the only state that changes between calls, so SDL_ttf must be initialised before
 * text is drawn and stay so until the painter is destroyed.
 */
#include "shape_painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

using nlohmann::json;

float Num(const json& j, const char* key, const std::string& what) {
  if (!j.contains(key) || !j[key].is_number()) throw RecipeError(what + ": needs a number '" + key + "'");
  return j[key].get<float>();
}
// A value of the wrong type counts as absent here: {"r": "8"} yields the fallback, where Num would
// throw.
float NumOr(const json& j, const char* key, float fallback) {
  return j.contains(key) && j[key].is_number() ? j[key].get<float>() : fallback;
}

// A coverage mask of a text, as SDL_ttf draws it.
struct Mask {
  // Row-major, w * h values from 0 (empty) to 1 (covered).
  std::vector<float> a;
  int w = 0, h = 0;
};

Mask RenderMask(TTF_Font* font, const std::string& text) {
  Mask m;
  // Opaque white text, because only the alpha channel is kept; the colour comes later from a
  // Paint.
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) throw RecipeError(std::string("text '") + text + "': " + TTF_GetError());
  // RGBA32 fixes the byte order in memory on any platform, which is what lets the loop below read
  // alpha as byte 3 of each pixel.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) throw RecipeError(std::string("text '") + text + "': " + SDL_GetError());
  m.w = rgba->w;
  m.h = rgba->h;
  m.a.resize(static_cast<size_t>(m.w) * m.h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < m.h; ++y) {
    // Rows are stepped by pitch, since a surface may pad them beyond w * 4 bytes.
    const auto* row = static_cast<const unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    for (int x = 0; x < m.w; ++x) m.a[static_cast<size_t>(y) * m.w + x] = row[x * 4 + 3] / 255.0f;
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return m;
}

// Box blur, twice, of about `radius` pixels, growing the mask so nothing is cut off.
Mask Blur(const Mask& in, int radius) {
  if (radius <= 0) return in;
  Mask m;
  // Each pass spreads by radius, so two need a margin of 2 * radius on every side. A mask 10 wide
  // with radius 3 becomes 22 wide, with the original in columns 6 to 15; the caller has to move
  // the result back by that margin.
  m.w = in.w + radius * 4;
  m.h = in.h + radius * 4;
  m.a.assign(static_cast<size_t>(m.w) * m.h, 0);
  for (int y = 0; y < in.h; ++y)
    for (int x = 0; x < in.w; ++x)
      m.a[static_cast<size_t>(y + 2 * radius) * m.w + x + 2 * radius] = in.a[static_cast<size_t>(y) * in.w + x];
  // The horizontal half writes to tmp and the vertical half writes back, so neither reads values
  // it has already changed.
  std::vector<float> tmp(m.a.size());
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x) {
        float s = 0;
        // Reads past the edge repeat the border pixel, which the margin keeps at zero here, so no
        // ink is smeared along the border.
        for (int k = -radius; k <= radius; ++k) s += m.a[static_cast<size_t>(y) * m.w + std::clamp(x + k, 0, m.w - 1)];
        tmp[static_cast<size_t>(y) * m.w + x] = s / (2 * radius + 1);
      }
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x) {
        float s = 0;
        for (int k = -radius; k <= radius; ++k) s += tmp[static_cast<size_t>(std::clamp(y + k, 0, m.h - 1)) * m.w + x];
        m.a[static_cast<size_t>(y) * m.w + x] = s / (2 * radius + 1);
      }
  }
  return m;
}

// Leans a mask: rows above `pivotRow` move right by `skew` pixels per row, rows below move
// left. *shift is how far the result's left edge sits left of the original's.
Mask Shear(const Mask& in, float skew, float pivotRow, int* shift) {
  *shift = 0;
  if (skew == 0) return in;
  // With skew 0.25, pivot 40 and height 48, the top moves by 10 and the bottom by -2, so *shift is
  // 2 and the mask grows by 12 + 2 columns. The extra two leave room for the rounded shift and the
  // blend between neighbours.
  float dTop = skew * pivotRow, dBottom = skew * (pivotRow - in.h);
  float minD = std::min(dTop, dBottom), maxD = std::max(dTop, dBottom);
  *shift = static_cast<int>(std::ceil(-minD));
  Mask m;
  m.w = in.w + static_cast<int>(std::ceil(maxD - minD)) + 2;
  m.h = in.h;
  m.a.assign(static_cast<size_t>(m.w) * m.h, 0);
  for (int y = 0; y < m.h; ++y) {
    // Offset at the row's centre; adding *shift keeps it from going negative, so no ink falls off
    // the left edge.
    float d = skew * (pivotRow - (y + 0.5f)) + static_cast<float>(*shift);
    for (int x = 0; x < m.w; ++x) {
      // Works backwards from output to source, so no output pixel is missed. With d = 2.25, column
      // 10 reads from 7.75: a quarter of column 7 and three quarters of column 8.
      float src = static_cast<float>(x) - d;
      int x0 = static_cast<int>(std::floor(src));
      float f = src - static_cast<float>(x0);
      auto at = [&](int sx) { return sx >= 0 && sx < in.w ? in.a[static_cast<size_t>(y) * in.w + sx] : 0.0f; };
      m.a[static_cast<size_t>(y) * m.w + x] = at(x0) * (1 - f) + at(x0 + 1) * f;
    }
  }
  return m;
}

}  // namespace

// The palette is kept by reference and must outlive the painter.
ShapePainter::ShapePainter(const Palette& palette, std::string fontDir) : palette_(palette), fontDir_(std::move(fontDir)) {}

// The cache owns its fonts, so pointers returned by Font die with the painter.
ShapePainter::~ShapePainter() {
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

// The outline is part of the key because TTF_SetFontOutline changes the font object itself.
// DrawText holds the plain and the outlined font of one size at once, and sharing one object would
// alter the plain one's rendering.
TTF_Font* ShapePainter::Font(const std::string& file, int size, int outline) {
  auto key = std::make_tuple(file, size, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // Runs only on a cache miss, as a cached name has already passed it.
  if (file.find('/') != std::string::npos || file.find("..") != std::string::npos)
    throw RecipeError("font '" + file + "': give a file name from the font folder");
  TTF_Font* f = TTF_OpenFont((fontDir_ + "/" + file).c_str(), size);
  if (!f) throw RecipeError("font '" + file + "': " + TTF_GetError());
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  TTF_SetFontOutline(f, outline);
  fonts_[key] = f;
  return f;
}

Paint ShapePainter::ParsePaint(const json& j) const {
  Paint p;
  if (j.is_string()) {
    // A plain colour is a paint with a single stop.
    p.stops = {palette_.Parse(j.get<std::string>())};
    return p;
  }
  if (!j.is_object()) throw RecipeError("a fill is a colour or {\"linear\"|\"radial\": [colours]}");
  // "linear" wins when both keys are present.
  const char* kind = j.contains("linear") ? "linear" : j.contains("radial") ? "radial" : nullptr;
  if (!kind || !j[kind].is_array() || j[kind].empty()) throw RecipeError("a gradient needs a list of colours");
  p.kind = j.contains("linear") ? Paint::Kind::Linear : Paint::Kind::Radial;
  p.stops.clear();
  for (const auto& c : j[kind]) {
    if (!c.is_string()) throw RecipeError("gradient colours are strings");
    p.stops.push_back(palette_.Parse(c.get<std::string>()));
  }
  p.angle = NumOr(j, "angle", 90);
  p.cx = NumOr(j, "cx", 0.5f);
  p.cy = NumOr(j, "cy", 0.5f);
  // Keeps the gradient radius above zero: "r": 0 becomes 0.01.
  p.r = std::max(NumOr(j, "r", 0.5f), 0.01f);
  return p;
}

void ShapePainter::Draw(Canvas& canvas, const json& shape) {
  if (!shape.is_object() || !shape.contains("type") || !shape["type"].is_string())
    throw RecipeError("a shape is an object with a \"type\"");
  const std::string type = shape["type"].get<std::string>();
  if (type == "text") return DrawText(canvas, shape);

  const std::string what = "shape '" + type + "'";
  Sdf sdf;
  Box box;
  if (type == "rect" || type == "rrect") {
    float x = Num(shape, "x", what), y = Num(shape, "y", what), w = Num(shape, "w", what), h = Num(shape, "h", what);
    float r = type == "rect" ? 0 : NumOr(shape, "r", 0);
    // Captured by value, since sdf is called after these locals are gone.
    sdf = [=](float px, float py) { return SdfRoundRect(px, py, x, y, w, h, r); };
    box = {x, y, x + w, y + h};
  } else if (type == "circle" || type == "ring") {
    float cx = Num(shape, "cx", what), cy = Num(shape, "cy", what), r = Num(shape, "r", what);
    if (type == "ring") {
      float width = Num(shape, "width", what);
      sdf = [=](float px, float py) { return SdfInnerBand(SdfCircle(px, py, cx, cy, r), width); };
    } else {
      sdf = [=](float px, float py) { return SdfCircle(px, py, cx, cy, r); };
    }
    box = {cx - r, cy - r, cx + r, cy + r};
  } else if (type == "polygon") {
    if (!shape.contains("points") || !shape["points"].is_array() || shape["points"].size() < 3)
      throw RecipeError(what + ": needs three or more \"points\"");
    std::vector<std::pair<float, float>> pts;
    // Starts inside out so that the first point sets all four sides: (3, 5) alone gives the box 3,
    // 5, 3, 5.
    box = {1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& p : shape["points"]) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        throw RecipeError(what + ": a point is [x, y]");
      float x = p[0].get<float>(), y = p[1].get<float>();
      pts.emplace_back(x, y);
      box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    }
    sdf = [pts](float px, float py) { return SdfPolygon(px, py, pts); };
  } else {
    throw RecipeError("unknown shape type '" + type + "'");
  }

  float opacity = NumOr(shape, "opacity", 1);
  if (shape.contains("shadow")) {
    const json& s = shape["shadow"];
    float dx = NumOr(s, "dx", 0), dy = NumOr(s, "dy", 4), blur = NumOr(s, "blur", 1);
    Paint sp;
    sp.stops = {palette_.Parse(s.value("color", std::string("black@0.4")))};
    // The box moves with the shadow and widens by the blur: a shape over x 10 to 50 with dx 0 and
    // blur 4 needs 6 to 54.
    Box sb{box.x0 + dx - blur, box.y0 + dy - blur, box.x1 + dx + blur, box.y1 + dy + blur};
    // Sampling the distance at the point minus the offset moves the shape by plus the offset. The
    // shadow follows the solid shape, even when only a stroke is drawn.
    canvas.Fill([&](float px, float py) { return sdf(px - dx, py - dy); }, sb, sp, sb, blur, opacity);
  }
  if (shape.contains("fill")) canvas.Fill(sdf, box, ParsePaint(shape["fill"]), box, 1, opacity);
  if (shape.contains("stroke")) {
    float w = NumOr(shape, "strokeWidth", 2);
    canvas.Fill([&](float px, float py) { return SdfInnerBand(sdf(px, py), w); }, box, ParsePaint(shape["stroke"]),
                box, 1, opacity);
  }
}

void ShapePainter::DrawText(Canvas& canvas, const json& shape) {
  const std::string what = "text shape";
  if (!shape.contains("text") || !shape["text"].is_string()) throw RecipeError(what + ": needs a \"text\"");
  const std::string text = shape["text"].get<std::string>();
  const std::string font = shape.value("font", std::string("DejaVuSans-Bold.ttf"));
  // Fractions are dropped before the range check, so 24.9 becomes 24.
  const int size = static_cast<int>(Num(shape, "size", what));
  const int outline = static_cast<int>(NumOr(shape, "strokeWidth", 0));
  if (size <= 0 || size > 1000 || outline < 0 || outline > 200) throw RecipeError(what + ": size or stroke out of range");
  if (text.empty()) return;

  const float skew = NumOr(shape, "skew", 0);
  TTF_Font* f = Font(font, size, 0);
  int fillShift = 0;
  // The ascent is the baseline's row in the mask, so leaning about it leaves the baseline where it
  // was.
  Mask fill = Shear(RenderMask(f, text), skew, static_cast<float>(TTF_FontAscent(f)), &fillShift);
  // Ink box of the fill, for centring and for laying gradients over the letters only.
  int ix0 = fill.w, iy0 = fill.h, ix1 = -1, iy1 = -1;
  for (int y = 0; y < fill.h; ++y)
    for (int x = 0; x < fill.w; ++x)
      if (fill.a[static_cast<size_t>(y) * fill.w + x] > 0.02f) {
        ix0 = std::min(ix0, x), iy0 = std::min(iy0, y), ix1 = std::max(ix1, x), iy1 = std::max(iy1, y);
      }
  if (ix1 < 0) return;  // only blanks

  const float cx = NumOr(shape, "cx", canvas.width() / 2.0f);
  // Centres the ink, not the mask. Ink in columns 4 to 23 with cx 50 gives ox = 50 - 14 = 36, so
  // the letters cover 40 to 60.
  int ox = static_cast<int>(std::lround(cx - (ix0 + ix1 + 1) / 2.0f));
  // With a baseline, cy is ignored and only the ascent counts, so texts with and without
  // descenders line up: baseline 100 and ascent 30 give 70.
  int oy;
  if (shape.contains("baseline"))
    oy = static_cast<int>(std::lround(Num(shape, "baseline", what) - TTF_FontAscent(f)));
  else
    oy = static_cast<int>(std::lround(NumOr(shape, "cy", canvas.height() / 2.0f) - (iy0 + iy1 + 1) / 2.0f));
  Box ink{static_cast<float>(ox + ix0), static_cast<float>(oy + iy0), static_cast<float>(ox + ix1 + 1),
          static_cast<float>(oy + iy1 + 1)};
  float opacity = NumOr(shape, "opacity", 1);

  Mask outer = fill;  // what the shadow follows: the outline when there is one
  int outerDx = 0, outerDy = 0;
  // A strokeWidth without a "stroke" paint draws no outline and leaves the shadow following the
  // plain letters.
  const bool outlined = outline > 0 && shape.contains("stroke");
  if (outlined) {
    int shift = 0;
    // The pivot drops by the outline because the mask gained that many rows on top. For example,
    // skew 0.25, ascent 40, height 48 and outline 3 give shifts of 2 for the fill and 3 for a
    // 54-row outer mask, so outerDx is 3 + 3 - 2 = 4.
    outer = Shear(RenderMask(Font(font, size, outline), text), skew, static_cast<float>(TTF_FontAscent(f) + outline),
                  &shift);
    // SDL_ttf grows an outlined text by the outline on each side; the lean may shift it more.
    outerDx = outline + shift - fillShift;
    outerDy = outline;
  }
  if (shape.contains("shadow")) {
    const json& s = shape["shadow"];
    int dx = static_cast<int>(NumOr(s, "dx", 0)), dy = static_cast<int>(NumOr(s, "dy", 4));
    int blur = static_cast<int>(NumOr(s, "blur", 0));
    Mask m = Blur(outer, blur);
    Paint sp;
    sp.stops = {palette_.Parse(s.value("color", std::string("black@0.4")))};
    // Taking off 2 * blur undoes the margin that Blur added.
    canvas.FillMask(m.a, m.w, m.h, ox - outerDx + dx - 2 * blur, oy - outerDy + dy - 2 * blur, sp, ink, opacity);
  }
  // Painted before the fill, which then covers its inner part, so the stroke shows around the
  // letters.
  if (outlined)
    canvas.FillMask(outer.a, outer.w, outer.h, ox - outerDx, oy - outerDy, ParsePaint(shape["stroke"]), ink, opacity);
  // Text without a "fill" is white, whereas the other shapes leave their inside unpainted.
  Paint fp;
  fp.stops = {palette_.Parse("#ffffff")};
  if (shape.contains("fill")) fp = ParsePaint(shape["fill"]);
  canvas.FillMask(fill.a, fill.w, fill.h, ox, oy, fp, ink, opacity);
}

}  // namespace artgen
