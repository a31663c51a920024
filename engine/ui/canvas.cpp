/*
 * Registers each canvas for its whole lifetime and, on Awake, makes sure its world has an event
 * system.
 */
#include "engine/ui/canvas.h"

#include "engine/render/registry.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"

namespace eng {

Canvas::Canvas() : seq_(Registry<Canvas>::NextSeq()) { Registry<Canvas>::Add(this); }
Canvas::~Canvas() { Registry<Canvas>::Remove(this); }

void Canvas::Awake() { EventSystem::Ensure(world()); }

}  // namespace eng
