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
#include <string_view>

#include "engine/log.h"
#include "engine/world.h"

namespace eng {

// Found or created in the current world; null (with a log line) when there is no world.
template <class T>
T* FoundOrCreated(std::string_view className) {
  World* w = World::Current();
  if (!w) {
    LogError(std::string(className) + "::Instance called with no world");
    return nullptr;
  }
  return w->FindOrCreateInstance<T>(className);
}

// The registered instance, or null; never creates one.
template <class T>
T* Registered() {
  World* w = World::Current();
  return w ? w->GetInstance<T>() : nullptr;
}

// From Awake: becomes the instance when none (or only a destroyed one) is registered.
// Returns whether `self` is the instance now.
template <class T>
bool RegisterInScene(T* self) {
  World& w = self->world();
  T* registered = w.GetInstance<T>();
  if (registered && registered != self) return false;
  w.SetInstance<T>(self);
  return true;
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
