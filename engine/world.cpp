/*
 * Runs the life of scene objects and their scripts: waking, the frame callbacks, routines,
 * deferred destruction and scene replacement. New scripts join one creation-ordered list, are
 * woken at once or when the outermost build scope closes, and get Start before their first update.
 * Destroy calls only mark and queue; FlushDestroyed later runs the closing callbacks and frees the
 * memory, so pointers stay valid while a frame's callbacks run. Scene requests made during a frame
 * are likewise held until its end, after the destroy queue is flushed. An asynchronous load builds
 * into a separate staged list, whose scripts stay asleep until the scene is activated.
 */
#include "engine/world.h"

#include <algorithm>
#include <cctype>

#include "engine/log.h"

namespace eng {
namespace {
World* g_current = nullptr;

// Ignores case, so "Menu" and "MENU" are one scene. The casts matter because tolower is undefined
// for negative char values other than EOF.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void CollectTree(GameObject* o, std::vector<GameObject*>& out) {
  out.push_back(o);
  for (GameObject* c : o->children()) CollectTree(c, out);
}
}  // namespace

// Only the first world makes itself current; a later one takes over through MakeCurrent, which
// Frame also calls.
World::World() {
  if (!g_current) g_current = this;
}

// Routine frames go first, then the objects get their closing callbacks while the services still
// exist. Staged objects were never woken, so they are dropped without callbacks.
World::~World() {
  tearingDown_ = true;
  for (auto& t : tasks_)
    if (t->handle) t->handle.destroy();
  tasks_.clear();
  instances_.clear();
  // Give every live script its OnDisable and OnDestroy, as a closing scene would.
  for (auto& o : objects_)
    if (!o->parent() && !o->destroyPending_) Destroy(o.get());
  FlushDestroyed();
  objects_.clear();
  staged_.clear();
  services_.clear();
  if (g_current == this) g_current = nullptr;
}

World* World::Current() { return g_current; }
void World::MakeCurrent() { g_current = this; }

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto o = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = o.get();
  raw->id_ = nextObjectId_++;
  // A child follows its parent into the staged or the live list and starts with its scene id,
  // whatever is being built at the time. Only a root looks at the build state.
  bool staged = parent ? parent->staged_ : buildingStaged_;
  raw->staged_ = staged;
  raw->sceneId_ = parent ? parent->sceneId_ : (buildingStaged_ ? buildSceneId_ : activeSceneId_);
  (staged ? staged_ : objects_).push_back(std::move(o));
  if (parent) raw->SetParent(parent);
  return raw;
}

void World::AttachScript(GameObject* o, Script* s) {
  // Numbered even when staged: ActivateScene sorts by this number to restore creation order.
  s->seq_ = nextScriptSeq_++;
  if (o->staged_) return;  // registered when the scene activates
  scripts_.push_back(s);
  s->inWorldList_ = true;
  if (buildDepth_ > 0) {
    s->wakePending_ = true;
    pendingWake_.push_back(s);
  } else {
    Wake(s);
  }
}

// Only the outermost scope wakes anything. Scopes opened by an Awake bring the depth back to zero
// themselves and drain just the scripts they added, because the current batch has already been
// taken out of the list.
void World::EndBuild() {
  if (--buildDepth_ > 0) return;
  // Scripts woken here may open scopes of their own; take the list first.
  while (!pendingWake_.empty()) {
    auto batch = std::move(pendingWake_);
    pendingWake_.clear();
    // Cleared for the whole batch first, because Wake skips pending scripts: an Awake that
    // activates another object of the batch can then wake it on the spot, and its later turn here
    // does nothing.
    for (Script* s : batch) s->wakePending_ = false;
    for (Script* s : batch) Wake(s);
  }
}

// Can be called repeatedly: Awake runs once, and OnEnable only if it is not already in force. A
// script on an inactive object is left alone until OnHierarchyActivated reaches it.
void World::Wake(Script* s) {
  if (s->IsDestroyed() || s->wakePending_ || !s->object_->activeInHierarchy()) return;
  if (!s->awoken_) {
    s->awoken_ = true;
    s->Awake();
  }
  // Tested again because Awake may have disabled or destroyed the script or deactivated its
  // object.
  if (s->enabled_ && !s->onEnableCalled_ && !s->IsDestroyed() && s->object_->activeInHierarchy()) CallEnable(s);
}

void World::CallEnable(Script* s) {
  s->onEnableCalled_ = true;
  s->OnEnable();
}

// Pairs each OnDisable with an earlier OnEnable. The flag drops before the callback, so a nested
// call cannot run OnDisable twice, and routines stop afterwards, including ones OnDisable touched.
void World::CallDisable(Script* s) {
  if (!s->onEnableCalled_) return;
  s->onEnableCalled_ = false;
  s->OnDisable();
  StopRoutines(s);
}

void World::OnHierarchyActivated(GameObject* o) {
  // Copy: an Awake may add scripts or children.
  std::vector<Script*> list;
  for (auto& s : o->scripts_) list.push_back(s.get());
  for (Script* s : list)
    if (s->inWorldList_) Wake(s);
  std::vector<GameObject*> kids = o->children_;
  for (GameObject* c : kids)
    if (c->activeSelf_ && !c->IsDestroyed() && c->activeInHierarchy()) OnHierarchyActivated(c);
}

// Works on copies, as OnDisable may change the lists. Children that are themselves switched off
// are skipped with their subtrees, having been inactive already.
void World::OnHierarchyDeactivated(GameObject* o) {
  std::vector<Script*> list;
  for (auto& s : o->scripts_) list.push_back(s.get());
  for (Script* s : list) CallDisable(s);
  std::vector<GameObject*> kids = o->children_;
  for (GameObject* c : kids)
    if (c->activeSelf_) OnHierarchyDeactivated(c);
}

void World::Destroy(GameObject* obj) {
  if (!obj || obj->destroyPending_ || !obj->IsAlive()) return;
  std::vector<GameObject*> tree;
  CollectTree(obj, tree);
  // The whole tree is marked at once, but only its root is queued. The flush collects the tree
  // afresh, so a child attached in between goes too.
  for (GameObject* o : tree) o->destroyPending_ = true;
  destroyQueue_.push_back(obj);
}

void World::Destroy(Script* s) {
  if (!s || s->destroyPending_ || !s->IsAlive()) return;
  s->destroyPending_ = true;
  scriptDestroyQueue_.push_back(s);
}

void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // UnloadCurrentScene looks only at the scene ids of roots, so marking obj alone would not keep
  // it alive under an ordinary parent.
  GameObject* root = obj;
  while (root->parent()) root = root->parent();
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  for (GameObject* o : tree) o->sceneId_ = kPersistentScene;
}

void World::FlushDestroyed() {
  bool any = false;
  // Repeats because OnDisable and OnDestroy may queue further destruction. Taking each queue out
  // before walking it keeps such additions from disturbing the loop.
  while (!destroyQueue_.empty() || !scriptDestroyQueue_.empty()) {
    any = true;
    auto scripts = std::move(scriptDestroyQueue_);
    scriptDestroyQueue_.clear();
    for (Script* s : scripts) {
      if (s->dead_) continue;
      CallDisable(s);
      StopRoutines(s);
      if (s->awoken_) s->OnDestroy();
      s->dead_ = true;
    }
    auto objs = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* root : objs) {
      if (root->dead_) continue;
      std::vector<GameObject*> tree;
      CollectTree(root, tree);
      // Every script in the tree gets OnDisable before the first OnDestroy. The dead_ tests cover
      // a child queued separately from its parent, which would otherwise get OnDestroy twice.
      for (GameObject* o : tree)
        for (auto& s : o->scripts_) CallDisable(s.get());
      for (GameObject* o : tree)
        for (auto& s : o->scripts_) {
          if (s->dead_) continue;
          StopRoutines(s.get());
          if (s->awoken_) s->OnDestroy();
          s->dead_ = true;
        }
      for (GameObject* o : tree) o->dead_ = true;
    }
  }
  if (!any) return;
  // Drop the dead: world lists first, then the owners.
  std::erase_if(scripts_, [](Script* s) { return s->dead_ || s->object_->dead_; });
  std::erase_if(pendingWake_, [](Script* s) { return s->dead_ || s->object_->dead_; });
  for (auto& list : {&objects_, &staged_})
    for (auto& o : *list) {
      if (o->dead_) continue;
      std::erase_if(o->children_, [](GameObject* c) { return c->dead_; });
      std::erase_if(o->scripts_, [](const std::unique_ptr<Script>& s) {
        if (!s->dead_) return false;
        s->Kill();
        return true;
      });
    }
  for (auto& list : {&objects_, &staged_})
    std::erase_if(*list, [](const std::unique_ptr<GameObject>& o) {
      if (!o->dead_) return false;
      for (auto& s : o->scripts_) s->Kill();
      o->Kill();
      return true;
    });
}

// Staged objects are not searched, so a scene that is still loading cannot be found by name. With
// duplicates, the first in the list wins.
GameObject* World::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name == name && !o->IsDestroyed() && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* World::FindIncludingInactive(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name == name && !o->IsDestroyed()) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->tag == tag && !o->IsDestroyed() && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

bool World::Usable(const Script* s, bool includeInactive) {
  if (s->IsDestroyed() || s->object_->IsDestroyed()) return false;
  return includeInactive || s->isActiveAndEnabled();
}

// ---------------------------------------------------------------- frame loop

void World::Frame(float dt) {
  MakeCurrent();
  inFrame_ = true;
  if (dt < 0) dt = 0;
  // The cap limits game time but not the real clock: with a cap of 0.1, a 0.5 s frame at time
  // scale 1 advances time by 0.1 and realtimeSinceStartup by 0.5.
  time_.unscaledDeltaTime = std::min(dt, time_.maximumDeltaTime);
  time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.realtimeSinceStartup += dt;
  ++time_.frameCount;

  input_.NewFrame();
  RunStarts();
  RunFixedSteps();

  // Indexed because an Update may add scripts and reallocate the list. A script added here is
  // reached by this loop but has not started, so its first Update comes after the next RunStarts.
  for (size_t i = 0; i < scripts_.size(); ++i) {
    Script* s = scripts_[i];
    if (s->started_ && s->isActiveAndEnabled()) s->Update();
  }
  RunRoutines();
  for (size_t i = 0; i < scripts_.size(); ++i) {
    Script* s = scripts_[i];
    if (s->started_ && s->isActiveAndEnabled()) s->LateUpdate();
  }
  for (size_t i = 0; i < frameHooks_.size(); ++i) frameHooks_[i]();
  FlushDestroyed();
  ProcessSceneChanges();
  // Catches whatever the new scene's Awake and OnEnable calls destroyed.
  FlushDestroyed();
  inFrame_ = false;
}

void World::RunStarts() {
  for (size_t i = 0; i < scripts_.size(); ++i) {
    Script* s = scripts_[i];
    if (!s->started_ && s->awoken_ && s->isActiveAndEnabled()) {
      // Set before the call so Start runs once. Scripts created by a Start are appended and
      // started in this same pass if already awake and enabled.
      s->started_ = true;
      s->Start();
    }
  }
}

void World::RunFixedSteps() {
  // Unspent time carries over: with a 0.02 s step, six frames of 1/60 s give 0, 1, 1, 1, 1, 1
  // steps. A time scale of 0 adds nothing, so no steps run.
  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  float frameDelta = time_.deltaTime;
  // The tolerance keeps 1/60 s frames at 50 steps a second despite float rounding.
  while (step > 0 && fixedAccumulator_ + 1e-6 >= step) {
    fixedAccumulator_ -= step;
    time_.inFixedStep = true;
    // Fixed callbacks read the step length as deltaTime; the frame's own value is put back after
    // the loop for Update.
    time_.deltaTime = time_.fixedDeltaTime;
    for (size_t i = 0; i < scripts_.size(); ++i) {
      Script* s = scripts_[i];
      if (s->started_ && s->isActiveAndEnabled()) s->FixedUpdate();
    }
    for (size_t i = 0; i < fixedHooks_.size(); ++i) fixedHooks_[i]();
    ++time_.fixedStepCount;
    time_.inFixedStep = false;
  }
  // The tolerance can let a step through slightly early and leave a tiny negative remainder.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  time_.deltaTime = frameDelta;
}

// ---------------------------------------------------------------- routines

RoutineId World::StartRoutine(Script* owner, Routine r) {
  if (!r.valid() || r.done()) return 0;
  if (!owner || !owner->isActiveAndEnabled()) {
    LogWarning("a routine cannot start on a script that is not active and enabled");
    return 0;
  }
  // Allocated separately so that the Task reference held by Resume survives tasks_ growing when
  // the routine starts another.
  auto t = std::make_unique<Task>();
  t->owner = owner;
  t->ownerHandle = owner;
  t->handle = r.Release();
  t->id = nextRoutineId_++;
  Task* raw = t.get();
  RoutineId id = raw->id;
  tasks_.push_back(std::move(t));
  Resume(*raw);
  return id;
}

bool World::Resume(Task& t) {
  // While this is set, the stop functions only mark the task: destroying a coroutine that is
  // executing is undefined. Resume destroys it once control is back.
  t.running = true;
  for (;;) {
    // The deepest nested routine is the one waiting.
    Routine::Handle parent{};
    Routine::Handle h = t.handle;
    while (h.promise().child) {
      parent = h;
      h = h.promise().child;
    }
    h.resume();
    if (t.cancelled || !h.done()) break;
    if (!parent) break;  // the routine itself ended
    // Unlinked before the destroy, or the next pass would descend into a freed frame.
    parent.promise().child = {};
    h.destroy();
    // The parent continues in the same frame after its nested routine ends.
  }
  t.running = false;
  if (t.cancelled || t.handle.done()) {
    t.handle.destroy();
    t.handle = {};
    // A finished routine is also marked cancelled, which drops it from routineCount and lets
    // RunRoutines sweep it.
    t.cancelled = true;
    return false;
  }
  return true;
}

bool World::WaitOver(const WaitState& w, const Time& t) {
  switch (w.kind) {
    case WaitKind::None: return true;
    // A wait stamped with frame 10 ends in frame 11, so a routine cannot pass it twice in one
    // frame.
    case WaitKind::Frame: return t.frameCount > w.frame;
    case WaitKind::ScaledSeconds: return t.time + 1e-9 >= w.until;
    case WaitKind::RealSeconds: return t.realtimeSinceStartup + 1e-9 >= w.until;
    case WaitKind::Until: return !w.condition || w.condition();
  }
  return true;
}

void World::RunRoutines() {
  for (size_t i = 0; i < tasks_.size(); ++i) {
    Task& t = *tasks_[i];
    if (t.cancelled || !t.handle) continue;
    // The wait that counts is the innermost routine's; its callers stay suspended until it ends.
    Routine::Handle h = t.handle;
    while (h.promise().child) h = h.promise().child;
    if (WaitOver(h.promise().wait, time_)) Resume(*tasks_[i]);
  }
  // Removal waits until the loop is over, so that indices do not shift under it.
  std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) { return t->cancelled && !t->running; });
}

void World::StopRoutine(Script* owner, RoutineId id) {
  for (auto& t : tasks_)
    if (t->owner == owner && t->id == id && !t->cancelled) {
      t->cancelled = true;
      if (!t->running && t->handle) {
        t->handle.destroy();
        t->handle = {};
      }
    }
}

void World::StopRoutines(Script* owner) {
  for (auto& t : tasks_)
    if (t->owner == owner && !t->cancelled) {
      t->cancelled = true;
      if (!t->running && t->handle) {
        t->handle.destroy();
        t->handle = {};
      }
    }
}

size_t World::routineCount() const {
  return std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->cancelled; });
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(SceneDef def) {
  for (auto& s : scenes_)
    if (SameName(s.name, def.name)) {
      s = std::move(def);
      return;
    }
  scenes_.push_back(std::move(def));
}

const SceneDef* World::FindScene(std::string_view name) const {
  for (auto& s : scenes_)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

bool World::HasScene(std::string_view name) const { return FindScene(name) != nullptr; }

bool World::LoadScene(std::string_view name) {
  const SceneDef* def = FindScene(name);
  if (!def) {
    LogError("no scene named '" + std::string(name) + "'");
    return false;
  }
  // A direct load overrides an unfinished asynchronous one, whose handle then reports cancelled.
  if (asyncLoad_) {
    asyncLoad_->cancelled_ = true;
    asyncLoad_.reset();
  }
  pendingSyncScene_ = def->name;
  if (!inFrame_) ProcessSceneChanges();
  return true;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(std::string_view name) {
  const SceneDef* def = FindScene(name);
  if (!def) {
    LogError("no scene named '" + std::string(name) + "'");
    return nullptr;
  }
  if (asyncLoad_) asyncLoad_->cancelled_ = true;  // the later request wins
  pendingSyncScene_.clear();
  // Anything an earlier held load built is thrown away unseen.
  for (auto& o : staged_) {
    for (auto& s : o->scripts_) s->Kill();
    o->Kill();
  }
  staged_.clear();
  asyncLoad_ = std::make_shared<AsyncLoad>();
  asyncLoad_->scene_ = def->name;
  return asyncLoad_;
}

// Flushes at once, so the old scene's closing callbacks have run before the next one is built or
// woken.
void World::UnloadCurrentScene() {
  for (auto& o : objects_)
    if (!o->parent() && o->sceneId_ != kPersistentScene) Destroy(o.get());
  FlushDestroyed();
}

void World::ActivateScene(const SceneDef& def, bool alreadyBuilt) {
  UnloadCurrentScene();
  // A scene left while paused would otherwise leave the next one frozen.
  time_.timeScale = 1;
  activeSceneName_ = def.name;
  if (alreadyBuilt) {
    activeSceneId_ = buildSceneId_;
    auto built = std::move(staged_);
    staged_.clear();
    std::vector<Script*> woken;
    for (auto& o : built) {
      o->staged_ = false;
      for (auto& s : o->scripts_) {
        scripts_.push_back(s.get());
        s->inWorldList_ = true;
        woken.push_back(s.get());
      }
      objects_.push_back(std::move(o));
    }
    std::sort(woken.begin(), woken.end(), [](Script* a, Script* b) { return a->seq_ < b->seq_; });
    // Persistent scripts may have been created after the staged ones were numbered, so appending
    // alone would break creation order.
    std::stable_sort(scripts_.begin(), scripts_.end(), [](Script* a, Script* b) { return a->seq_ < b->seq_; });
    // Waking waits for the end of this scope, when the whole scene is in the live lists and any
    // Awake can find any object.
    BuildScope scope(*this);
    for (Script* s : woken) {
      s->wakePending_ = true;
      pendingWake_.push_back(s);
    }
  } else {
    // Set before the build, because CreateObject stamps it on new roots.
    activeSceneId_ = nextSceneId_++;
    BuildScope scope(*this);
    def.build(*this);
  }
}

void World::ProcessSceneChanges() {
  if (!pendingSyncScene_.empty()) {
    std::string name = std::move(pendingSyncScene_);
    // Emptied before activation, so a load requested by the new scene's Awake is not wiped.
    pendingSyncScene_.clear();
    if (const SceneDef* def = FindScene(name)) ActivateScene(*def, false);
    return;
  }
  if (!asyncLoad_) return;
  auto load = asyncLoad_;
  const SceneDef* def = FindScene(load->scene_);
  if (!def) {
    asyncLoad_.reset();
    return;
  }
  // With loadFrames 3, successive frame ends give progress 0.3, 0.6 and 0.9, and activation comes
  // at the fourth. The whole build runs in the third; the earlier ones only count. Values below 1
  // act as 1.
  int frames = std::max(1, def->loadFrames);
  if (load->framesDone_ < frames) {
    ++load->framesDone_;
    if (load->framesDone_ < frames) {
      load->progress_ = 0.9f * static_cast<float>(load->framesDone_) / static_cast<float>(frames);
    } else {
      buildSceneId_ = nextSceneId_++;
      buildingStaged_ = true;
      def->build(*this);
      buildingStaged_ = false;
      load->progress_ = 0.9f;
      // A load that was never held activates at the next frame's end, like any other.
      load->allowSeen_ = load->allowSceneActivation;
    }
    return;  // the earliest a finished load can activate is the next frame's end
  }
  if (!load->allowSceneActivation) return;
  // A held load spends one more frame here after being allowed, then activates at the next frame's
  // end.
  if (!load->allowSeen_) {
    load->allowSeen_ = true;
    return;
  }
  // Released first, so that a load started by the new scene's Awake neither cancels this one nor
  // is lost.
  asyncLoad_.reset();
  ActivateScene(*def, true);
  load->progress_ = 1;
  load->done_ = true;
}

}  // namespace eng
