#pragma once
// A Box2D body on a scene object, with the Collider2D shapes of that object as its fixtures.
// The body is made when the script is enabled and removed when it is disabled. Static and
// kinematic bodies follow their object; a dynamic body moves its object.
#include "engine/math.h"
#include "engine/object.h"

class b2Body;

namespace frontend {

class PhysicsWorld2D;

enum class BodyType2D { Static, Kinematic, Dynamic };

class Collider2D : public eng::Script {
 public:
  enum class Shape { Box, Circle };
  Shape shape = Shape::Box;
  eng::Vec2 size{100, 100};  // box, canvas units
  float radius = 50;         // circle, canvas units
  eng::Vec2 offset;          // from the object's position
  bool isTrigger = false;    // a sensor: reports overlaps, never pushes
  float friction = 0.2f;
  float restitution = 0.3f;
  float density = 1;

  void OnDisable() override;  // the body drops this shape
};

class Rigidbody2D : public eng::Script {
 public:
  BodyType2D bodyType = BodyType2D::Dynamic;
  float gravityScale = 1;
  float linearDamping = 0;
  float angularDamping = 0;
  bool fixedRotation = false;
  bool allowSleep = true;

  void OnEnable() override;
  void OnDisable() override;

  BodyType2D GetBodyType() const { return bodyType; }
  void SetBodyType(BodyType2D type);
  eng::Vec2 velocity() const;  // canvas units per second
  void SetVelocity(eng::Vec2 unitsPerSecond);
  void AddImpulse(eng::Vec2 unitsPerSecondTimesKg);
  bool IsAwake() const;
  b2Body* body() const { return m_pBody; }

  // Rebuilds the fixtures from the object's enabled colliders, leaving out one on its way out.
  void RefreshShapes(const Collider2D* leaving = nullptr);

 private:
  friend class PhysicsWorld2D;
  void CreateBody();
  void DestroyBody();
  void Forget() { m_pBody = nullptr; }  // the Box2D world went first and took the body along
  void PushTransform();                  // object -> body, when the object was moved
  void PullTransform();                  // body -> object

  b2Body* m_pBody = nullptr;
  eng::Handle<PhysicsWorld2D> m_pPhysics;
  eng::Vec3 m_lastPosition;
  float m_fLastRotation = 0;
};

}  // namespace frontend
