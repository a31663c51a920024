#pragma once
// A UI label drawn with the DejaVu fonts: text, size in canvas units, colour and alpha through
// eng::Colored, alignment within its rectangle. Rendered runs are cached by the renderer, so a
// label that does not change costs one lookup a frame.
#include <string>

#include "engine/colored.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_element.h"

namespace eng {

enum class VerticalAlign { Top, Middle, Bottom };

class Text : public UIElement, public Colored {
 public:
  Text();

  std::string text;
  float fontSize = 32;  // canvas units
  bool bold = false;
  TextAlign alignment = TextAlign::Left;
  VerticalAlign verticalAlignment = VerticalAlign::Middle;
  bool wrap = false;  // break lines at the rectangle's width (a '\n' always breaks)

  Color color() const override { return color_; }
  void SetColor(Color c) override { color_ = c; }
  void SetAlpha(float a) { color_.a = a; }

  void SetText(std::string t) { text = std::move(t); }
  const std::string& GetText() const { return text; }

  // An input field shows its caret here: a byte offset into the text, -1 for none.
  int caretIndex = -1;

  // Width of the first `bytes` bytes of the text in canvas units (0 when no font is there).
  float MeasurePrefix(size_t bytes) const;

  void Draw(UIDrawContext& ctx) const override;

 private:
  Color color_ = Color::White();
};

}  // namespace eng
