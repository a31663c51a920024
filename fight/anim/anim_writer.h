#pragma once
// Writes the binary animation and hit-box resources: used by the animation compiler and by
// the tests for their fixtures, so both make exactly what the loaders read.
#include <cstdint>
#include <string>
#include <vector>

namespace fight {

// One cell of the animation resource. sprite: a number >= 0, -2 (holds time, no picture) or
// -1 (no frame; such cells belong at the end of a sequence).
struct AniCell {
  int sprite = -1;
  int x = 0;
  int unused = 0;  // the middle offset of the triple, which the player does not keep
  int y = 0;
  int duration = 0;
};

struct AniSpec {
  int seqCount = 0;
  int cellCount = 0;
  std::vector<AniCell> cells;  // seqCount * cellCount, sequence 0's cells first
  std::vector<int> lastFrames;  // one per sequence

  AniSpec() = default;
  AniSpec(int seqs, int cellsPerSeq);
  AniCell& Cell(int seq, int cell);
};

struct ColRecord {
  int attack = 0;
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  std::string text = "0";
};

struct ColSpec {
  int rowCount = 0;
  int boxCount = 0;
  std::vector<ColRecord> boxes;  // rowCount * boxCount, row 0's boxes first

  ColSpec() = default;
  ColSpec(int rows, int boxesPerRow);
  ColRecord& Box(int row, int box);
};

// Throw std::invalid_argument when a count or value does not fit its signed 16 bits, when the
// lists do not match the counts, or when a text is over what the reader takes.
std::vector<std::uint8_t> WriteFrameAni(const AniSpec& spec);
std::vector<std::uint8_t> WriteColTable(const ColSpec& spec);

}  // namespace fight
