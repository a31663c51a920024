/*
 * Eases the camera's object toward the target each frame and clamps its x and y to the limits, or
 * places it straight on the target while m_bZoom is set. The zoom routine raises that flag; its
 * end, or a call to InitLimitXY, lowers it. Without a live target Update moves nothing.
 */
#include "fight/camera/target_camera.h"

#include <algorithm>

#include "engine/instance.h"
#include "engine/render/camera.h"
#include "engine/world.h"

namespace fight {
namespace {

// Safe with crossed limits (the upper one wins), unlike std::clamp.
float ClampTo(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

TargetCamera* TargetCamera::Instance() { return eng::Registered<TargetCamera>(); }

void TargetCamera::Awake() {
  eng::RegisterInSceneByName(this, "TargetCamera");
  m_bZoom = false;
}

void TargetCamera::InitTarget(int index, eng::GameObject* target) {
  m_pTarget = target;
  m_iUserIndex = index;
  if (!target) return;
  const eng::Vec3 t = target->position();
  gameObject()->SetPosition({t.x, t.y, -800});
}

void TargetCamera::Init1vs1() { gameObject()->localPosition = {9623, 695, -237}; }

void TargetCamera::InitLimitXY(float x1, float y1, float x2, float y2) {
  m_fLimitX1 = x1;
  m_fLimitY1 = y1;
  m_fLimitX2 = x2;
  m_fLimitY2 = y2;
  m_bZoom = false;
}

void TargetCamera::InitZoom() { StartRoutine(CameraZoomRoutine()); }

void TargetCamera::SetZoomFactor(float zoom) {
  eng::Camera* cam = m_pMainCamera.get();
  if (!cam) return;
  // The size is read once, so repeated calls do not compound: from a size of 360, factor 2 gives
  // 180 and a later factor 1 gives 360 again. The floor of 0.001 keeps a zero factor from dividing
  // by zero.
  if (baseSize_ < 0) baseSize_ = cam->orthographicSize;
  cam->orthographicSize = baseSize_ / std::max(zoom, 1e-3f);
}

void TargetCamera::Update() {
  eng::GameObject* target = m_pTarget.get();
  if (!target) return;
  eng::GameObject* self = gameObject();
  const eng::Vec3 goal = target->position();
  if (m_bZoom) {
    self->SetPosition({goal.x, goal.y, goal.z - 10});
    return;
  }
  // Real time, so the view keeps up while the game is frozen.
  const float t = eng::Clamp01(world().time().unscaledDeltaTime * 5);
  // A frame of 0.02 s makes t 0.1, so x and y cover a tenth of the remaining distance; from 0.2 s
  // upward they reach the target in one frame.
  const eng::Vec3 c = self->position();
  eng::Vec3 p{eng::Lerp(c.x, goal.x, t), eng::Lerp(c.y, goal.y, t), eng::Lerp(c.z, goal.z, t) - 10};
  p.x = ClampTo(p.x, m_fLimitX1, m_fLimitX2);
  // The arguments are in reverse order because Y1 is the upper limit.
  p.y = ClampTo(p.y, m_fLimitY2, m_fLimitY1);
  self->SetPosition(p);
}

eng::Routine TargetCamera::CameraZoomRoutine() {
  m_bZoom = true;
  m_fZoom = 1;
  SetZoomFactor(1);
  co_await eng::WaitSeconds(2.5f);
  co_await eng::NextFrame{};
  for (;;) {
    m_fZoom -= 0.008f;
    if (m_fZoom <= 1) break;
    SetZoomFactor(m_fZoom);
    co_await eng::NextFrame{};
  }
  m_fZoom = 1;
  SetZoomFactor(1);
  m_bZoom = false;
  co_await eng::WaitSeconds(0.5f);
  if (m_pBlack) m_pBlack->SetActive(false);
  m_bZoom = false;
}

}  // namespace fight
