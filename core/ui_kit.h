#pragma once
// Building blocks for screens made in code: a label, a picture and a button in the generated UI
// kit's style, each a new object under a parent at a canvas position.
#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace core {

inline constexpr const char* kUiKitAtlas = "UI/ui";

struct LabelOptions {
  eng::TextAlign align = eng::TextAlign::Center;
  bool bold = false;
  bool wrap = false;
};

// A label that lets clicks through to what lies under it.
eng::Text* AddLabel(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                    float fontSize, eng::Color color, const std::string& text, LabelOptions options = {});

// A picture (a plain colour when sprite is null) that lets clicks through.
eng::Image* AddImage(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                     const char* atlas = nullptr, const char* sprite = nullptr);

// A kit button (normal, pressed and disabled sprites) calling onClick with argument.
eng::Button* AddKitButton(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at,
                          eng::Vec2 size, std::function<void(int)> onClick = {}, int argument = 0);

}  // namespace core
