/*
 * Ties a Box2D body's life and placement to its scene object. Enabling creates the body, registers
 * it with the physics world and builds fixtures from the object's colliders; disabling undoes
 * this. Around each step the physics world calls PushTransform and then PullTransform, which share
 * the last known position and rotation to tell a script's move from the simulation's own. Lengths
 * are converted between canvas units and metres, and angles between degrees and radians, at this
 * boundary.
 */
#include "frontend/coindrop/rigidbody_2d.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>

#include "engine/log.h"
#include "engine/world.h"
#include "frontend/coindrop/physics_world_2d.h"

namespace frontend {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

b2BodyType ToBox2D(BodyType2D t) {
  switch (t) {
    case BodyType2D::Static: return b2_staticBody;
    case BodyType2D::Kinematic: return b2_kinematicBody;
    case BodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}

}  // namespace

void Collider2D::OnDisable() {
  // Without a live body there are no fixtures to rebuild, as when the rigidbody was disabled
  // first.
  if (auto* rb = GetScript<Rigidbody2D>(); rb && rb->body()) rb->RefreshShapes(this);
}

void Rigidbody2D::OnEnable() { CreateBody(); }
void Rigidbody2D::OnDisable() { DestroyBody(); }

void Rigidbody2D::CreateBody() {
  if (m_pBody) return;
  PhysicsWorld2D* physics = PhysicsWorld2D::For(world());
  if (!physics || !physics->b2()) {
    eng::LogWarning("Rigidbody2D: no physics world for " + gameObject()->name);
    return;
  }
  m_pPhysics = physics;
  const eng::Vec3 p = gameObject()->position();
  const eng::Vec2 m = physics->ToMeters({p.x, p.y});
  b2BodyDef def;
  def.type = ToBox2D(bodyType);
  def.position.Set(m.x, m.y);
  def.angle = gameObject()->rotation() * kDegToRad;
  def.gravityScale = gravityScale;
  def.linearDamping = linearDamping;
  def.angularDamping = angularDamping;
  def.fixedRotation = fixedRotation;
  def.allowSleep = allowSleep;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  m_pBody = physics->b2()->CreateBody(&def);
  // Recording the starting placement keeps the first PushTransform from seeing a move that never
  // happened.
  m_lastPosition = p;
  m_fLastRotation = gameObject()->rotation();
  physics->Register(this);
  RefreshShapes();
}

void Rigidbody2D::DestroyBody() {
  PhysicsWorld2D* physics = m_pPhysics.get();
  // Once the physics world has dropped its Box2D world, the body is already freed and only the
  // pointer is left to clear.
  if (m_pBody && physics && physics->b2()) {
    physics->Unregister(this);
    physics->b2()->DestroyBody(m_pBody);
  }
  m_pBody = nullptr;
}

// Every fixture is thrown away and rebuilt, which also ends the body's contacts. A sensor overlap
// that still holds is therefore reported as new on the next step.
void Rigidbody2D::RefreshShapes(const Collider2D* leaving) {
  PhysicsWorld2D* physics = m_pPhysics.get();
  if (!m_pBody || !physics) return;
  while (b2Fixture* f = m_pBody->GetFixtureList()) m_pBody->DestroyFixture(f);
  // Scale is read only here, so rescaling the object later changes no shape until the next
  // rebuild. Mirrored objects count with positive scale.
  const eng::Vec3 scale = gameObject()->lossyScale();
  const float sx = std::fabs(scale.x), sy = std::fabs(scale.y);
  for (Collider2D* c : gameObject()->GetScripts<Collider2D>()) {
    // A collider in the middle of being disabled still reads as enabled: it is passed in.
    if (c == leaving || !c->enabled() || c->IsDestroyed() || !gameObject()->activeInHierarchy()) continue;
    const eng::Vec2 off = physics->ToMeters({c->offset.x * sx, c->offset.y * sy});
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fd;
    if (c->shape == Collider2D::Shape::Box) {
      // SetAsBox takes half extents: a width of 100 at scale 1 and 100 units per metre gives 0.5.
      const eng::Vec2 half = physics->ToMeters({c->size.x * sx * 0.5f, c->size.y * sy * 0.5f});
      box.SetAsBox(half.x, half.y, b2Vec2(off.x, off.y), 0);
      fd.shape = &box;
    } else {
      circle.m_p.Set(off.x, off.y);
      // A circle cannot be stretched, so the larger axis wins: radius 50 at scale 2 by 1 gives 50
      // * 2 / 100 = 1 metre.
      circle.m_radius = c->radius * std::max(sx, sy) / physics->unitsPerMeter;
      fd.shape = &circle;
    }
    fd.density = c->density;
    fd.friction = c->friction;
    fd.restitution = c->restitution;
    fd.isSensor = c->isTrigger;
    // The contact listener casts this back to a Collider2D, so a fixture must not outlive its
    // collider.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    m_pBody->CreateFixture(&fd);
  }
}

void Rigidbody2D::SetBodyType(BodyType2D type) {
  bodyType = type;
  if (!m_pBody) return;
  // A pending move is taken over first, so the body changes type where its object now stands.
  PushTransform();
  m_pBody->SetType(ToBox2D(type));
  m_pBody->SetAwake(true);
}

eng::Vec2 Rigidbody2D::velocity() const {
  PhysicsWorld2D* physics = m_pPhysics.get();
  if (!m_pBody || !physics) return {};
  const b2Vec2 v = m_pBody->GetLinearVelocity();
  return physics->ToUnits({v.x, v.y});
}

void Rigidbody2D::SetVelocity(eng::Vec2 v) {
  PhysicsWorld2D* physics = m_pPhysics.get();
  if (!m_pBody || !physics) return;
  const eng::Vec2 m = physics->ToMeters(v);
  m_pBody->SetLinearVelocity(b2Vec2(m.x, m.y));
}

void Rigidbody2D::AddImpulse(eng::Vec2 impulse) {
  PhysicsWorld2D* physics = m_pPhysics.get();
  if (!m_pBody || !physics) return;
  const eng::Vec2 m = physics->ToMeters(impulse);
  // The last argument wakes a sleeping body, which would otherwise ignore the impulse.
  m_pBody->ApplyLinearImpulseToCenter(b2Vec2(m.x, m.y), true);
}

bool Rigidbody2D::IsAwake() const { return m_pBody && m_pBody->IsAwake(); }

void Rigidbody2D::PushTransform() {
  PhysicsWorld2D* physics = m_pPhysics.get();
  if (!m_pBody || !physics) return;
  const eng::Vec3 p = gameObject()->position();
  const float r = gameObject()->rotation();
  // An unmoved object must not reach SetTransform: waking the body on every step would never let
  // it sleep.
  if (p == m_lastPosition && r == m_fLastRotation) return;
  const eng::Vec2 m = physics->ToMeters({p.x, p.y});
  m_pBody->SetTransform(b2Vec2(m.x, m.y), r * kDegToRad);
  if (m_pBody->GetType() != b2_staticBody) m_pBody->SetAwake(true);
  m_lastPosition = p;
  m_fLastRotation = r;
}

void Rigidbody2D::PullTransform() {
  PhysicsWorld2D* physics = m_pPhysics.get();
  if (!m_pBody || !physics) return;
  eng::GameObject* o = gameObject();
  const b2Vec2 m = m_pBody->GetPosition();
  const eng::Vec2 u = physics->ToUnits({m.x, m.y});
  o->SetPosition({u.x, u.y, o->position().z});
  // The body's angle is in world terms, so the parent's share comes off: a body at 90 degrees
  // under a parent at 30 gets a local rotation of 60.
  const float parentRotation = o->parent() ? o->parent()->rotation() : 0.0f;
  o->localRotation = m_pBody->GetAngle() / kDegToRad - parentRotation;
  // What the object reads back, so only a real move by a script teleports the body.
  m_lastPosition = o->position();
  m_fLastRotation = o->rotation();
}

}  // namespace frontend
