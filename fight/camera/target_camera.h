#pragma once
// A camera controller: follows a target within x and y limits, or sits on it during the zoom
// step. What it follows and its limits are set by whoever sets up the fight.
#include "engine/object.h"

namespace eng {
class Camera;
}

namespace fight {

class TargetCamera : public eng::Script {
 public:
  // The registered one; null when the scene has none.
  static TargetCamera* Instance();

  eng::Handle<eng::GameObject> m_pTarget;  // followed
  eng::Handle<eng::GameObject> m_pBlack;   // hidden at the end of the zoom step
  float m_fLimitX1 = 510;
  float m_fLimitX2 = 6893;
  float m_fLimitY1 = 1173;  // upper y limit
  float m_fLimitY2 = 370;   // lower y limit
  float followSpeed = 5000;
  int m_iUserIndex = 0;
  eng::Handle<eng::Camera> m_pMainCamera;  // the zoomed camera
  float m_fZoom = 1;
  bool m_bZoom = false;

  void InitTarget(int index, eng::GameObject* target);
  void Init1vs1();
  void InitLimitXY(float x1, float y1, float x2, float y2);
  void InitZoom();

  // Zoom factor of m_pMainCamera: its view shrinks by the factor from the size it had first.
  void SetZoomFactor(float zoom);

  void Awake() override;
  void Update() override;

 private:
  eng::Routine CameraZoomRoutine();
  float baseSize_ = -1;  // m_pMainCamera's size at zoom 1, taken on first use
};

}  // namespace fight
