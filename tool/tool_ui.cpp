/*
 * Builds small interface pieces as game objects under a parent the caller passes. A builder
 * creates its object, places it at z 0, adds the scripts and returns the one the caller works
 * with. Field and ButtonAt put an Image on their own object and hang a Label below it, so the
 * label's position is relative to the control's centre.
 */
#include "tool/tool_ui.h"

#include "engine/ui/image.h"
#include "engine/world.h"

namespace tool::ui {

// Only exactly 1 takes the singular word, so 0 gives "0 stages".
std::string CountOf(int n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

eng::Text* Label(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec2 pos, float width,
                 const std::string& text, float fontSize) {
  eng::GameObject* o = w.CreateObject(name, parent);
  o->localPosition = {pos.x, pos.y, 0};
  auto* t = o->AddScript<eng::Text>();
  t->size = {width, fontSize * 1.5f};
  t->pivot = {0, 0.5f};
  t->fontSize = fontSize;
  t->text = text;
  t->raycastTarget = false;
  return t;
}

eng::InputField* Field(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                       eng::Vec2 size, const std::string& text) {
  eng::GameObject* o = w.CreateObject(name, parent);
  o->localPosition = {pos.x, pos.y, 0};
  auto* back = o->AddScript<eng::Image>();
  back->size = size;
  back->SetColor({0.06f, 0.08f, 0.14f, 1});
  // Starts 8 inside the left edge and gives up 16 of width: a field 200 wide gets a label at x -92
  // that is 184 wide, with 8 free at either end.
  eng::Text* label = Label(w, o, name + "Text", {-size.x / 2 + 8, 0}, size.x - 16, "", 24);
  auto* f = o->AddScript<eng::InputField>();
  f->textComponent = label;
  f->SetText(text);
  return f;
}

eng::Button* ButtonAt(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                      const std::string& caption, std::function<void()> onClick) {
  eng::GameObject* o = w.CreateObject(name, parent);
  o->localPosition = {pos.x, pos.y, 0};
  auto* img = o->AddScript<eng::Image>();
  img->SetSprite("UI/ui", "button_normal");
  img->size = size;
  eng::Text* t = Label(w, o, name + "Caption", {-size.x / 2, 2}, size.x, caption, 20);
  t->alignment = eng::TextAlign::Center;
  t->bold = true;
  t->SetColor({0.08f, 0.08f, 0.17f, 1});
  auto* b = o->AddScript<eng::Button>();
  b->pressedSprite = "button_pressed";
  b->disabledSprite = "button_disabled";
  b->SetOnClick(std::move(onClick));
  return b;
}

}  // namespace tool::ui
