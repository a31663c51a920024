#pragma once
// The root of a UI tree: every UIElement below it draws on the 1920 by 1080 canvas, after the
// world's sprites. Canvases draw by sortingOrder (higher later), ties by creation order; a
// canvas below another canvas draws by its own order, not its parent's.
#include <cstdint>

#include "engine/object.h"

namespace eng {

class Canvas : public Script {
 public:
  Canvas();
  ~Canvas() override;
  int sortingOrder = 0;
  uint64_t creationOrder() const { return seq_; }

  void Awake() override;  // makes sure the world routes pointer and keys to the UI

 private:
  uint64_t seq_;
};

}  // namespace eng
