#pragma once
// Live instances of a drawable type, kept by their constructors and destructors so that no
// script callback has to remember to register (subclasses may override any of them). The
// draw pass filters by world and sorts; the order here means nothing.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

template <class T>
class Registry {
 public:
  static std::vector<T*>& All() {
    // Never destroyed: a drawable owned by a static may unregister after other statics are gone.
    static auto* items = new std::vector<T*>();
    return *items;
  }
  static void Add(T* t) { All().push_back(t); }
  static void Remove(T* t) {
    auto& v = All();
    auto it = std::find(v.rbegin(), v.rend(), t);  // newest first: short-lived ones go fast
    if (it == v.rend()) return;
    *it = v.back();
    v.pop_back();
  }
  static uint64_t NextSeq() {
    static uint64_t seq = 0;
    return ++seq;
  }
};

}  // namespace eng
