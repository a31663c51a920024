#pragma once
// Scene objects and the scripts attached to them.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"

namespace eng {

class World;
class Script;
class Collider;

// Anything a weak handle can point at. The token dies when the thing is destroyed.
class Tracked {
 public:
  std::weak_ptr<void> AliveToken() const { return alive_; }
  bool IsAlive() const { return static_cast<bool>(alive_); }

 protected:
  void Kill() { alive_.reset(); }

 private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// A reference that reads as empty once its target has been destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) : ptr_(p) {
    if (p) alive_ = static_cast<const Tracked*>(p)->AliveToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& o) : Handle(static_cast<T*>(o.get())) {}

  T* get() const { return alive_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { *this = Handle(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<void> alive_;
};

// Skips entries whose target is gone.
template <class T>
std::vector<T*> Alive(const std::vector<Handle<T>>& list) {
  std::vector<T*> out;
  for (const auto& h : list)
    if (T* p = h.get()) out.push_back(p);
  return out;
}

class GameObject : public Tracked {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  // Transform. Rotation is in degrees about the axis out of the screen.
  Vec3 localPosition;
  float localRotation = 0;
  Vec3 localScale{1, 1, 1};

  Vec3 position() const;  // world position through the parents
  void SetPosition(Vec3 world);
  float rotation() const;
  Vec3 lossyScale() const;
  Vec2 TransformPoint(Vec2 local) const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Keeps the world position when asked, as re-parenting in a scene editor would.
  void SetParent(GameObject* parent, bool keepWorldPosition = false);
  // A direct child by name, or a path of names separated by '/'.
  GameObject* FindChild(std::string_view path) const;
  int siblingIndex() const;

  template <class T, class... Args>
  T* AddScript(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = s.get();
    Attach(std::move(s));
    return raw;
  }
  template <class T>
  T* GetScript() const {
    for (const auto& s : scripts_)
      if (auto* t = dynamic_cast<T*>(s.get()); t && !IsScriptDestroyed(s.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetScripts() const {
    std::vector<T*> out;
    for (const auto& s : scripts_)
      if (auto* t = dynamic_cast<T*>(s.get()); t && !IsScriptDestroyed(s.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object included; inactive objects only when asked.
  template <class T>
  T* GetScriptInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetScript<T>()) return t;
    for (GameObject* c : children_)
      if (T* t = c->GetScriptInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetScriptsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Script>>& scripts() const { return scripts_; }

  World& world() const { return *world_; }
  int sceneId() const { return sceneId_; }
  bool IsDestroyed() const { return destroyPending_ || !IsAlive(); }
  uint64_t id() const { return id_; }

 private:
  friend class World;
  friend class Script;
  void Attach(std::unique_ptr<Script> s);
  static bool IsScriptDestroyed(const Script* s);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetScripts<T>()) out.push_back(t);
    for (GameObject* c : children_) c->CollectInChildren(out, includeInactive);
  }

  World* world_;
  uint64_t id_ = 0;
  int sceneId_ = 0;
  bool activeSelf_ = true;
  bool staged_ = false;  // built by a scene load that is not activated yet
  bool destroyPending_ = false;
  bool dead_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Script>> scripts_;
};

class Script : public Tracked {
 public:
  Script() = default;
  virtual ~Script() = default;
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  GameObject* gameObject() const { return object_; }
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyPending_ || !IsAlive(); }

  template <class T>
  T* GetScript() const {
    return object_->GetScript<T>();
  }

  // Callbacks, in the order the world calls them.
  virtual void Awake() {}      // once, when the object is first active
  virtual void OnEnable() {}   // each time it becomes active and enabled
  virtual void Start() {}      // once, before its first fixed step or frame
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // Routines owned by this script. Starting one while the script is not active and enabled
  // logs and does nothing, as the routine would end at once anyway.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 private:
  friend class World;
  friend class GameObject;
  GameObject* object_ = nullptr;
  uint64_t seq_ = 0;  // creation order
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // between OnEnable and OnDisable
  bool inWorldList_ = false;
  bool wakePending_ = false;  // added inside a build scope, woken when it ends
  bool destroyPending_ = false;
  bool dead_ = false;
};

}  // namespace eng
