#include "fight/camera/tiling.h"

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"

namespace fight {

void Tiling::Awake() {
  viewCamera = eng::Camera::Main(world());
  ownTransform = gameObject();
}

void Tiling::Start() { MeasureWidth(); }

void Tiling::MeasureWidth() {
  if (eng::SpriteRenderer* r = GetScript<eng::SpriteRenderer>()) tileWidth = r->localBounds().w * 100;
}

void Tiling::Update() {
  if (remeasure_) {
    // The stage set-up releases the copies and then gives the tile its new picture.
    remeasure_ = false;
    MeasureWidth();
    warnedNoWidth_ = false;
  }
  if (hasALeftBuddy && hasARightBuddy) return;
  if (!viewCamera) return;
  if (tileWidth <= 0) {
    // Without a width every copy would land on the tile itself, one more each frame.
    if (!warnedNoWidth_) eng::LogWarning("Tiling: '" + gameObject()->name + "' has no sprite width, no copies made");
    warnedNoWidth_ = true;
    return;
  }
  // Half the view's width; the view always has the canvas' 16:9 shape.
  eng::CameraView view;
  view.halfHeight = viewCamera->orthographicSize;
  const float h = view.halfWidth();
  const float x = gameObject()->position().x;
  const float c = viewCamera->gameObject()->position().x;
  if (c >= x + tileWidth * 0.5f - h - offsetX && !hasARightBuddy) {
    MakeBuddy(1);
    hasARightBuddy = true;
    madeRight_ = true;
  } else if (c <= x - tileWidth * 0.5f + h + offsetX && !hasALeftBuddy) {
    MakeBuddy(-1);
    hasALeftBuddy = true;
    madeLeft_ = true;
  }
}

void Tiling::MakeBuddy(int side) {
  eng::GameObject* self = gameObject();
  eng::GameObject* copy = nullptr;
  Tiling* tiling = nullptr;
  {
    // The copy's scripts wake once their fields are set, as a copied scene object would.
    eng::World::BuildScope scope(world());
    copy = world().CreateObject(self->name);
    copy->tag = self->tag;
    copy->layer = self->layer;
    copy->SetParent(self->parent());
    copy->localRotation = self->localRotation;
    copy->localScale = self->localScale;
    if (reverseScale) copy->localScale.x = -copy->localScale.x;
    const eng::Vec3 p = self->position();
    copy->SetPosition({p.x + tileWidth * static_cast<float>(side), p.y, p.z});
    if (eng::SpriteRenderer* src = GetScript<eng::SpriteRenderer>()) {
      auto* r = copy->AddScript<eng::SpriteRenderer>();
      if (src->sprite()) r->SetSprite(src->sprite());
      r->flipX = src->flipX;
      r->flipY = src->flipY;
      r->sortingOrder = src->sortingOrder;
      r->visible = src->visible;
      r->SetColor(src->color());
    }
    tiling = copy->AddScript<Tiling>();
    tiling->offsetX = offsetX;
    tiling->reverseScale = reverseScale;
    tiling->tileWidth = tileWidth;
    if (side > 0)
      tiling->hasALeftBuddy = true;
    else
      tiling->hasARightBuddy = true;
  }
  clones.emplace_back(copy);
}

void Tiling::Release() {
  // A copy's own copies are released with it: left alive, they would sit a stale tile further
  // on while the released tile, its flags still set, never copied to that side again.
  for (eng::GameObject* c : eng::Alive(clones)) {
    if (Tiling* t = c->GetScript<Tiling>()) t->Release();
    world().Destroy(c);
  }
  clones.clear();
  if (madeRight_) hasARightBuddy = false;
  if (madeLeft_) hasALeftBuddy = false;
  madeRight_ = madeLeft_ = false;
  remeasure_ = true;
}

}  // namespace fight
