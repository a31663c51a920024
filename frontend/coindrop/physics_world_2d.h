#pragma once
// Rigid-body physics for the coin drop, on Box2D. One PhysicsWorld2D per scene steps every body
// once per fixed step, writes the moving bodies back to their objects and then hands sensor
// contacts to the scripts of both objects (OnTriggerEnter2D). Scene objects are in canvas units;
// Box2D works in metres, unitsPerMeter apart.
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

class b2World;

namespace frontend {

class Collider2D;
class Rigidbody2D;

// Scripts that want to hear of a trigger first overlapping their object implement this.
class Trigger2DHandler {
 public:
  virtual ~Trigger2DHandler() = default;
  virtual void OnTriggerEnter2D(Collider2D& other) = 0;
};

class PhysicsWorld2D : public eng::Script {
 public:
  PhysicsWorld2D();
  ~PhysicsWorld2D() override;

  // The scene's physics: the registered one, else one found, else a new object "PhysicsWorld2D".
  static PhysicsWorld2D* For(eng::World& world);

  eng::Vec2 gravity{0, -9.81f};  // metres per second squared
  float unitsPerMeter = 100;
  int velocityIterations = 8;
  int positionIterations = 3;

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;

  // One step of dt seconds: bodies follow moved objects, the simulation runs, moving bodies are
  // written back, and the contacts that began are delivered.
  void Step(float dt);
  int stepCount() const { return m_iSteps; }
  b2World* b2() const { return m_pWorld.get(); }

  eng::Vec2 ToMeters(eng::Vec2 units) const { return {units.x / unitsPerMeter, units.y / unitsPerMeter}; }
  eng::Vec2 ToUnits(eng::Vec2 meters) const { return {meters.x * unitsPerMeter, meters.y * unitsPerMeter}; }

 private:
  friend class Rigidbody2D;
  class Listener;
  struct Began {
    eng::Handle<Collider2D> a, b;
  };

  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);
  void Deliver(Collider2D* to, Collider2D& other);

  std::unique_ptr<b2World> m_pWorld;
  std::unique_ptr<Listener> m_pListener;
  std::vector<Rigidbody2D*> m_pBodies;  // in the order they joined: Box2D's order follows it
  std::vector<Began> m_began;
  int m_iSteps = 0;
};

}  // namespace frontend
