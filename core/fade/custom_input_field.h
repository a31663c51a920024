#pragma once
// An input field that keeps its caret at the end of the text: after focus by code, and on the
// first click after it lost the selection.
#include "engine/ui/input_field.h"

class CustomInputField : public eng::InputField {
 public:
  bool Focused = false;
  bool Deactivated = false;

  void ActivateInputField() override;
  void LateUpdate() override;
  void OnDeselect() override;
  void OnPointerClick(eng::Vec2 p) override;
};

