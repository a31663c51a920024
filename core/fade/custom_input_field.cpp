#include "core/fade/custom_input_field.h"

void CustomInputField::ActivateInputField() {
  Focused = true;
  InputField::ActivateInputField();
}

void CustomInputField::LateUpdate() {
  InputField::LateUpdate();
  if (Focused) {
    MoveTextEnd(true);
    Focused = false;
  }
}

void CustomInputField::OnDeselect() {
  Deactivated = true;
  DeactivateInputField();
  InputField::OnDeselect();
}

void CustomInputField::OnPointerClick(eng::Vec2 p) {
  if (Deactivated) {
    MoveTextEnd(true);
    Deactivated = false;
  }
  InputField::OnPointerClick(p);
}

