#pragma once
// Moves each background layer by a share of the camera's movement set by the layer's depth, so
// the layers seem to lie at different distances; owns the tiles whose copies it releases.
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace fight {

class Tiling;

class Parallaxing : public eng::Script {
 public:
  std::vector<eng::Handle<eng::GameObject>> backgrounds;  // the layers
  float smoothing = 1;                                     // layer movement rate per second
  std::vector<float> layerFactors;                         // minus each layer's depth when enabled
  eng::Handle<eng::GameObject> cameraTransform;            // the main camera's object
  eng::Vec3 lastCameraPosition;
  std::vector<eng::Handle<Tiling>> m_pTiling;

  // Moves every layer back to local x 0 after a short settle.
  void InitReset();
  // Removes the copies every tile made.
  void Relase();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  eng::Routine ParallaxResetRoutine();
};

}  // namespace fight
