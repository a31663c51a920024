#pragma once
// Base of everything drawn on a UI canvas. Its rectangle sits at the object's world position
// (parents included) in canvas units: `size` wide and high, placed so that `pivot` (normalised,
// (0, 0) the bottom left) lies on the position. The object's rotation and scale turn and scale
// it about that point. Elements draw only under an object with a Canvas, parents before
// children, siblings in order.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_view.h"

namespace eng {

struct UIDrawContext {
  Renderer& renderer;
  CanvasView view;
};

class UIElement : public Script {
 public:
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  bool raycastTarget = true;   // takes pointer hits (and so blocks what lies under it)
  bool clipChildren = false;   // children draw only inside this rectangle (scroll views)

  // The unrotated, unscaled rectangle relative to the pivot point (x, y its bottom left).
  Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
  // The rectangle in canvas units, scale applied, rotation ignored (x, y bottom left).
  Rect CanvasRect() const;
  // A canvas point inside the rectangle, rotation and scale honoured.
  bool ContainsCanvasPoint(Vec2 p) const;
  // The four canvas-space corners of a local rectangle (top left, top right, bottom right,
  // bottom left), through the object's position, rotation and scale.
  void CanvasCorners(Rect local, Vec2 out[4]) const;

  // Multiplies the element's own colour; set by controls (a button's pressed and disabled look)
  // so that fades of the element's colour are left alone.
  Color stateTint() const { return stateTint_; }
  void SetStateTint(Color c) { stateTint_ = c; }

  // Shown: the object is active in the hierarchy and the element enabled.
  bool IsShown() const { return gameObject() && isActiveAndEnabled(); }

  virtual void Draw(UIDrawContext& /*ctx*/) const {}

 protected:
  // Draws a local rectangle of this element, textured or (empty texture) plain. uv: x, y the
  // normalised texture point at the rectangle's top left, w, h the extent (negative flips).
  void DrawLocalQuad(UIDrawContext& ctx, Rect local, TextureRef tex, Rect uv, Color c) const;

 private:
  Color stateTint_ = Color::White();
};

// Colour product, channel by channel.
inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace eng
