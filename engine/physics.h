#pragma once
// Trigger boxes for the fight: axis-aligned boxes on scene objects, with enter, stay and exit
// contacts reported to every script of both objects after each batch of fixed steps.
#include "engine/math.h"
#include "engine/object.h"

namespace eng {

class Collider : public Script {
 public:
  Vec2 offset;           // box centre relative to the object's world position
  Vec2 size{1, 1};       // world units, scaled by the object's scale
  bool isTrigger = true;
  Rect WorldBox() const;
  void OnEnable() override;
  void OnDisable() override;
};

// Installs the contact pass on a world (once; later calls do nothing).
void InstallTriggerSystem(World& world);

}  // namespace eng
