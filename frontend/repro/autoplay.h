#pragma once
// A scripted player for whole runs without a person at the keys (the whole-table tests, the
// stage benchmark): it faces and punches the nearest enemy on screen, walks up to it when it is
// out of reach, walks right when there is none, punches down or walks round a prop in its way,
// and presses OK on a level-up popup. A gunman who shoots along his lane is walked up to off
// that lane, on the diagonal, and met in it only once he is too close to shoot. When the
// fighter falls it answers the continue popup with the keys, taking the continue unless told
// to give up. It presses keys as a player would; nothing moves the fighter for it. Call Step
// once a frame, after the world's frame.
#include <map>

#include "engine/input.h"

namespace eng {
class World;
}

namespace frontend {

class Autoplay {
 public:
  enum class OnFall { kContinue, kGiveUp };
  explicit Autoplay(eng::World& world, OnFall onFall = OnFall::kContinue) : world_(world), onFall_(onFall) {}
  void Step();
  void ReleaseAll();

 private:
  void Hold(eng::KeyCode k, bool on);
  // The continue popup is open: one key a frame, down then up, to its wanted button.
  void AnswerContinue();
  eng::World& world_;
  OnFall onFall_;
  std::map<eng::KeyCode, bool> held_;
  int frame_ = 0, stuck_ = 0, sidestep_ = 0, smash_ = 0, tries_ = 0;
  bool sideUp_ = false, pushing_ = false, tapped_ = false;
  float lastX_ = 0, lastY_ = 0;
};

}  // namespace frontend
