#include "core/ui_kit.h"

namespace core {

eng::Text* AddLabel(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                    float fontSize, eng::Color color, const std::string& text, LabelOptions options) {
  eng::GameObject* o = w.CreateObject(name, parent);
  o->localPosition = at;
  auto* t = o->AddScript<eng::Text>();
  t->size = size;
  t->fontSize = fontSize;
  t->bold = options.bold;
  t->alignment = options.align;
  t->verticalAlignment = eng::VerticalAlign::Middle;
  t->wrap = options.wrap;
  t->raycastTarget = false;
  t->SetColor(color);
  t->SetText(text);
  return t;
}

eng::Image* AddImage(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                     const char* atlas, const char* sprite) {
  eng::GameObject* o = w.CreateObject(name, parent);
  o->localPosition = at;
  auto* img = o->AddScript<eng::Image>();
  if (atlas && sprite) img->SetSprite(atlas, sprite);
  img->size = size;
  img->raycastTarget = false;
  return img;
}

eng::Button* AddKitButton(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at,
                          eng::Vec2 size, std::function<void(int)> onClick, int argument) {
  eng::GameObject* o = w.CreateObject(name, parent);
  o->localPosition = at;
  auto* img = o->AddScript<eng::Image>();
  img->SetSprite(kUiKitAtlas, "button_normal");
  img->size = size;
  auto* b = o->AddScript<eng::Button>();
  b->useColorStates = false;
  b->pressedSprite = "button_pressed";
  b->disabledSprite = "button_disabled";
  if (onClick) b->SetOnClick(std::move(onClick), argument);
  return b;
}

}  // namespace core
