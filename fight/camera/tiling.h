#pragma once
// A background tile that copies itself to its left or right when the view nears its edge, so a
// scrolling stage never shows a gap. Copies carry on tiling the same way.
#include <vector>

#include "engine/object.h"

namespace eng {
class Camera;
}

namespace fight {

class Tiling : public eng::Script {
 public:
  int offsetX = 2;  // how far before the tile's edge a copy is made
  bool hasARightBuddy = false;
  bool hasALeftBuddy = false;
  bool reverseScale = false;  // copies are mirrored in x
  float tileWidth = 0;        // the sprite's width × 100
  eng::Handle<eng::Camera> viewCamera;
  eng::Handle<eng::GameObject> ownTransform;
  std::vector<eng::Handle<eng::GameObject>> clones;

  // Destroys every copy this tile made, directly or through a copy, and forgets the buddy
  // flags those copies set, so the tile (with its picture measured again) tiles afresh.
  void Release();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void MakeBuddy(int side);
  void MeasureWidth();
  bool warnedNoWidth_ = false;
  // The flags set by this tile's own copies; flags placed in the scene stay through a release.
  bool madeRight_ = false;
  bool madeLeft_ = false;
  bool remeasure_ = false;
};

}  // namespace fight
