#pragma once
// Building blocks for screens made in code, in the generated UI kit's style: the palette, a
// label, a picture, a kit button with or without its caption, the banner's reserved corner and
// the keyboard and pad walk between a screen's buttons. Each builder makes a new object under a
// parent at a canvas position.
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace core {

inline constexpr const char* kUiKitAtlas = "UI/ui";

// The kit's palette (the art's own colour names).
inline constexpr eng::Color kInk{20 / 255.0f, 20 / 255.0f, 43 / 255.0f, 1};       // captions on the buttons
inline constexpr eng::Color kGold{1, 210 / 255.0f, 63 / 255.0f, 1};               // headings, coins
inline constexpr eng::Color kCloud{224 / 255.0f, 225 / 255.0f, 221 / 255.0f, 1};  // body text
inline constexpr eng::Color kNight{13 / 255.0f, 27 / 255.0f, 42 / 255.0f, 1};

// The advertisement banner's corner of the 1920 by 1080 canvas (top right, twice the standard
// 320 by 50 banner). Nothing a player needs may sit there on any screen.
inline constexpr eng::Rect kBannerRect{960 - 640, 540 - 100, 640, 100};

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

// A kit button (normal, pressed, selected and disabled sprites) calling onClick with argument.
eng::Button* AddKitButton(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at,
                          eng::Vec2 size, std::function<void(int)> onClick = {}, int argument = 0);

// A kit button with its caption: a bold ink label "<name>Label" on the button's face (which
// sits a little above the button's shadow).
eng::Button* AddCaptionButton(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at,
                              eng::Vec2 size, const std::string& caption, float fontSize,
                              std::function<void(int)> onClick = {}, int argument = 0);
// The caption label of a button made by AddCaptionButton, or null.
eng::Text* CaptionOf(eng::Button* button);

// A count as the game shows it everywhere: thousands grouped with "," ("1,000").
std::string FormatCount(long long value);

// The buttons a player can reach now: shown, interactable, on screen and not covered by
// anything that takes the pointer (a popup's dim layer hides the screen under it).
std::vector<eng::Button*> ReachableButtons(eng::World& w);

// Walks the keyboard selection between a screen's buttons. The arrows and the pad's stick or
// d-pad move it to the nearest reachable button in that direction; Return, Space or the pad's
// south button press it (Return and Space through the event system). When the selected button
// goes away (a popup closed over it, a panel hid it) the one selected before it is selected
// again as soon as it can be pressed, so Return keeps working after a popup.
class KeyNavigator : public eng::Script {
 public:
  void Update() override;
  // One step in a direction (x, y of -1, 0 or 1); selects a first button when none is selected.
  void Move(eng::Vec2 direction);

 private:
  static constexpr size_t kHistory = 8;
  std::vector<eng::Handle<eng::Button>> m_pHistory;  // buttons selected lately, newest last
  bool m_bHeld = false;
};

}  // namespace core
