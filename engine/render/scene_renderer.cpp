/*
 * Draws one world in two layers, sprites through the camera and then the UI canvases over them,
 * both clipped to the letterbox. RenderFrame brackets Draw with BeginFrame and EndFrame; whoever
 * calls Draw directly has to do that. Each Draw refills the sprite and canvas lists from the
 * registries, keeping those of this world and sorting by sortingOrder, then creation order. The UI
 * walk calls back into Draw's lambdas to paint elements and to push and pop nested clip
 * rectangles.
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/camera.h"
#include "engine/render/registry.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_walk.h"
#include "engine/world.h"

namespace eng {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Boxes that do not overlap give a zero size, not a negative one: x spans 0 to 10 and 20 to 30
// give x0 = 20, x1 = 10 and width 0.
Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Draws one world sprite; `lastAtlas`/`lastTex` skip the texture look-up for runs of one atlas.
void DrawSprite(Renderer& r, const CameraView& view, const SpriteRenderer& sr, const SpriteAtlas*& lastAtlas,
                TextureRef& lastTex) {
  const Sprite& sp = sr.sprite();
  const SpriteDef& d = *sp.def();
  const SpriteAtlas* atlas = sp.atlas();
  // An empty texture is remembered too, so a run of sprites from an atlas without one asks only
  // once.
  if (atlas != lastAtlas) {
    lastTex = r.AtlasTexture(*atlas);
    lastAtlas = atlas;
  }
  if (!lastTex || lastTex.w <= 0 || lastTex.h <= 0) return;
  const GameObject& o = *sr.gameObject();
  Vec3 p = o.position();
  Vec3 s = o.lossyScale();
  float rot = o.rotation();
  float c = 1, sn = 0;
  if (rot != 0) {
    c = std::cos(rot * kDegToRad);
    sn = std::sin(rot * kDegToRad);
  }
  float ppu = sp.pixelsPerUnit();
  float w = static_cast<float>(d.w) / ppu, h = static_cast<float>(d.h) / ppu;
  // The pivot is a fraction of the sprite's size from its bottom left: pivotX 0.5 with w = 2 puts
  // left at -1, so the object's position falls on the pivot.
  float left = -d.pivotX * w, bottom = -d.pivotY * h;
  // Local corners: top left, top right, bottom right, bottom left; a flip mirrors the whole
  // quad (picture and placement) about the pivot.
  Vec2 local[4] = {{left, bottom + h}, {left + w, bottom + h}, {left + w, bottom}, {left, bottom}};
  float fx = sr.flipX ? -1.0f : 1.0f, fy = sr.flipY ? -1.0f : 1.0f;
  Vec2 pos[4];
  for (int i = 0; i < 4; ++i) {
    // Flip and scale come before the rotation, so they act along the sprite's own axes.
    float lx = local[i].x * fx * s.x, ly = local[i].y * fy * s.y;
    Vec2 wpt{p.x + lx * c - ly * sn, p.y + lx * sn + ly * c};
    pos[i] = view.WorldToPixels(wpt);
  }
  float tw = static_cast<float>(lastTex.w), th = static_cast<float>(lastTex.h);
  float u0 = static_cast<float>(d.x) / tw, u1 = static_cast<float>(d.x + d.w) / tw;
  float v0 = static_cast<float>(d.y) / th, v1 = static_cast<float>(d.y + d.h) / th;
  const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  r.DrawQuad(lastTex, pos, uv, sr.color());
}

}  // namespace

void SceneRenderer::SortedSprites(const World& world, std::vector<SpriteRenderer*>& out) {
  // Sorted by keys copied out once: a comparison that follows two pointers each time misses
  // the cache on a big scene. Creation orders are unique, so the order is the same.
  struct Key {
    int order;
    uint64_t seq;
    SpriteRenderer* sprite;
  };
  // Kept between calls so that its capacity is reused; each thread has its own.
  thread_local std::vector<Key> keys;
  keys.clear();
  for (SpriteRenderer* s : Registry<SpriteRenderer>::All())
    if (s->gameObject() && &s->gameObject()->world() == &world && s->WillDraw())
      keys.push_back({s->sortingOrder, s->creationOrder(), s});
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });
  out.clear();
  for (const Key& k : keys) out.push_back(k.sprite);
}

void SceneRenderer::SortedCanvases(const World& world, std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : Registry<Canvas>::All())
    if (c->gameObject() && &c->gameObject()->world() == &world && c->isActiveAndEnabled()) out.push_back(c);
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->creationOrder() < b->creationOrder();
  });
}

void SceneRenderer::Draw(World& world, Renderer& r) {
  const int W = r.width(), H = r.height();
  if (W <= 0 || H <= 0) return;

  // ---- the world, through the camera, inside the letterbox
  Camera* cam = Camera::Main(world);
  CameraView view = cam ? cam->View(W, H) : CameraView::Make({0, 0}, 5, W, H);
  const Rect screen = view.viewport;
  // Must be set before drawing: DrawSprite does not trim its quads, so sprites past the view's
  // edge would spill into the bars.
  r.SetClip(&screen);
  if (cam && cam->clearBackground) r.FillRect(screen, cam->backgroundColor);
  SortedSprites(world, sprites_);
  const SpriteAtlas* lastAtlas = nullptr;
  TextureRef lastTex;
  for (SpriteRenderer* s : sprites_) DrawSprite(r, view, *s, lastAtlas, lastTex);

  // ---- the UI canvases
  UIDrawContext ctx{r, CanvasView::ForOutput(W, H)};
  SortedCanvases(world, canvases_);
  clips_.clear();
  auto visit = [&ctx](UIElement* e) { e->Draw(ctx); };
  auto enter = [&](UIElement* e) {
    Vec2 corners[4];
    e->CanvasCorners(e->LocalRect(), corners);
    // A clip is an upright rectangle, so a turned element clips to the box around its four
    // corners, which is larger than the element.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec2& c : corners) {
      Vec2 px = ctx.view.ToPixels(c);
      x0 = std::min(x0, px.x);
      y0 = std::min(y0, px.y);
      x1 = std::max(x1, px.x);
      y1 = std::max(y1, px.y);
    }
    // Intersecting with the enclosing clip lets a nested element narrow the visible area but not
    // widen it.
    Rect clip = Intersect(clips_.empty() ? screen : clips_.back(), {x0, y0, x1 - x0, y1 - y0});
    clips_.push_back(clip);
    r.SetClip(&clip);
  };
  auto leave = [&]() {
    // Pops without a check, so each leave must pair with an earlier enter.
    clips_.pop_back();
    r.SetClip(clips_.empty() ? &screen : &clips_.back());
  };
  for (Canvas* c : canvases_) WalkUi(c->gameObject(), true, visit, enter, leave);
  // Lifts the letterbox clip, so that it does not limit what is drawn after this call.
  r.SetClip(nullptr);
}

void SceneRenderer::RenderFrame(World& world, Renderer& r) {
  r.BeginFrame();
  Draw(world, r);
  r.EndFrame();
}

}  // namespace eng
