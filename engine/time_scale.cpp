/*
 * Arbitrates between competing time scale requests held in one list, each tagged with the scene
 * active when it was made. Request and Release first purge entries of other scenes, then edit the
 * list, then push the minimum to the world.
 */
#include "engine/time_scale.h"

#include <algorithm>
#include <memory>

#include "engine/world.h"

namespace eng {

TimeScale& TimeScale::Of(World& world) {
  if (TimeScale* t = world.Service<TimeScale>()) return *t;
  auto t = std::make_shared<TimeScale>(world);
  world.SetService<TimeScale>(t);
  return *t;
}

void TimeScale::DropStale() {
  const int scene = world_.activeSceneId();
  std::erase_if(entries_, [&](const Entry& e) { return e.sceneId != scene; });
}

void TimeScale::Request(std::string_view owner, float scale) {
  DropStale();
  if (scale < 0) scale = 0;
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.owner == owner; });
  if (it != entries_.end())
    it->scale = scale;
  else
    entries_.push_back({std::string(owner), scale, world_.activeSceneId()});
  Apply();
}

void TimeScale::Release(std::string_view owner) {
  DropStale();
  std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
  Apply();
}

bool TimeScale::Has(std::string_view owner) const {
  const int scene = world_.activeSceneId();
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.owner == owner && e.sceneId == scene; });
}

float TimeScale::Current() const {
  // Const, so entries of other scenes are skipped here, not erased.
  const int scene = world_.activeSceneId();
  // Starting from 1 also caps the result: requests of 0.3 and 2 give 0.3, a lone 2 gives 1.
  float s = 1;
  for (const Entry& e : entries_)
    if (e.sceneId == scene) s = std::min(s, e.scale);
  return s;
}

void TimeScale::Apply() { world_.SetTimeScale(Current()); }

}  // namespace eng
