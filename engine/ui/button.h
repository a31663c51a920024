#pragma once
// A button: a pointer press and release inside its graphic, or Return/Space while it is
// selected, calls the handler with the int set on it. A hidden, disabled or non-interactable
// button cannot be pressed. Optional looks for the pressed, disabled and selected states (a tint
// of the graphic and/or another sprite of its atlas).
#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/ui/selectable.h"

namespace eng {

class Button : public Selectable {
 public:
  // Handlers take at most one int: the one set here is passed.
  std::function<void(int)> onClick;
  int clickArgument = 0;
  void SetOnClick(std::function<void()> f) {
    onClick = [f = std::move(f)](int) {
      if (f) f();
    };
  }
  void SetOnClick(std::function<void(int)> f, int argument) {
    onClick = std::move(f);
    clickArgument = argument;
  }

  // A pointer press on the button, and the release that follows it wherever it happens (also
  // when the button was hidden meanwhile): for on-screen buttons held like keys. Both get the
  // int set above.
  std::function<void(int)> onPress, onRelease;

  // State looks. The tint multiplies the graphic's own colour.
  bool useColorStates = true;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::string pressedSprite, disabledSprite;  // names in the graphic's atlas; empty: keep
  // The look while it holds the keyboard selection (and is not pressed); empty: the normal one.
  std::string selectedSprite;

  // Calls the handler when the button can be pressed now; false (nothing called) otherwise.
  bool Click();

  void OnPointerDown(Vec2 p) override;
  void OnPointerUp(Vec2 p, bool inside) override;
  void OnPointerClick(Vec2 p) override;
  void OnSubmit() override;
  void LateUpdate() override;  // applies the state look
  void OnDisable() override;

 private:
  void ApplyLook(bool force);
  int lookState_ = -1;  // 0 normal, 1 pressed, 2 disabled, 3 selected
  std::string normalSprite_;
};

}  // namespace eng
