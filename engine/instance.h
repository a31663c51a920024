#pragma once
// The three ways a manager's static Instance is reached. Each manager keeps its own
// `static T* Instance()`; these helpers are its body, so the rules live in one place.
//
//   FoundOrCreated<T>("T")   the registered one, else the first in the loaded scenes (placed
//                            inactive counts), else a new object named after the class.
//   RegisterInScene(this)    called from Awake of a scene manager: it becomes Instance unless a
//                            live one is registered already (the first placed wins).
//   RegisterSurviving(this)  called from Awake of a service that outlives scenes: the first
//                            copy survives scene changes, a second copy removes itself.
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/world.h"

namespace eng {

enum class Lifetime { Scene, Surviving };

// Found or created in the current world; null (with a log line) when there is no world. A
// surviving service's object is marked to outlive scene changes here too, since one found
// placed inactive has not woken to mark itself.
template <class T>
T* FoundOrCreated(std::string_view className, Lifetime lifetime = Lifetime::Scene) {
  World* w = World::Current();
  if (!w) {
    LogError(std::string(className) + "::Instance called with no world");
    return nullptr;
  }
  T* t = w->FindOrCreateInstance<T>(className);
  if (t && lifetime == Lifetime::Surviving && t->gameObject()->sceneId() != kPersistentScene)
    w->DontDestroyOnLoad(t->gameObject());
  return t;
}

// The registered instance, or null; never creates one.
template <class T>
T* Registered() {
  World* w = World::Current();
  return w ? w->GetInstance<T>() : nullptr;
}

// From Awake: becomes the instance when none (or only a destroyed one) is registered; its
// object then takes objectName when one is given. Returns whether `self` is the instance now.
template <class T>
bool RegisterInScene(T* self, std::string_view objectName = {}) {
  World& w = self->world();
  T* registered = w.GetInstance<T>();
  if (registered && registered != self) return false;
  if (!objectName.empty()) self->gameObject()->name = std::string(objectName);
  w.SetInstance<T>(self);
  return true;
}

// From Awake, the form that looks the instance up by name: when none is registered, its
// object takes objectName and the T on the first active object of that name is registered
// (an earlier placed one that has not woken yet wins over `self`). Returns whether `self` is
// the instance now.
template <class T>
bool RegisterInSceneByName(T* self, std::string_view objectName) {
  World& w = self->world();
  if (T* registered = w.GetInstance<T>()) return registered == self;
  self->gameObject()->name = std::string(objectName);
  GameObject* named = w.Find(objectName);
  T* found = named ? named->GetScript<T>() : nullptr;
  w.SetInstance<T>(found ? found : self);
  return w.GetInstance<T>() == self;
}

// From OnDestroy: a scene manager going away leaves no stale instance behind.
template <class T>
void Unregister(T* self) {
  World& w = self->world();
  if (w.GetInstance<T>() == self) w.SetInstance<T>(nullptr);
}

// From Awake of a surviving service: the first copy is kept and marked to survive scene
// changes; a second copy destroys itself (its object stays, as the scene placed it) and
// returns false, so the caller can stop its own set-up.
template <class T>
bool RegisterSurviving(T* self) {
  World& w = self->world();
  T* registered = w.GetInstance<T>();
  if (registered && registered != self) {
    w.Destroy(static_cast<Script*>(self));
    return false;
  }
  w.SetInstance<T>(self);
  if (self->gameObject()->sceneId() != kPersistentScene) w.DontDestroyOnLoad(self->gameObject());
  return true;
}

}  // namespace eng
