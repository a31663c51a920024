#include "frontend/title/fighter_preview.h"

#include "engine/render/sprite_renderer.h"

namespace frontend {

void FighterPreview::Show(eng::GameObject* fighter) {
  m_pFighter = fighter;
  LateUpdate();  // the picture follows at once, not a frame late
}

void FighterPreview::LateUpdate() {
  eng::Image* img = m_pImage.get();
  if (!img) return;
  eng::GameObject* fighter = m_pFighter.get();
  eng::SpriteRenderer* spr = fighter ? fighter->GetScriptInChildren<eng::SpriteRenderer>(true) : nullptr;
  const bool shown = spr && spr->sprite().valid();
  if (eng::GameObject* floor = m_pFloor.get(); floor && floor->activeSelf() != shown) floor->SetActive(shown);
  if (!shown) {
    img->SetEnabled(false);
    return;
  }
  spr->visible = false;  // drawn here instead
  const eng::Sprite& s = spr->sprite();
  if (!(img->sprite() == s)) img->SetSprite(s);
  const eng::SpriteDef* def = s.def();
  img->pivot = {def->pivotX, def->pivotY};
  img->size = s.unitSize() * m_fScale;
  // The fighter's place from the world origin, plus the frame's offset from the fighter.
  const eng::Vec3 at = fighter->localPosition;
  const eng::Vec3 frame = spr->gameObject() == fighter ? eng::Vec3{} : spr->gameObject()->localPosition;
  eng::GameObject* o = img->gameObject();
  o->localPosition = {(at.x - m_vOrigin.x + frame.x) * m_fScale, (at.y - m_vOrigin.y + frame.y) * m_fScale, 0};
  o->localScale = {spr->flipX ? -1.0f : 1.0f, spr->flipY ? -1.0f : 1.0f, 1};
  img->SetColor(spr->color());
  img->SetEnabled(true);
}

}  // namespace frontend
