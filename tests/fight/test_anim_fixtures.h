#pragma once
// Small builders shared by the animation tests.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "fight/anim/anim_writer.h"
#include "fight/anim/col_table.h"
#include "fight/anim/frame_ani.h"

namespace animtest {

using Bytes = std::vector<std::uint8_t>;

// Signed 16-bit values, little-endian, written by hand (not through Parse) so the tests
// check the layout independently of the code under test.
inline Bytes Le16(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  }
  return out;
}

inline void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

inline void Append(Bytes& to, const std::string& text) { to.insert(to.end(), text.begin(), text.end()); }

inline void Put16(Bytes& b, std::size_t pos, int v) {
  b.at(pos) = static_cast<std::uint8_t>(v & 0xFF);
  b.at(pos + 1) = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// One sequence per entry: every frame gets the same duration, sprites numbered from 10 * seq.
inline fight::AniSpec UniformAni(std::initializer_list<int> frameCounts, int duration, int cells = 0) {
  int longest = 0;
  for (int n : frameCounts) longest = n > longest ? n : longest;
  fight::AniSpec spec(static_cast<int>(frameCounts.size()), cells > longest ? cells : longest);
  int s = 0;
  for (int n : frameCounts) {
    for (int j = 0; j < n; ++j) spec.Cell(s, j) = fight::AniCell{10 * s + j, j, 0, -j, duration};
    spec.lastFrames[static_cast<std::size_t>(s)] = n > 0 ? n - 1 : 0;
    ++s;
  }
  return spec;
}

inline bool Load(fight::FrameAni& ani, const Bytes& bytes) { return ani.LoadBytes(bytes, "ani_"); }
inline bool Load(fight::FrameAni& ani, const fight::AniSpec& spec) { return Load(ani, fight::WriteFrameAni(spec)); }
inline bool Load(fight::ColTable& col, const Bytes& bytes) { return col.LoadBytes(bytes); }

}  // namespace animtest
