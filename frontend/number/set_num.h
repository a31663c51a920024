#pragma once
// A ten-digit animated object: one child object per digit 0..9, each with its own named-sprite
// animation. ShowNumber shows the one digit, from the start of its animation.
#include <array>

#include "engine/object.h"

class SetNum : public eng::Script {
 public:
  std::array<eng::Handle<eng::GameObject>, 10> m_pNum;  // digit d's object, each with a SprAniMgr

  // Hides all ten, shows the digit's object and rewinds its animation. A digit outside 0..9,
  // or one with no object, leaves all ten hidden (logged).
  void ShowNumber(int digit);
};
