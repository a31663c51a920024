/*
 * Turns the animation text of one character into an AniSpec and a ColSpec, or into a list of
 * errors. Run feeds the text line by line to Line, which splits it with Tokenize, checks the
 * fields and collects them per sequence in seqs_; Finish then checks what needs the whole text and
 * builds both specs. Reading goes on after a bad line, so one run can report several mistakes, and
 * any error leaves both specs empty. The lines frame, last and hit belong to the sequence in
 * current_, so a seq line must come before them.
 */
#include "fight/anim/anim_source.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

#include "fight/anim/col_table.h"
#include "fight/anim/frame_ani.h"
#include "fight/anim/parse.h"

namespace fight {
namespace {

constexpr int kMaxCount = 32767;
// Far above any character's needs; keeps a typo from asking for gigabytes.
constexpr long long kMaxCells = 1 << 20;

// quoted serves one check: a quoted text cannot stand as the keyword of a line. Numbers and names
// are read the same with or without quotes.
struct Token {
  std::string text;
  bool quoted = false;
};

struct SrcFrame {
  int sprite = 0;
  int x = 0, y = 0, ticks = 0;
};

struct SrcHit {
  ColRecord box;
  int line = 0;
};

struct SrcSeq {
  int line = 0;
  std::vector<SrcFrame> frames;  // pictures and holds
  int emptyCells = 0;             // trailing "none" cells
  int lastLine = 0;
  std::optional<int> last;
  std::map<int, SrcHit> hits;
};

class Compiler {
 public:
  explicit Compiler(std::string_view file) : file_(file) {}

  // Lines are numbered from 1, and a last line without a newline is read too. The result is moved
  // out at the end, so a Compiler serves one Run.
  AnimSourceResult Run(std::string_view text) {
    int line = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      ++line;
      Line(text.substr(start, end - start), line);
      if (end == text.size()) break;
      start = end + 1;
    }
    Finish();
    // Finish reports against lines already passed, so errors are put back in line order; the
    // stable sort keeps those of one line in the order found.
    std::stable_sort(errors_.begin(), errors_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [l, msg] : errors_) result_.errors.push_back(file_ + ":" + std::to_string(l) + ": " + msg);
    return std::move(result_);
  }

 private:
  void Error(int line, std::string msg) { errors_.emplace_back(line, std::move(msg)); }

  // Blanks, '#' and '"' end a bare word, while inside quotes blanks and '#' are plain text and
  // there is no escape for '"'. The line seq 3 "low kick" # x gives seq, 3 and low kick. A false
  // return means the error is already recorded.
  bool Tokenize(std::string_view s, int line, std::vector<Token>& out) {
    std::size_t i = 0;
    while (i < s.size()) {
      const char c = s[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '#') {
        break;
      } else if (c == '"') {
        const std::size_t close = s.find('"', i + 1);
        if (close == std::string_view::npos) {
          Error(line, "unterminated quoted text");
          return false;
        }
        out.push_back({std::string(s.substr(i + 1, close - i - 1)), true});
        i = close + 1;
      } else {
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r' && s[j] != '#' && s[j] != '"') ++j;
        out.push_back({std::string(s.substr(i, j - i)), false});
        i = j;
      }
    }
    return true;
  }

  // A whole signed 16-bit number, or an error naming what it was meant to be.
  std::optional<int> Int(const Token& t, int line, const char* what, int min = -32768, int max = 32767) {
    int v = 0;
    const char* b = t.text.data();
    const char* e = b + t.text.size();
    auto [p, ec] = std::from_chars(b, e, v);
    // p stops at the first character that is not part of the number, so 12a is refused here. A
    // number too long for int still has p at the end and goes on to the range message below.
    if (t.text.empty() || ec == std::errc::invalid_argument || p != e) {
      Error(line, std::string(what) + " '" + t.text + "' is not a whole number");
      return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range || v < min || v > max) {
      Error(line, std::string(what) + " " + t.text + " is outside " + std::to_string(min) + ".." + std::to_string(max));
      return std::nullopt;
    }
    return v;
  }

  bool Text(const Token& t, int line, const char* what) {
    if (t.text.empty()) {
      Error(line, std::string("empty text value for the ") + what);
      return false;
    }
    return true;
  }

  // t[0] is the keyword and is not counted; t must hold at least that, or the unsigned size() - 1
  // would wrap.
  bool Count(const std::vector<Token>& t, std::size_t min, std::size_t max, int line, const char* usage) {
    if (t.size() - 1 < min || t.size() - 1 > max) {
      Error(line, std::string("expected ") + usage);
      return false;
    }
    return true;
  }

  SrcSeq* Current(int line, const std::string& keyword) {
    if (!current_) Error(line, "'" + keyword + "' before any 'seq'");
    return current_;
  }

  void Line(std::string_view raw, int line) {
    std::vector<Token> t;
    if (!Tokenize(raw, line, t) || t.empty()) return;
    const std::string& k = t[0].text;
    if (t[0].quoted) {
      Error(line, "a line starts with a keyword, not a quoted text");
    } else if (k == "sequences" || k == "cells") {
      if (!Count(t, 1, 1, line, (k + " COUNT").c_str())) return;
      auto& slot = k == "sequences" ? sequences_ : cells_;
      auto& slotLine = k == "sequences" ? sequencesLine_ : cellsLine_;
      if (slot) return Error(line, "'" + k + "' given twice (first on line " + std::to_string(slotLine) + ")");
      // The slot is filled only by a valid number, so a bad first line does not make a later good
      // one count as given twice.
      if (auto v = Int(t[1], line, k.c_str(), 0, kMaxCount)) {
        slot = *v;
        slotLine = line;
      }
    } else if (k == "seq") {
      if (!Count(t, 1, 2, line, "seq NUMBER [name]")) return;
      // Dropped before the checks that follow: if one of them refuses this line, the frames under
      // it are reported too and not added to the sequence before it.
      current_ = nullptr;
      if (t.size() == 3 && !Text(t[2], line, "sequence name")) return;
      // The count is the highest number plus 1 and must itself stay within kMaxCount, hence one
      // less here.
      auto n = Int(t[1], line, "sequence number", 0, kMaxCount - 1);
      if (!n) return;
      auto [it, fresh] = seqs_.try_emplace(*n);
      if (!fresh) return Error(line, "sequence " + t[1].text + " given twice (first on line " +
                                         std::to_string(it->second.line) + ")");
      it->second.line = line;
      // A std::map does not move its elements on insert, so this pointer stays good while later
      // sequences are added.
      current_ = &it->second;
    } else if (k == "frame") {
      SrcSeq* s = Current(line, k);
      if (!s || !Count(t, 4, 4, line, "frame SPRITE X Y TICKS")) return;
      if (t[1].text == "none") {
        ++s->emptyCells;
        return;
      }
      SrcFrame f;
      if (t[1].text == "hold") {
        f.sprite = FrameAni::kHoldSprite;
      } else if (auto v = Int(t[1], line, "sprite number", 0, kMaxCount)) {
        f.sprite = *v;
      } else {
        return;
      }
      auto x = Int(t[2], line, "x offset");
      auto y = Int(t[3], line, "y offset");
      auto ticks = Int(t[4], line, "duration");
      if (ticks && *ticks < 0) return Error(line, "negative duration " + t[4].text + " (ticks are 0 or more)");
      if (!x || !y || !ticks) return;
      if (s->emptyCells > 0)
        return Error(line, "frame cell without a picture in the middle of a sequence ('none' must come last)");
      f.x = *x;
      f.y = *y;
      f.ticks = *ticks;
      s->frames.push_back(f);
    } else if (k == "last") {
      SrcSeq* s = Current(line, k);
      if (!s || !Count(t, 1, 1, line, "last FRAME")) return;
      if (s->last) return Error(line, "'last' given twice for this sequence");
      if (auto v = Int(t[1], line, "last frame", 0, kMaxCount)) {
        s->last = *v;
        s->lastLine = line;
      }
    } else if (k == "hit") {
      SrcSeq* s = Current(line, k);
      if (!s || !Count(t, 6, 7, line, "hit FRAME ATTACK X1 Y1 X2 Y2 [VALUE]")) return;
      auto frame = Int(t[1], line, "frame", 0, kMaxCount);
      auto attack = Int(t[2], line, "attack");
      auto x1 = Int(t[3], line, "x1");
      // Heights are negated when stored, and -32768 negated would be 32768, past 16 bits; so the
      // lowest height is -32767.
      auto y1 = Int(t[4], line, "y1", -32767);
      auto x2 = Int(t[5], line, "x2");
      auto y2 = Int(t[6], line, "y2", -32767);
      if (!frame || !attack || !x1 || !y1 || !x2 || !y2) return;
      // The overlap tests want the low corner first; a swapped pair would never hit.
      if (*x1 > *x2 || *y1 > *y2) return Error(line, "hit box corners go from X1 Y1 (back, low) to X2 Y2 (front, high)");
      SrcHit h;
      h.line = line;
      // The source gives heights above the feet; the table stores them as the players read
      // them (top = feet - Y), so a box above the feet is stored with negative Y.
      h.box = ColRecord{*attack, *x1, -*y1, *x2, -*y2, "0"};
      if (t.size() == 8) {
        if (!Text(t[7], line, "hit value")) return;
        if (t[7].text.size() > static_cast<std::size_t>(Parse::kMaxStringBytes))
          return Error(line, "hit value is over " + std::to_string(Parse::kMaxStringBytes) + " bytes");
        // The table loader reads this field with the same parser and refuses the whole table on a
        // bad value, so it is checked here, where the line is known.
        if (!ParseDecimalText(t[7].text)) return Error(line, "hit value '" + t[7].text + "' is not a decimal number");
        h.box.text = t[7].text;
      }
      auto [it, fresh] = s->hits.try_emplace(*frame, h);
      if (!fresh)
        return Error(line, "a second hit box for frame " + t[1].text + " (first on line " +
                               std::to_string(it->second.line) + ")");
    } else {
      Error(line, "unknown keyword '" + k + "'");
    }
  }

  void Finish() {
    if (seqs_.empty()) {
      if (errors_.empty()) Error(1, "no sequences");
      return;
    }
    // The map is ordered by number, so its last key is the highest. With seq 3 alone the count is
    // 4, and sequences 0 to 2 are written empty; a larger 'sequences' adds empty ones at the end.
    const int highest = seqs_.rbegin()->first;
    int seqCount = highest + 1;
    if (sequences_) {
      if (*sequences_ < seqCount)
        Error(sequencesLine_, "sequences " + std::to_string(*sequences_) + " leaves out sequence " +
                                  std::to_string(highest) + " (line " + std::to_string(seqs_.rbegin()->second.line) +
                                  ")");
      seqCount = std::max(seqCount, *sequences_);
    }
    int longest = 0;
    for (auto& [n, s] : seqs_) longest = std::max(longest, static_cast<int>(s.frames.size()) + s.emptyCells);
    int cellCount = longest;
    if (cells_) {
      for (auto& [n, s] : seqs_) {
        const int used = static_cast<int>(s.frames.size()) + s.emptyCells;
        if (used > *cells_)
          Error(s.line, "sequence " + std::to_string(n) + " has " + std::to_string(used) + " cells, more than the " +
                            std::to_string(*cells_) + " of 'cells' (line " + std::to_string(cellsLine_) + ")");
      }
      cellCount = std::max(cellCount, *cells_);
    }
    // Tested before the specs below make room for the full grid, which can be far larger than the
    // cells given: one long sequence sets the width of every row.
    if (static_cast<long long>(seqCount) * cellCount > kMaxCells)
      Error(1, std::to_string(seqCount) + " sequences of " + std::to_string(cellCount) + " cells is over the limit of " +
                   std::to_string(kMaxCells) + " cells");
    // Both checks go by frames, hold included and none excluded. With 3 frames, last and hit take
    // 0 to 2; a sequence without frames takes neither.
    for (auto& [n, s] : seqs_) {
      const int frames = static_cast<int>(s.frames.size());
      if (s.last && *s.last >= frames)
        Error(s.lastLine, "last frame " + std::to_string(*s.last) + " is past the " + std::to_string(frames) +
                              " frames of sequence " + std::to_string(n));
      for (auto& [f, h] : s.hits)
        if (f >= frames)
          Error(h.line, "hit box for frame " + std::to_string(f) + ", but sequence " + std::to_string(n) + " has " +
                            std::to_string(frames) + " frames");
    }
    if (!errors_.empty()) return;

    // The new cells are already empty (sprite -1) and the boxes have attack 0, so only what the
    // source gives has to be filled in.
    AniSpec ani(seqCount, cellCount);
    ColSpec col(seqCount, cellCount);
    for (auto& [n, s] : seqs_) {
      for (std::size_t j = 0; j < s.frames.size(); ++j) {
        const SrcFrame& f = s.frames[j];
        ani.Cell(n, static_cast<int>(j)) = AniCell{f.sprite, f.x, 0, f.y, f.ticks};
      }
      const int frames = static_cast<int>(s.frames.size());
      ani.lastFrames[static_cast<std::size_t>(n)] = s.last ? *s.last : std::max(frames - 1, 0);
      for (auto& [f, h] : s.hits) col.Box(n, f) = h.box;
    }
    result_.ani = std::move(ani);
    result_.col = std::move(col);
  }

  std::string file_;
  AnimSourceResult result_;
  std::vector<std::pair<int, std::string>> errors_;
  std::map<int, SrcSeq> seqs_;
  SrcSeq* current_ = nullptr;
  std::optional<int> sequences_, cells_;
  int sequencesLine_ = 0, cellsLine_ = 0;
};

}  // namespace

AnimSourceResult CompileAnimSource(std::string_view text, std::string_view fileName) {
  return Compiler(fileName).Run(text);
}

}  // namespace fight
