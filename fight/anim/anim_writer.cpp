/*
 * Turns an AniSpec or a ColSpec into the bytes of its resource. Each writer first checks the
 * counts against the lists, then sizes the buffer once and fills it front to back, with p advanced
 * by what Parse returns for each field. The order of the fields is the one FrameAni::LoadBytes and
 * ColTable::LoadBytes read, so a change here needs the same change there.
 */
#include "fight/anim/anim_writer.h"

#include <stdexcept>

#include "fight/anim/parse.h"

namespace fight {
namespace {

int Fit16(int v, const char* what) {
  if (v < -32768 || v > 32767)
    throw std::invalid_argument(std::string(what) + " " + std::to_string(v) + " does not fit 16 bits");
  return v;
}

}  // namespace

// A count of 0 or less gives empty lists but is kept as given, so the writers can refuse a
// negative one.
AniSpec::AniSpec(int seqs, int cellsPerSeq)
    : seqCount(seqs),
      cellCount(cellsPerSeq),
      cells(static_cast<std::size_t>(seqs > 0 && cellsPerSeq > 0 ? seqs * cellsPerSeq : 0)),
      lastFrames(static_cast<std::size_t>(seqs > 0 ? seqs : 0), 0) {}

// Cells lie sequence after sequence: with 8 cells each, cell 2 of sequence 3 is 3 * 8 + 2 = 26.
// at() checks against the whole list only, so cell must be below cellCount.
AniCell& AniSpec::Cell(int seq, int cell) { return cells.at(static_cast<std::size_t>(seq * cellCount + cell)); }

ColSpec::ColSpec(int rows, int boxesPerRow)
    : rowCount(rows),
      boxCount(boxesPerRow),
      boxes(static_cast<std::size_t>(rows > 0 && boxesPerRow > 0 ? rows * boxesPerRow : 0)) {}

ColRecord& ColSpec::Box(int row, int box) { return boxes.at(static_cast<std::size_t>(row * boxCount + box)); }

std::vector<std::uint8_t> WriteFrameAni(const AniSpec& spec) {
  Fit16(spec.seqCount, "sequence count");
  Fit16(spec.cellCount, "cell count");
  if (spec.seqCount < 0 || spec.cellCount < 0) throw std::invalid_argument("negative counts");
  const std::size_t s = static_cast<std::size_t>(spec.seqCount);
  const std::size_t cellTotal = s * static_cast<std::size_t>(spec.cellCount);
  if (spec.cells.size() != cellTotal || spec.lastFrames.size() != s)
    throw std::invalid_argument("cell or last-frame list does not match the counts");

  // Four bytes of counts, 2 per last frame and 10 per cell (sprite 2, offsets 6, duration 2): 2
  // sequences of 3 cells take 4 + 4 + 60 = 68.
  std::vector<std::uint8_t> out(4 + 2 * s + 10 * cellTotal);
  Parse w;
  int p = 0;
  p += w.SetShort(spec.seqCount, out, p);
  p += w.SetShort(spec.cellCount, out, p);
  for (const AniCell& c : spec.cells) p += w.SetShort(Fit16(c.sprite, "sprite"), out, p);
  for (int last : spec.lastFrames) p += w.SetShort(Fit16(last, "last frame"), out, p);
  for (const AniCell& c : spec.cells) {
    p += w.SetShort(Fit16(c.x, "x offset"), out, p);
    p += w.SetShort(Fit16(c.unused, "offset"), out, p);
    p += w.SetShort(Fit16(c.y, "y offset"), out, p);
  }
  for (const AniCell& c : spec.cells) p += w.SetShort(Fit16(c.duration, "duration"), out, p);
  return out;
}

std::vector<std::uint8_t> WriteColTable(const ColSpec& spec) {
  Fit16(spec.rowCount, "row count");
  Fit16(spec.boxCount, "box count");
  if (spec.rowCount < 0 || spec.boxCount < 0) throw std::invalid_argument("negative counts");
  const std::size_t total = static_cast<std::size_t>(spec.rowCount) * static_cast<std::size_t>(spec.boxCount);
  if (spec.boxes.size() != total) throw std::invalid_argument("box list does not match the counts");

  std::size_t size = 4;
  for (const ColRecord& b : spec.boxes) {
    if (b.text.size() > static_cast<std::size_t>(Parse::kMaxStringBytes))
      throw std::invalid_argument("box text of " + std::to_string(b.text.size()) + " bytes is over the limit");
    // Five values and the text length take 12 bytes, so a box with text 0 takes 13.
    size += 12 + b.text.size();
  }
  std::vector<std::uint8_t> out(size);
  Parse w;
  int p = 0;
  p += w.SetShort(spec.rowCount, out, p);
  p += w.SetShort(spec.boxCount, out, p);
  for (const ColRecord& b : spec.boxes) {
    p += w.SetShort(Fit16(b.attack, "attack"), out, p);
    p += w.SetShort(Fit16(b.x1, "x1"), out, p);
    p += w.SetShort(Fit16(b.y1, "y1"), out, p);
    p += w.SetShort(Fit16(b.x2, "x2"), out, p);
    p += w.SetShort(Fit16(b.y2, "y2"), out, p);
    p += w.SetString(b.text, out, p);
  }
  return out;
}

}  // namespace fight
