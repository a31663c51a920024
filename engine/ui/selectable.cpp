/*
 * Answers whether a control can be used now and links it to its world's event system for
 * selection.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/event_system.h"
#include "engine/ui/ui_element.h"
#include "engine/world.h"

namespace eng {

UIElement* Selectable::graphic() const {
  if (UIElement* g = targetGraphic.get()) return g;
  return gameObject() ? gameObject()->GetScript<UIElement>() : nullptr;
}

bool Selectable::IsShown() const { return gameObject() && isActiveAndEnabled(); }

bool Selectable::IsInteractable() const {
  if (!interactable || !IsShown()) return false;
  UIElement* g = graphic();
  // A control without a graphic depends on its own state alone.
  return !g || g->IsShown();
}

bool Selectable::IsSelected() const {
  if (!gameObject()) return false;
  // Only looks the service up, so asking does not create an event system.
  EventSystem* es = world().Service<EventSystem>();
  return es && es->selected() == this;
}

void Selectable::Select() {
  if (gameObject()) EventSystem::Ensure(world()).SetSelected(this);
}

}  // namespace eng
