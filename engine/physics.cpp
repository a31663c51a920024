#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/world.h"

namespace eng {
namespace {
uint64_t g_nextColliderOrder = 1;
}  // namespace

// The per-world list of enabled colliders and their current contacts. The pass computes the new
// contacts and the events first and only then calls scripts, so a callback that moves, disables
// or destroys colliders cannot upset the pass; the buffers are kept between steps.
class TriggerSystem {
 public:
  static TriggerSystem& Of(World& w) {
    if (auto* s = w.Service<TriggerSystem>()) return *s;
    auto s = std::make_shared<TriggerSystem>();
    TriggerSystem& ref = *s;
    w.SetService<TriggerSystem>(std::move(s));
    return ref;
  }

  void Register(Collider* c) {
    if (c->registered_) return;
    c->registered_ = true;
    auto at = std::lower_bound(colliders_.begin(), colliders_.end(), c, Earlier);
    colliders_.insert(at, c);
  }

  void Unregister(Collider* c) {
    if (!c->registered_) return;
    c->registered_ = false;
    std::erase(colliders_, c);
    // Its contacts end now; the pointer will not outlive this frame, so tell the other side here.
    std::vector<Collider*> others;
    std::erase_if(contacts_, [&](const Contact& k) {
      if (k.a != c && k.b != c) return false;
      others.push_back(k.a == c ? k.b : k.a);
      return true;
    });
    Handle<Collider> self(c);
    for (Collider* o : others) {
      Handle<Collider> other(o);
      if (!self || !other) continue;
      Send(Kind::Exit, other->gameObject(), *c);
    }
  }

  void Pass() {
    boxes_.resize(colliders_.size());
    for (size_t i = 0; i < colliders_.size(); ++i) boxes_[i] = colliders_[i]->WorldBox();
    next_.clear();
    for (size_t i = 0; i < colliders_.size(); ++i)
      for (size_t j = i + 1; j < colliders_.size(); ++j)
        if ((colliders_[i]->isTrigger || colliders_[j]->isTrigger) && Overlap(boxes_[i], boxes_[j]))
          next_.push_back({colliders_[i], colliders_[j]});

    // Both lists are in creation order of (a, b): one merge finds what began, goes on and ended.
    events_.clear();
    size_t o = 0, n = 0;
    while (o < contacts_.size() || n < next_.size()) {
      if (n == next_.size() || (o < contacts_.size() && Before(contacts_[o], next_[n]))) {
        events_.push_back({Kind::Exit, contacts_[o].a, contacts_[o].b});
        ++o;
      } else if (o == contacts_.size() || Before(next_[n], contacts_[o])) {
        events_.push_back({Kind::Enter, next_[n].a, next_[n].b});
        ++n;
      } else {
        events_.push_back({Kind::Stay, next_[n].a, next_[n].b});
        ++o, ++n;
      }
    }
    contacts_.swap(next_);

    for (size_t i = 0; i < events_.size(); ++i) {
      const Event& e = events_[i];
      for (int side = 0; side < 2; ++side) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) break;
        // A callback may have ended this contact already; its exit has then been reported.
        if (e.kind != Kind::Exit && (!a->registered_ || !b->registered_)) break;
        if (side == 0)
          Send(e.kind, a->gameObject(), *b);
        else
          Send(e.kind, b->gameObject(), *a);
      }
    }
    events_.clear();
  }

  bool installed = false;

 private:
  enum class Kind { Enter, Stay, Exit };
  struct Contact {
    Collider* a;  // the earlier created of the two
    Collider* b;
  };
  struct Event {
    Kind kind;
    Handle<Collider> a, b;
  };

  static bool Earlier(const Collider* x, const Collider* y) { return x->order_ < y->order_; }
  static bool Before(const Contact& x, const Contact& y) {
    if (x.a->order_ != y.a->order_) return x.a->order_ < y.a->order_;
    return x.b->order_ < y.b->order_;
  }
  // Strict on all four sides: touching edges do not count, nor does a box without area.
  static bool Overlap(const Rect& p, const Rect& q) {
    if (p.w <= 0 || p.h <= 0 || q.w <= 0 || q.h <= 0) return false;
    return p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h;
  }

  // Every script of the object hears it, as with the classic engine's messages; index-based so
  // scripts added by a callback do not invalidate the walk.
  static void Send(Kind kind, GameObject* to, Collider& other) {
    if (!to || to->IsDestroyed()) return;
    for (size_t i = 0; i < to->scripts().size(); ++i) {
      Script* s = to->scripts()[i].get();
      if (s->IsDestroyed()) continue;
      switch (kind) {
        case Kind::Enter: s->OnTriggerEnter(other); break;
        case Kind::Stay: s->OnTriggerStay(other); break;
        case Kind::Exit: s->OnTriggerExit(other); break;
      }
      if (to->IsDestroyed()) return;
    }
  }

  std::vector<Collider*> colliders_;  // creation order
  std::vector<Contact> contacts_, next_;
  std::vector<Rect> boxes_;
  std::vector<Event> events_;
};

Collider::Collider() : order_(g_nextColliderOrder++) {}

Rect Collider::WorldBox() const {
  const GameObject* o = gameObject();
  if (!o) return {};
  Vec3 p = o->position();
  Vec3 s = o->lossyScale();
  float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
  float cx = p.x + offset.x * s.x, cy = p.y + offset.y * s.y;
  return {cx - w / 2, cy - h / 2, w, h};
}

void Collider::OnEnable() { TriggerSystem::Of(world()).Register(this); }

void Collider::OnDisable() {
  if (auto* sys = world().Service<TriggerSystem>()) sys->Unregister(this);
}

void InstallTriggerSystem(World& world) {
  TriggerSystem& sys = TriggerSystem::Of(world);
  if (sys.installed) return;
  sys.installed = true;
  world.AddFixedHook([&sys] { sys.Pass(); });
}

}  // namespace eng
