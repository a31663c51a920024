#pragma once
// Debug aid: logs the view's edges in world units when M is pressed.
#include <string>

#include "engine/object.h"

namespace eng {
class Camera;
}

namespace fight {

class CameraBound : public eng::Script {
 public:
  eng::Handle<eng::Camera> camera_;
  float size_y_ = 0;  // half the view height
  float size_x_ = 0;  // half the view width
  float m_fScreenX = 0;
  float m_fScreenY = 0;

  float Height() const { return 2 * size_y_; }
  float Width() const { return 2 * size_x_; }
  float Top() const { return CameraPos().y + size_y_; }
  float Bottom() const { return CameraPos().y - size_y_; }
  float Left() const { return CameraPos().x - size_x_; }
  float Right() const { return CameraPos().x + size_x_; }

  // The line logged for the current view.
  std::string BoundsText() const;

  void Start() override;
  void Update() override;

 private:
  eng::Vec3 CameraPos() const;
};

}  // namespace fight
