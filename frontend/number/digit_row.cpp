/*
 * Turns a number into digits or grouped text, computes where each slot sits, and builds and
 * switches the sprites that show it. The functions hold no state: a widget creates its slots once,
 * then on each redraw asks for the content, lays it out by the number of slots shown and shows or
 * hides each slot. Plain digits run units first, while grouped text runs in reading order, so
 * their layouts are separate functions and must not be mixed.
 */
#include "frontend/number/digit_row.h"

#include <cstdint>

#include "engine/log.h"
#include "engine/render/sprite_atlas.h"
#include "engine/world.h"

namespace frontend {

std::vector<int> SlotDigits(int value, int slots, int zeroDigit) {
  std::vector<int> digits;
  // The divisor is 64-bit: a widget with more than ten slots would overflow 10^k in an int.
  int64_t divisor = 1;
  for (int k = 0; k < slots; ++k) {
    // 305 with zeroDigit 0 gives quotients 305, 30, 3 and 0, hence {5, 0, 3}. Testing the quotient
    // and not the digit keeps the inner zero, and the first empty slot past zeroDigit ends the
    // row.
    const int64_t q = divisor > 0 ? static_cast<int64_t>(value) / divisor : 0;
    if (q >= 1)
      digits.push_back(static_cast<int>(q % 10));
    else if (k <= zeroDigit)
      digits.push_back(0);
    else
      break;
    if (divisor <= INT64_MAX / 10)
      divisor *= 10;
    else
      divisor = 0;  // past every int: the remaining slots hold nothing of the value
  }
  return digits;
}

// Slot 0 is the rightmost, so x falls by one width per slot. Three slots of width 16 sit at 48,
// 32, 16 for LEFT, 16, 0, -16 for CENTER and 0, -16, -32 for RIGHT.
float SlotX(NumberAlign align, int width, int n, int k) {
  const float w = static_cast<float>(width);
  float start;
  switch (align) {
    case NumberAlign::LEFT:
      start = w * static_cast<float>(n);
      break;
    case NumberAlign::CENTER:
      start = w * static_cast<float>(n - 1) * 0.5f;
      break;
    case NumberAlign::RIGHT:
      start = 0;
      break;
    default:
      return 0;
  }
  return start - w * static_cast<float>(k);
}

std::string GroupedText(int value) {
  // Through 64 bits so that the lowest int has a magnitude too.
  int64_t v = value;
  const bool negative = v < 0;
  if (negative) v = -v;
  std::string digits = std::to_string(v);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) out.push_back('-');
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: "1234567" gets one at i = 1 and
    // i = 4. The i > 0 test keeps "123" from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

// For "1,234" with width 16 and jumWidth 20 the pitches are 20, 20, 16, 16, so LEFT gives 16, 36,
// 56, 72, 88 and RIGHT gives -72, -52, -32, -16, 0.
std::vector<float> GroupedRowX(std::string_view shown, int width, int jumWidth, NumberAlign align) {
  const int n = static_cast<int>(shown.size());
  std::vector<float> x(static_cast<size_t>(n), 0.0f);
  if (n == 0) return x;
  auto sep = [&](int j) { return shown[static_cast<size_t>(j)] == ','; };
  int c = 0;
  for (int j = 0; j < n; ++j) c += sep(j) ? 1 : 0;
  // A minus sign counts as a digit here, since only commas are separators.
  const int d = n - c;
  // The pitch after slot j. From the last digit on only slot j itself is looked at, which
  // matters only when a cut-off text ends in a separator.
  auto dist = [&](int j) {
    const bool wide = sep(j) || (j < d - 1 && sep(j + 1));
    return static_cast<float>(wide ? jumWidth : width);
  };
  const float w = static_cast<float>(width);
  switch (align) {
    case NumberAlign::CENTER:
    case NumberAlign::LEFT: {
      x[0] = align == NumberAlign::LEFT
                 ? w
                 : -(w * static_cast<float>(d - 1) * 0.5f +
                     static_cast<float>(width / 2) * static_cast<float>(c - 1) * 0.5f);
      for (int j = 1; j < n; ++j) x[static_cast<size_t>(j)] = x[static_cast<size_t>(j - 1)] + dist(j - 1);
      break;
    }
    case NumberAlign::RIGHT:
      x[static_cast<size_t>(n - 1)] = 0;
      // Filled from the end backwards, because each position is measured from its right neighbour.
      for (int j = n - 2; j >= 0; --j) x[static_cast<size_t>(j)] = x[static_cast<size_t>(j + 1)] - dist(j);
      break;
    default:
      break;  // all at 0
  }
  return x;
}

std::string GroupedSpriteName(char c) { return c == ',' ? std::string("jum") : std::string(1, c); }

std::string_view DigitName(int digit) {
  static constexpr std::string_view kNames[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  return digit >= 0 && digit <= 9 ? kNames[digit] : std::string_view();
}

std::vector<eng::Handle<eng::SpriteRenderer>> CreateDigitSprites(eng::GameObject& owner, int count, float scale,
                                                                 std::optional<int> layer) {
  std::vector<eng::Handle<eng::SpriteRenderer>> slots;
  eng::SpriteRenderer* templ = owner.GetScript<eng::SpriteRenderer>();
  if (!templ)
    eng::LogWarning("number widget '" + owner.name + "' has no sprite to copy; its digits draw nothing");
  std::string atlasPath = templ ? templ->atlasPath() : std::string();
  std::shared_ptr<const eng::SpriteAtlas> atlas = atlasPath.empty() ? nullptr : eng::SpriteAtlas::Load(atlasPath);
  for (int k = 0; k < count; ++k) {
    eng::GameObject* child = owner.world().CreateObject(std::to_string(k), &owner);
    child->localPosition = {0, 0, 0};
    child->localRotation = 0;
    child->localScale = scale != 0 ? eng::Vec3{scale, scale, 1} : eng::Vec3{1, 1, 1};
    if (layer) child->layer = *layer;
    auto* spr = child->AddScript<eng::SpriteRenderer>();
    // The first atlas sprite is only a placeholder until ShowSlot names the real one.
    if (atlas && atlas->count() > 0)
      spr->SetSprite(eng::Sprite(atlas, 0));
    else if (!atlasPath.empty())
      spr->SetSprite(atlasPath, "");  // keeps the collection for the digits' names
    if (templ) spr->sortingOrder = templ->sortingOrder;
    slots.emplace_back(spr);
  }
  // Only the renderer is disabled, not its object, which is the parent of all the slots.
  if (templ) templ->SetEnabled(false);
  return slots;
}

void ShowSlot(eng::SpriteRenderer& slot, std::string_view spriteName) {
  slot.gameObject()->SetActive(true);
  slot.SetSpriteName(spriteName);
}

void HideSlot(eng::SpriteRenderer& slot) { slot.gameObject()->SetActive(false); }

}  // namespace frontend
