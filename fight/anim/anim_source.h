#pragma once
// The readable animation source of one character, compiled into the two binary resources.
//
//   # comments run from '#' to the end of the line; texts with blanks go in double quotes
//   sequences 12          optional: number of sequences (default: highest seq number + 1)
//   cells 8               optional: frame cells per sequence (default: the longest sequence)
//   seq 3 punch           starts sequence 3; the name is for readers only
//   frame 12 -4 0 2       sprite x y ticks; sprite "hold" holds time without a picture,
//                         "none" is an empty cell (only at the end of a sequence)
//   last 2                optional: the last frame played (default: the sequence's last frame)
//   hit 1 3 20 60 70 90 0.5   frame attack x1 y1 x2 y2 [value, default 0]: x from the feet
//                         toward the facing, y as height above the feet, (x1, y1) the back low
//                         corner; stored with the heights negated (the table's y is feet - Y)
//
// Sequences not given are empty; a frame without a hit line has attack 0 and no edges. The
// hit-box table has one row per sequence and one box per cell.
#include <string>
#include <string_view>
#include <vector>

#include "fight/anim/anim_writer.h"

namespace fight {

struct AnimSourceResult {
  AniSpec ani;
  ColSpec col;
  std::vector<std::string> errors;  // "file:line: reason", in line order
  bool ok() const { return errors.empty(); }
};

AnimSourceResult CompileAnimSource(std::string_view text, std::string_view fileName);

}  // namespace fight
