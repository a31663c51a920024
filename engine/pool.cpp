/*
 * Keeps named pools of reusable objects: Take hands out the first inactive copy or builds another,
 * and GiveBack only deactivates it. A copy's own active flag is the whole record of whether it is
 * in use, so switching it off elsewhere also frees it for the next Take. Pools are addressed by
 * the index AddPool returns, or by name in GiveBack.
 */
#include "engine/pool.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"

// Copies are built as children of the pool's own object, so they leave with its scene. A copy is
// made inactive before its build scope closes: its scripts get the builder's fields at once,
// OnCreatedByPool right after, and Awake / OnEnable only when the copy is first taken.

namespace eng {
namespace {

void CallTaken(GameObject* o) {
  for (PoolHooks* h : o->GetScripts<PoolHooks>()) h->OnTakenFromPool();
}

void CallCreated(GameObject* o) {
  for (PoolHooks* h : o->GetScripts<PoolHooks>()) h->OnCreatedByPool();
}

// A handle can still point at an object already marked destroyed, so both are checked.
bool Usable(const Handle<GameObject>& h) { return h && !h->IsDestroyed(); }

}  // namespace

int ObjectPool::AddPool(PoolDef def) {
  const int index = static_cast<int>(pools_.size());
  const int preload = def.preload;
  pools_.push_back(Pool{std::move(def), {}});
  if (!pools_.back().def.make) LogError("pool '" + pools_.back().def.name + "' has no template");
  // The first failed copy ends the preload, but the pool stays and its index is still returned.
  // The pool is looked up on each turn because a template that adds pools can move the vector's
  // storage.
  for (int i = 0; i < preload; ++i)
    if (!Make(pools_[index])) break;
  return index;
}

int ObjectPool::IndexOf(std::string_view name) const {
  // With duplicate names the pool added first wins.
  for (size_t i = 0; i < pools_.size(); ++i)
    if (pools_[i].def.name == name) return static_cast<int>(i);
  return -1;
}

GameObject* ObjectPool::Make(Pool& p) {
  // The template may touch this pool; find it again by index afterwards.
  const size_t index = static_cast<size_t>(&p - pools_.data());
  const std::string name = p.def.name;
  if (!p.def.make) {
    LogError("pool '" + name + "' cannot make a copy: it has no template");
    return nullptr;
  }
  if (!gameObject()) {
    LogError("pool '" + name + "' cannot make a copy before the pool is on an object");
    return nullptr;
  }
  // The function is copied so that it survives its own call if the template adds a pool and pools_
  // reallocates; p may dangle from then on.
  auto make = p.def.make;
  World& w = gameObject()->world();
  GameObject* obj = nullptr;
  {
    World::BuildScope scope(w);
    obj = make(w, gameObject());
    if (obj) obj->SetActive(false);
  }
  if (!obj || obj->IsDestroyed()) {
    LogError("pool '" + name + "': the template built no object");
    return nullptr;
  }
  // Listed before the hooks run, so a hook can already find the copy in its pool.
  pools_[index].objects.emplace_back(obj);
  CallCreated(obj);
  return obj;
}

GameObject* ObjectPool::Take(int index) {
  if (index < 0 || index >= poolCount()) {
    LogError("no object pool with index " + std::to_string(index) + " (" + std::to_string(poolCount()) +
             " configured)");
    return nullptr;
  }
  Pool& p = pools_[static_cast<size_t>(index)];
  // Destroyed copies go first, since the search below follows each handle unchecked.
  std::erase_if(p.objects, [](const Handle<GameObject>& h) { return !Usable(h); });
  GameObject* obj = nullptr;
  for (const auto& h : p.objects)
    if (!h->activeSelf()) {
      obj = h.get();
      break;
    }
  // With three copies and the first two active, the third is reused; with all three active a
  // fourth is built, without an upper limit. Make may leave p dangling, so it is not used after
  // this.
  if (!obj) obj = Make(p);
  if (!obj) return nullptr;
  obj->SetActive(true);
  if (obj->IsDestroyed()) return nullptr;  // its own Awake removed it
  CallTaken(obj);
  return obj;
}

bool ObjectPool::GiveBack(std::string_view poolName, GameObject* obj) {
  const int index = IndexOf(poolName);
  if (index < 0) {
    LogError("no object pool named '" + std::string(poolName) + "'");
    return false;
  }
  if (!obj) {
    LogError("nothing to give back to pool '" + std::string(poolName) + "'");
    return false;
  }
  const auto& objects = pools_[static_cast<size_t>(index)].objects;
  if (std::find(objects.begin(), objects.end(), obj) == objects.end()) {
    LogError("'" + obj->name + "' is not an object of pool '" + std::string(poolName) + "'");
    return false;
  }
  // Giving back an inactive copy changes nothing and still returns true.
  if (obj->activeSelf()) obj->SetActive(false);
  return true;
}

int ObjectPool::activeCount(int index) const {
  if (index < 0 || index >= poolCount()) return 0;
  const auto& objects = pools_[static_cast<size_t>(index)].objects;
  // Only Take removes destroyed copies from the list, so both counts have to leave them out
  // themselves.
  return static_cast<int>(
      std::count_if(objects.begin(), objects.end(), [](const auto& h) { return Usable(h) && h->activeSelf(); }));
}

int ObjectPool::size(int index) const {
  if (index < 0 || index >= poolCount()) return 0;
  const auto& objects = pools_[static_cast<size_t>(index)].objects;
  return static_cast<int>(std::count_if(objects.begin(), objects.end(), Usable));
}

}  // namespace eng
