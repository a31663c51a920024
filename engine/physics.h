#pragma once
// Trigger boxes for the fight: axis-aligned boxes on scene objects, with enter, stay and exit
// contacts reported to every script of both objects after each batch of fixed steps.
#include <cstdint>

#include "engine/math.h"
#include "engine/object.h"

namespace eng {

// Contacts are reported for a pair when at least one of the two is a trigger. A collider takes
// part while it is enabled on an active object; when it stops (disabled, deactivated, destroyed)
// the other side of each of its contacts gets OnTriggerExit at once, if that side still lives.
// Scripts deriving from Collider must call its OnEnable and OnDisable.
class Collider : public Script {
 public:
  Collider();
  Vec2 offset;           // box centre relative to the object's world position, in its scaled units
  Vec2 size{1, 1};       // world units, scaled by the object's scale
  bool isTrigger = true;
  // x, y is the lower-left corner; rotation is ignored (boxes stay axis-aligned).
  Rect WorldBox() const;
  void OnEnable() override;
  void OnDisable() override;
  uint64_t creationOrder() const { return order_; }

 private:
  friend class TriggerSystem;
  uint64_t order_;
  bool registered_ = false;
};

// Installs the contact pass on a world (once; later calls do nothing).
void InstallTriggerSystem(World& world);

}  // namespace eng
