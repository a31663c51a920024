#pragma once
// A scripted player for whole runs without a person at the keys (the whole-table tests, the
// stage benchmark): it faces and punches the nearest enemy on screen, walks up to it when it is
// out of reach, walks right when there is none, punches down or walks round a prop in its way,
// and presses OK on a level-up popup. It presses keys as a player would; nothing moves the
// fighter for it. Call Step once a
// frame, after the world's frame.
#include <map>

#include "engine/input.h"

namespace eng {
class World;
}

namespace frontend {

class Autoplay {
 public:
  explicit Autoplay(eng::World& world) : world_(world) {}
  void Step();
  void ReleaseAll();

 private:
  void Hold(eng::KeyCode k, bool on);
  eng::World& world_;
  std::map<eng::KeyCode, bool> held_;
  int frame_ = 0, stuck_ = 0, sidestep_ = 0, smash_ = 0, tries_ = 0;
  bool sideUp_ = false, pushing_ = false;
  float lastX_ = 0, lastY_ = 0;
};

}  // namespace frontend
