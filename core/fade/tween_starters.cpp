#include "core/fade/tween_starters.h"

#include "engine/log.h"
#include "engine/tween/tween_color.h"
#include "engine/tween/tween_position.h"
#include "engine/tween/tween_rotation.h"
#include "engine/tween/tween_scale.h"

namespace {

template <class T, class V>
void BeginTween(eng::GameObject* obj, V from, V to, float duration, eng::TweenStyle style) {
  if (!obj) return;
  auto& t = eng::Tween::Get<T>(*obj);
  t.from = from;
  t.to = to;
  t.duration = duration;
  t.style = style;
  t.Play();
}

}  // namespace

eng::GameObject* TweenStarter::Target(const char* what) const {
  eng::GameObject* o = m_pTemp.get();
  if (!o) eng::LogWarning(std::string(what) + " on '" + gameObject()->name + "': no object to move");
  return o;
}

void PositionStart::PositionBegin(eng::Vec3 from, eng::Vec3 to) { PositionBegin(from, to, 0.1f); }

void PositionStart::PositionBegin(eng::Vec3 from, eng::Vec3 to, float duration) {
  BeginTween<eng::TweenPosition>(Target("PositionStart"), from, to, duration, eng::TweenStyle::Once);
}

void PositionStart::PositionBeginPingPong(eng::Vec3 from, eng::Vec3 to, float duration) {
  BeginTween<eng::TweenPosition>(Target("PositionStart"), from, to, duration, eng::TweenStyle::PingPong);
}

void PositionStart::SetDelay(float seconds) {
  if (eng::GameObject* o = Target("PositionStart")) eng::Tween::Get<eng::TweenPosition>(*o).delay = seconds;
}

void RotationStart::RotationBegin(eng::Vec3 from, eng::Vec3 to, float duration) {
  BeginTween<eng::TweenRotation>(Target("RotationStart"), from, to, duration, eng::TweenStyle::Loop);
}

void RotationStart::RotationBeginOnce(eng::Vec3 from, eng::Vec3 to, float duration) {
  BeginTween<eng::TweenRotation>(Target("RotationStart"), from, to, duration, eng::TweenStyle::Once);
}

void RotationStart::SetDuration(float seconds) {
  if (eng::GameObject* o = Target("RotationStart")) eng::Tween::Get<eng::TweenRotation>(*o).duration = seconds;
}

void ScaleStart::ScaleBegin(eng::Vec3 from, eng::Vec3 to) { ScaleBegin(from, to, 0.3f); }

void ScaleStart::ScaleBegin(eng::Vec3 from, eng::Vec3 to, float duration) {
  BeginTween<eng::TweenScale>(Target("ScaleStart"), from, to, duration, eng::TweenStyle::Once);
}

void ColorStart::ColorBegin(float duration, eng::Color from, eng::Color to) {
  BeginTween<eng::TweenColor>(Target("ColorStart"), from, to, duration, eng::TweenStyle::Once);
}

