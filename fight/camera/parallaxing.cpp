/*
 * Shifts background layers horizontally in proportion to the camera's travel and each layer's
 * depth. Enabling records the camera position and the factors that the updates rely on, and starts
 * a delayed return of the layers to local x 0.
 */
#include "fight/camera/parallaxing.h"

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/world.h"
#include "fight/camera/tiling.h"

namespace fight {

void Parallaxing::Awake() {
  if (eng::Camera* cam = eng::Camera::Main(world())) cameraTransform = cam->gameObject();
  if (!cameraTransform) eng::LogWarning("Parallaxing: no main camera, the layers stay put");
}

void Parallaxing::OnEnable() {
  if (cameraTransform) lastCameraPosition = cameraTransform->position();
  layerFactors.assign(backgrounds.size(), 0.0f);
  // A layer that is gone keeps factor 0, so indices still match backgrounds.
  for (size_t i = 0; i < backgrounds.size(); ++i)
    if (eng::GameObject* layer = backgrounds[i].get()) layerFactors[i] = -layer->position().z;
  StartRoutine(ParallaxResetRoutine());
}

void Parallaxing::Update() {
  if (!cameraTransform) return;
  const eng::Vec3 cam = cameraTransform->position();
  // Clamped so that a long frame applies at most the full shift.
  const float t = eng::Clamp01(smoothing * world().time().deltaTime);
  const size_t n = std::min(backgrounds.size(), layerFactors.size());  // layers added later have no factor
  for (size_t i = 0; i < n; ++i) {
    eng::GameObject* layer = backgrounds[i].get();
    if (!layer) continue;
    eng::Vec3 p = layer->position();
    // With z at -2 the factor is 2: a camera step of 1 to the right at t 0.5 moves the layer 1 to
    // the left.
    p.x += (lastCameraPosition.x - cam.x) * layerFactors[i] * t;
    layer->SetPosition(p);
  }
  lastCameraPosition = cam;
}

void Parallaxing::InitReset() { StartRoutine(ParallaxResetRoutine()); }

eng::Routine Parallaxing::ParallaxResetRoutine() {
  co_await eng::WaitSeconds(0.3f);
  for (eng::GameObject* layer : eng::Alive(backgrounds)) layer->localPosition.x = 0;
}

void Parallaxing::Relase() {
  for (Tiling* t : eng::Alive(m_pTiling)) t->Release();
}

}  // namespace fight
