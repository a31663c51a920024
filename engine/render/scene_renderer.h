#pragma once
// One frame's picture of a world: the camera's background, the world sprites by sorting order,
// then the UI canvases by their order, elements in hierarchy order. The work lists are reused
// from frame to frame so drawing does not allocate once warm.
#include <vector>

#include "engine/math.h"

namespace eng {

class World;
class Renderer;
class SpriteRenderer;
class Canvas;

class SceneRenderer {
 public:
  // Draws into an open frame (between BeginFrame and EndFrame).
  void Draw(World& world, Renderer& renderer);
  // BeginFrame, Draw, EndFrame.
  void RenderFrame(World& world, Renderer& renderer);

  // The shown canvases of a world in draw order (reuses the given list).
  static void SortedCanvases(const World& world, std::vector<Canvas*>& out);
  // The world's sprites that draw this frame, in draw order (reuses the given list).
  static void SortedSprites(const World& world, std::vector<SpriteRenderer*>& out);

 private:
  std::vector<SpriteRenderer*> sprites_;
  std::vector<Canvas*> canvases_;
  std::vector<Rect> clips_;
};

}  // namespace eng
