#pragma once
// What the number widgets share: which digit each slot shows, where the row of slots sits,
// the grouped text of the comma widget, and the sprite slots the sprite widgets make for
// themselves. Slot 0 is the units digit.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/render/sprite_renderer.h"

namespace frontend {

enum class NumberAlign : int { LEFT = 0, CENTER = 1, RIGHT = 2 };

// Render layers of the widgets that draw on a fixed layer, by the names the scenes use.
inline constexpr int kNumberLayer = 8;    // "number"
inline constexpr int kBonusUiLayer = 9;   // "bonus_ui"

// The digits of the shown slots, units first: the value's own digits (the lowest `slots` of
// them), then "0" up to and including slot `zeroDigit`. Every slot past the result is hidden,
// so the shown slots are always 0 to size - 1. A value below 1 has no digits of its own.
std::vector<int> SlotDigits(int value, int slots, int zeroDigit);

// Local x of slot k when n slots are shown: RIGHT ends the row at 0 and grows to the left,
// CENTER centres it on 0, LEFT puts the leading digit at `width` and the units at n * width.
// Any other alignment value puts every slot at 0.
float SlotX(NumberAlign align, int width, int n, int k);

// The value with its thousands grouped by ",": 1234567 -> "1,234,567", -1000 -> "-1,000".
std::string GroupedText(int value);

// Local x of each character of a grouped text, in reading order. Next to a separator the
// pitch is jumWidth; CENTER keeps the row's historical offset, which the scenes' art is
// placed for.
std::vector<float> GroupedRowX(std::string_view shown, int width, int jumWidth, NumberAlign align);

// Sprite name of a grouped-text character: "jum" for the separator, else the character.
std::string GroupedSpriteName(char c);

// The slots of a sprite widget: children "0", "1", ... of owner, each with a sprite from the
// collection of the sprite on owner (the template, whose own drawing is switched off), its
// sorting order, scale (scale, scale, 1) unless scale is 0, and the layer when given.
std::vector<eng::Handle<eng::SpriteRenderer>> CreateDigitSprites(eng::GameObject& owner, int count, float scale,
                                                                 std::optional<int> layer);

// Shows a slot with the named sprite, or hides it (its object is switched off).
void ShowSlot(eng::SpriteRenderer& slot, std::string_view spriteName);
void HideSlot(eng::SpriteRenderer& slot);

// Moves an object along x only.
inline void PlaceX(eng::GameObject& o, float x) { o.localPosition.x = x; }

// The name of a digit 0..9 as a sprite name, without building a string each time.
std::string_view DigitName(int digit);

}  // namespace frontend
