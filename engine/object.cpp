/*
 * Derives world transforms and effective activity by walking up the parent links on each call,
 * with nothing cached. SetActive and SetParent compare effective activity before and after a
 * change and tell World only when it differs; staged objects change silently. A GameObject owns
 * its scripts, while World runs their callbacks and routines.
 */
#include "engine/object.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/world.h"

namespace eng {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) {
    activeSelf_ = active;
    return;
  }
  bool was = activeInHierarchy();
  activeSelf_ = active;
  if (staged_) return;
  bool now = activeInHierarchy();
  // Under an inactive parent the flag flips but the effective state stays false, so there is
  // nothing to announce.
  if (was == now) return;
  if (now)
    world_->OnHierarchyActivated(this);
  else
    world_->OnHierarchyDeactivated(this);
}

Vec3 GameObject::position() const {
  if (!parent_) return localPosition;
  Vec3 ps = parent_->lossyScale();
  Vec2 p = parent_->TransformPoint({localPosition.x, localPosition.y});
  return {p.x, p.y, parent_->position().z + localPosition.z * ps.z};
}

// Scales, rotates, then translates. With position (10, 0), rotation 90 and scale 2, local (1, 0)
// becomes (2, 0), then (0, 2), then world (10, 2).
Vec2 GameObject::TransformPoint(Vec2 local) const {
  Vec3 s = lossyScale();
  Vec2 r = Rotate({local.x * s.x, local.y * s.y}, rotation());
  Vec3 p = position();
  return {p.x + r.x, p.y + r.y};
}

// Undoes the parent's TransformPoint in reverse: world (10, 2) in that example gives offset (0,
// 2), turned back to (2, 0), divided to local (1, 0).
void GameObject::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  Vec3 pp = parent_->position();
  Vec3 ps = parent_->lossyScale();
  Vec2 d = Rotate({world.x - pp.x, world.y - pp.y}, -parent_->rotation());
  // A zero parent scale has no inverse, so that axis gets 0 rather than infinity or NaN.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  localPosition = {div(d.x, ps.x), div(d.y, ps.y), div(world.z - pp.z, ps.z)};
}

float GameObject::rotation() const { return parent_ ? parent_->rotation() + localRotation : localRotation; }

Vec3 GameObject::lossyScale() const {
  if (!parent_) return localScale;
  Vec3 p = parent_->lossyScale();
  return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
  if (parent == parent_ || parent == this) return;
  // A loop in the parent links would make the upward walks endless, so a descendant is refused
  // before anything changes.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      LogError("SetParent: '" + name + "' cannot become a child of its own descendant");
      return;
    }
  // Position and activity are read before relinking because both depend on the old parents.
  Vec3 worldPos = position();
  bool was = activeInHierarchy();
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    // A child lives and dies with its parent's scene.
    std::vector<GameObject*> stack{this};
    // The whole subtree takes the new parent's scene id; detaching to no parent keeps the current
    // one.
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      o->sceneId_ = parent_->sceneId_;
      for (GameObject* ch : o->children_) stack.push_back(ch);
    }
  }
  if (keepWorldPosition) SetPosition(worldPos);
  if (staged_) return;
  bool now = activeInHierarchy();
  if (was && !now) world_->OnHierarchyDeactivated(this);
  if (!was && now) world_->OnHierarchyActivated(this);
}

// Each step takes the first live child of that name without backtracking: given two children A
// where only the second holds B, "A/B" yields null. An empty path returns this object.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : cur->children_)
      if (!c->IsDestroyed() && c->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

int GameObject::siblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void GameObject::Attach(std::unique_ptr<Script> s) {
  Script* raw = s.get();
  // Set before World hears of the script, since world() and SetEnabled go through object_.
  raw->object_ = this;
  scripts_.push_back(std::move(s));
  world_->AttachScript(this, raw);
}

bool GameObject::IsScriptDestroyed(const Script* s) { return s->IsDestroyed(); }

World& Script::world() const { return object_->world(); }

void Script::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // Until the script has woken, only the flag is stored and no callback runs.
  if (!object_ || object_->staged_ || wakePending_ || !awoken_ || IsDestroyed()) return;
  if (!object_->activeInHierarchy()) return;
  if (e)
    world().CallEnable(this);
  else
    world().CallDisable(this);
}

bool Script::isActiveAndEnabled() const {
  return enabled_ && object_ && !object_->staged_ && !IsDestroyed() && !object_->IsDestroyed() &&
         object_->activeInHierarchy();
}

RoutineId Script::StartRoutine(Routine r) { return world().StartRoutine(this, std::move(r)); }
void Script::StopRoutine(RoutineId id) { world().StopRoutine(this, id); }
void Script::StopAllRoutines() { world().StopRoutines(this); }

}  // namespace eng
