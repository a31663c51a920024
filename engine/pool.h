#pragma once
// Named object pools in a fixed index order. Taking reuses an inactive object of the pool or
// builds a new one from the template, activates it and calls its taken hook; giving back by
// pool name deactivates it. Giving back an inactive object does nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace eng {

// Scripts on pooled objects may implement these.
class PoolHooks {
 public:
  virtual ~PoolHooks() = default;
  virtual void OnTakenFromPool() {}
  virtual void OnCreatedByPool() {}
};

class ObjectPool : public Script {
 public:
  struct PoolDef {
    std::string name;
    // The template. Called inside a build scope with the pool's own object as parent (so copies
    // leave with its scene); the copy is made inactive before the scope ends, so its scripts get
    // OnCreatedByPool with the builder's fields set and wake (Awake, OnEnable) when first taken.
    std::function<GameObject*(World&, GameObject* parent)> make;
    int preload = 0;  // copies made when the pool is configured
  };

  // Pools are numbered in the order they are added.
  int AddPool(PoolDef def);
  int poolCount() const { return static_cast<int>(pools_.size()); }
  int IndexOf(std::string_view name) const;  // -1 when none

  // Null (with a log line) for an index the scene does not configure.
  GameObject* Take(int index);
  // False (with a log line) when no pool has that name or obj is not one of its objects.
  bool GiveBack(std::string_view poolName, GameObject* obj);
  int activeCount(int index) const;
  int size(int index) const;

 private:
  struct Pool {
    PoolDef def;
    std::vector<Handle<GameObject>> objects;
  };
  GameObject* Make(Pool& p);
  std::vector<Pool> pools_;
};

}  // namespace eng
