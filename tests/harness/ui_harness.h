#pragma once
// UI helpers for tests: press buttons and read labels by object name, drive the pointer in
// canvas units, type text.
#include <string>

#include "engine/math.h"
#include "harness/harness.h"

namespace eng {
class Button;
}

namespace test {

// Clicks the button on the named object now (its handler runs before this returns), as a
// player's click would. False when no such object has a button, or when it is hidden,
// disabled or not interactable. With several objects of that name, the first pressable wins.
bool ClickButton(Harness& h, const std::string& objectName);
// The named object's button, or null.
eng::Button* FindButton(Harness& h, const std::string& objectName);

// The text of the label on the named object (or its first label below it); "" when missing.
std::string LabelText(Harness& h, const std::string& objectName);

// A canvas point (1920 by 1080 units, origin at the centre, y up) in output pixels of the
// world's renderer (1920 by 1080 when it has none).
eng::Vec2 CanvasToPixels(Harness& h, eng::Vec2 canvas);
// A real pointer click through the event system: move, press, one frame, release, one frame.
void PointerClick(Harness& h, eng::Vec2 canvas);
// Text typed on the keyboard, delivered to the focused field on the next frame.
void TypeText(Harness& h, const std::string& utf8);

}  // namespace test
