#pragma once
// A fighter preview as the character-select screen shows it. The preview fighter stands in the
// world, where the title's full-screen canvas would cover it; so every frame this script copies
// the picture the fighter's sprite draws (its frame, its mirroring, the frame's offset) onto a
// UI image, scaled, with the fighter's feet on this object's place. The picture then slides with
// its screen and draws in the screen's order: over the background, under the buttons and texts.
// The fighter's own sprite is kept out of the world's drawing.
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/image.h"

namespace frontend {

class FighterPreview : public eng::Script {
 public:
  eng::Handle<eng::Image> m_pImage;         // the picture, a child of this object (set by the builder)
  eng::Handle<eng::GameObject> m_pFloor;   // shown with the picture (optional)
  eng::Vec2 m_vOrigin{0, 0};                // the world place drawn at this object's place
  float m_fScale = 1;                       // canvas units per world unit

  // The preview fighter to draw (null: nothing is drawn).
  void Show(eng::GameObject* fighter);
  eng::GameObject* fighter() const { return m_pFighter.get(); }

  void LateUpdate() override;

 private:
  eng::Handle<eng::GameObject> m_pFighter;
};

}  // namespace frontend
