#pragma once
// Starters that hand a tween of m_pTemp to the tween toolkit: the object gets (or keeps) one
// tween of the kind; each call sets from, to and duration, restarts it and enables it.
// A duration of 0 or less puts the object at the end value at once.
#include "engine/math.h"
#include "engine/object.h"

class TweenStarter : public eng::Script {
 public:
  eng::Handle<eng::GameObject> m_pTemp;  // the object moved; set on the scene object

 protected:
  // m_pTemp, or null with a log line naming the starter.
  eng::GameObject* Target(const char* what) const;
};

class PositionStart : public TweenStarter {
 public:
  void PositionBegin(eng::Vec3 from, eng::Vec3 to);  // one pass of 0.1 s
  void PositionBegin(eng::Vec3 from, eng::Vec3 to, float duration);
  void PositionBeginPingPong(eng::Vec3 from, eng::Vec3 to, float duration);
  void SetDelay(float seconds);
};

// Angles in degrees; the game turns about the axis out of the screen (z).
class RotationStart : public TweenStarter {
 public:
  void RotationBegin(eng::Vec3 from, eng::Vec3 to, float duration);  // pass after pass from `from`
  void RotationBeginOnce(eng::Vec3 from, eng::Vec3 to, float duration);
  void SetDuration(float seconds);
};

class ScaleStart : public TweenStarter {
 public:
  void ScaleBegin(eng::Vec3 from, eng::Vec3 to);  // one pass of 0.3 s
  void ScaleBegin(eng::Vec3 from, eng::Vec3 to, float duration);
};

class ColorStart : public TweenStarter {
 public:
  void ColorBegin(float duration, eng::Color from, eng::Color to);
};

