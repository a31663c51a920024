#include "engine/routine.h"

#include <exception>

#include "engine/log.h"
#include "engine/world.h"

namespace eng {

void Routine::promise_type::unhandled_exception() noexcept {
  // Routines are game logic; an escaping exception is a bug we want to see at once.
  try {
    throw;
  } catch (const std::exception& e) {
    LogError(std::string("routine threw: ") + e.what());
  } catch (...) {
    LogError("routine threw an unknown exception");
  }
  std::terminate();
}

bool Routine::await_suspend(Handle parent) {
  Handle child = Release();
  child.resume();  // a nested routine starts at once, like a routine started by a script
  if (child.done()) {
    child.destroy();
    return false;
  }
  parent.promise().child = child;
  return true;
}

void NextFrame::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w = WaitState{};
  w.kind = WaitKind::Frame;
  w.frame = World::Current() ? World::Current()->time().frameCount : 0;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w = WaitState{};
  w.kind = WaitKind::ScaledSeconds;
  w.until = (World::Current() ? World::Current()->time().time : 0) + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w = WaitState{};
  w.kind = WaitKind::RealSeconds;
  w.until = (World::Current() ? World::Current()->time().realtimeSinceStartup : 0) + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
  auto& w = h.promise().wait;
  w = WaitState{};
  w.kind = WaitKind::Until;
  w.condition = std::move(condition);
}

}  // namespace eng
