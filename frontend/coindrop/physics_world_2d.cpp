/*
 * Advances the Box2D simulation in a fixed order: moves made on objects go into the bodies, Box2D
 * steps, awake dynamic bodies are written back, and the sensor contacts noted meanwhile go out to
 * scripts. The listener fills m_began during the step and Step empties it afterwards. Bodies are
 * held as raw pointers, so whichever side goes first must tell the other: a body leaves through
 * Unregister, while a dying world calls Forget on those still listed.
 */
#include "frontend/coindrop/physics_world_2d.h"

#include <box2d/box2d.h>

#include "engine/instance.h"
#include "engine/world.h"
#include "frontend/coindrop/rigidbody_2d.h"

namespace frontend {

// Box2D forbids changing the world inside its callbacks, so contacts are only noted here and
// handed to scripts once the step is over.
class PhysicsWorld2D::Listener : public b2ContactListener {
 public:
  explicit Listener(std::vector<Began>& out) : out_(out) {}
  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // A pair of solid fixtures is left to Box2D's collision response; one sensor in the pair is
    // enough to report it.
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    auto* a = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
    if (a && b) out_.push_back({a, b});
  }

 private:
  std::vector<Began>& out_;
};

// The listener only binds a reference to m_began, which is declared later and not yet constructed
// at this point.
PhysicsWorld2D::PhysicsWorld2D()
    : m_pWorld(std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y))),
      m_pListener(std::make_unique<Listener>(m_began)) {
  m_pWorld->SetContactListener(m_pListener.get());
}

PhysicsWorld2D::~PhysicsWorld2D() {
  for (Rigidbody2D* b : m_pBodies) b->Forget();
}

PhysicsWorld2D* PhysicsWorld2D::For(eng::World& w) {
  return w.FindOrCreateInstance<PhysicsWorld2D>("PhysicsWorld2D");
}

void PhysicsWorld2D::Awake() { eng::RegisterInScene(this); }

void PhysicsWorld2D::OnDestroy() {
  eng::Unregister(this);
  // The bodies go with the Box2D world; their scripts must not free them again.
  for (Rigidbody2D* b : m_pBodies) b->Forget();
  m_pBodies.clear();
  m_began.clear();
  if (m_pWorld) m_pWorld->SetContactListener(nullptr);
  m_pWorld.reset();
}

void PhysicsWorld2D::FixedUpdate() { Step(world().time().fixedDeltaTime); }

void PhysicsWorld2D::Step(float dt) {
  if (!m_pWorld || dt <= 0) return;
  const std::vector<Rigidbody2D*> bodies = m_pBodies;  // scripts below may add or remove bodies
  for (Rigidbody2D* b : bodies) b->PushTransform();
  m_pWorld->SetGravity(b2Vec2(gravity.x, gravity.y));
  m_pWorld->Step(dt, velocityIterations, positionIterations);
  ++m_iSteps;
  // Sleeping bodies have not moved, so their objects are left alone.
  for (Rigidbody2D* b : bodies)
    if (b->m_pBody && b->m_pBody->GetType() == b2_dynamicBody && b->m_pBody->IsAwake()) b->PullTransform();

  // Swapping leaves m_began empty before any script runs, so a handler cannot disturb the list
  // being walked.
  std::vector<Began> began;
  began.swap(m_began);
  for (const Began& c : began) {
    // Both handles are read again for the second delivery, because the first may have destroyed
    // either collider.
    if (Collider2D* a = c.a.get(); a && c.b) Deliver(a, *c.b);
    if (Collider2D* b = c.b.get(); b && c.a) Deliver(b, *c.a);
  }
}

void PhysicsWorld2D::Deliver(Collider2D* to, Collider2D& other) {
  eng::GameObject* o = to->gameObject();
  if (!o || o->IsDestroyed() || !o->activeInHierarchy()) return;
  // Handlers are gathered before any is called, since a call may change the object's script list.
  std::vector<eng::Handle<eng::Script>> targets;
  for (const auto& s : o->scripts())
    if (dynamic_cast<Trigger2DHandler*>(s.get())) targets.emplace_back(s.get());
  eng::Handle<Collider2D> keep(&other);
  for (const auto& h : targets) {
    eng::Script* s = h.get();
    if (!s || s->IsDestroyed() || !s->isActiveAndEnabled() || !keep) continue;
    dynamic_cast<Trigger2DHandler*>(s)->OnTriggerEnter2D(other);
  }
}

void PhysicsWorld2D::Register(Rigidbody2D* body) {
  for (Rigidbody2D* b : m_pBodies)
    if (b == body) return;
  m_pBodies.push_back(body);
}

void PhysicsWorld2D::Unregister(Rigidbody2D* body) { std::erase(m_pBodies, body); }

}  // namespace frontend
