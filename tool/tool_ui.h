#pragma once
// The plain controls the tool's screens are made of: labels, one-line fields and buttons on the
// UI kit's sprites.
#include <functional>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace tool::ui {

// "1 stage", "3 stages".
std::string CountOf(int n, std::string_view one, std::string_view many);

// A label whose rectangle's left edge sits at `pos` (its vertical middle on pos.y).
eng::Text* Label(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec2 pos, float width,
                 const std::string& text, float fontSize = 24);
// A field centred on pos; the object is named `name`, its label child `name` + "Text".
eng::InputField* Field(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                       eng::Vec2 size, const std::string& text = "");
// A button centred on pos that calls onClick.
eng::Button* ButtonAt(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                      const std::string& caption, std::function<void()> onClick);

}  // namespace tool::ui
