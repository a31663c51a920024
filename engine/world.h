#pragma once
// The world: every live scene object, the scenes, the frame loop, time, routines and the
// per-type instance registry. One world is current at a time; tests make their own.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/time.h"

namespace eng {

// An asynchronous scene load. While activation is held back, progress stops at 0.9 and the
// load never reports done; once allowed, the new scene replaces the old at the end of a frame.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return scene_; }
  bool cancelled() const { return cancelled_; }

 private:
  friend class World;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
  bool cancelled_ = false;
  int framesDone_ = 0;
  bool allowSeen_ = false;  // activation waits one frame after it is allowed, so 100 % is seen
};

struct SceneDef {
  std::string name;
  std::function<void(World&)> build;  // creates the scene's objects and sets their fields
  int loadFrames = 1;                 // frames an asynchronous load spreads its work over
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world static accessors (Instance) use. Set by the constructor when none is current.
  static World* Current();
  void MakeCurrent();

  // ---- objects
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject* obj);  // at the end of the frame, children included
  void Destroy(Script* script);
  void DontDestroyOnLoad(GameObject* obj);  // the root of obj survives scene changes
  GameObject* Find(std::string_view name) const;  // active objects only
  GameObject* FindIncludingInactive(std::string_view name) const;
  std::vector<GameObject*> FindWithTag(std::string_view tag) const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  size_t scriptCount() const { return scripts_.size(); }

  template <class T>
  T* FindScript(bool includeInactive = false) const {
    for (Script* s : scripts_)
      if (auto* t = dynamic_cast<T*>(s); t && Usable(s, includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindScripts(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Script* s : scripts_)
      if (auto* t = dynamic_cast<T*>(s); t && Usable(s, includeInactive)) out.push_back(t);
    return out;
  }

  // Scripts added inside a build scope get Awake and OnEnable when the outermost scope ends,
  // so a builder can set their fields first (as a scene file would).
  class BuildScope {
   public:
    explicit BuildScope(World& w) : w_(w) { ++w_.buildDepth_; }
    ~BuildScope() { w_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& w_;
  };

  // ---- instance registry, one entry per type
  template <class T>
  T* GetInstance() const {
    auto it = instances_.find(typeid(T));
    return it == instances_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  void SetInstance(T* s) {
    if (s)
      instances_[typeid(T)] = Handle<Script>(s);
    else
      instances_.erase(typeid(T));
  }
  // The registered one; else the first in the loaded scenes; else a new object named className.
  template <class T>
  T* FindOrCreateInstance(std::string_view className) {
    if (T* t = GetInstance<T>()) return t;
    T* t = FindScript<T>(true);
    if (!t) {
      GameObject* o = CreateObject(std::string(className));
      t = o->AddScript<T>();
    }
    if (!GetInstance<T>()) SetInstance<T>(t);
    return GetInstance<T>();
  }
  void ClearInstances() { instances_.clear(); }

  // ---- scenes
  void RegisterScene(SceneDef def);
  bool HasScene(std::string_view name) const;
  // Replaces the current scene at the end of this frame (at once when no frame is running).
  bool LoadScene(std::string_view name);
  // Null when no scene has that name. A later request replaces an earlier unfinished one.
  std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
  const std::string& activeSceneName() const { return activeSceneName_; }
  int activeSceneId() const { return activeSceneId_; }

  // ---- time
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  void SetTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }

  Input& input() { return input_; }

  // ---- frame loop
  // One whole frame: input snapshot, starts, fixed steps, frame callbacks, routines,
  // after-frame callbacks, frame hooks (tweens), destroy queue, scene changes.
  void Frame(float unscaledDt);
  bool inFrame() const { return inFrame_; }

  using Hook = std::function<void()>;
  // Run after every batch of fixed-step callbacks (trigger contacts).
  void AddFixedHook(Hook h) { fixedHooks_.push_back(std::move(h)); }
  // Run after the after-frame callbacks (tweens).
  void AddFrameHook(Hook h) { frameHooks_.push_back(std::move(h)); }

  // ---- routines (through Script)
  RoutineId StartRoutine(Script* owner, Routine r);
  void StopRoutine(Script* owner, RoutineId id);
  void StopRoutines(Script* owner);
  size_t routineCount() const;

  // Generic per-world services keyed by type (renderer, audio...), owned by the world.
  template <class T>
  T* Service() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  void SetService(std::shared_ptr<T> s) {
    services_[typeid(T)] = std::move(s);
  }

 private:
  friend class GameObject;
  friend class Script;
  friend struct NextFrame;
  friend struct WaitSeconds;
  friend struct WaitRealSeconds;

  struct Task {
    Script* owner;
    Handle<Script> ownerHandle;
    Routine::Handle handle;
    RoutineId id;
    bool running = false;
    bool cancelled = false;
  };

  static bool Usable(const Script* s, bool includeInactive);
  void AttachScript(GameObject* o, Script* s);
  void EndBuild();
  void Wake(Script* s);
  void OnHierarchyActivated(GameObject* o);
  void OnHierarchyDeactivated(GameObject* o);
  void CallEnable(Script* s);
  void CallDisable(Script* s);
  void RunStarts();
  void RunFixedSteps();
  void RunRoutines();
  bool Resume(Task& t);
  void FlushDestroyed();
  void DestroyNow(GameObject* o);
  void ProcessSceneChanges();
  void ActivateScene(const SceneDef& def, bool alreadyBuilt);
  void UnloadCurrentScene();
  const SceneDef* FindScene(std::string_view name) const;
  static bool WaitOver(const WaitState& w, const Time& t);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> staged_;  // built by a held async load
  std::vector<Script*> scripts_;                      // creation order
  std::vector<Script*> pendingWake_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Script*> scriptDestroyQueue_;
  std::vector<std::unique_ptr<Task>> tasks_;
  std::unordered_map<std::type_index, Handle<Script>> instances_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<SceneDef> scenes_;
  std::vector<Hook> fixedHooks_, frameHooks_;

  std::shared_ptr<AsyncLoad> asyncLoad_;
  std::string pendingSyncScene_;
  std::string activeSceneName_;
  int activeSceneId_ = 1;
  int nextSceneId_ = 2;
  int buildSceneId_ = 0;  // scene objects are created in while a load builds (0: the active one)
  bool buildingStaged_ = false;

  Time time_;
  Input input_;
  double fixedAccumulator_ = 0;
  uint64_t nextObjectId_ = 1;
  uint64_t nextScriptSeq_ = 1;
  RoutineId nextRoutineId_ = 1;
  int buildDepth_ = 0;
  bool inFrame_ = false;
  bool tearingDown_ = false;
};

// Scene id of objects that survive scene changes.
inline constexpr int kPersistentScene = 0;

}  // namespace eng
