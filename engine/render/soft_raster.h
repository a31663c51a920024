#pragma once
// The offscreen back-end's own drawing: rectangle fills, upright blits (native size, scaled,
// mirrored, tinted) and turned quads, blended straight-alpha "over" into an ARGB8888 picture.
// Commands are recorded during the frame and drawn in horizontal strips of rows by workers (one
// a band), while recording goes on or once it is done; every strip runs every command in record
// order clipped to its own rows, so the picture is the same whatever the number of bands. SDL's
// own software blits of blended, tinted or scaled pictures run through its generic per-pixel
// loops at several nanoseconds a pixel.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/math.h"

struct SDL_Surface;

namespace eng {

// Integer pixel rectangle [x0, x1) x [y0, y1).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  PixelBox Intersect(const PixelBox& o) const;
  bool operator==(const PixelBox&) const = default;
};

// A picture the rasteriser reads: ARGB8888 texels, its own copy or borrowed from a surface that
// something else keeps. Each row is split at load into runs of clear, opaque and mixed texels,
// so drawing copies opaque runs and skips clear ones instead of blending every texel.
struct SoftTexture {
  enum Alpha : uint16_t { kClear = 0, kOpaque = 1, kMixed = 2 };

  int w = 0, h = 0;
  int stride = 0;  // texels from one row to the next
  const uint32_t* texels = nullptr;
  bool linear = false;  // filtered smoothly when drawn at another size

  const uint32_t* Row(int y) const { return texels + static_cast<size_t>(y) * static_cast<size_t>(stride); }
  size_t bytes() const { return own_.size() * sizeof(uint32_t) + runs_.size() * sizeof(uint16_t); }
  // Whether every texel inside src is opaque.
  bool Opaque(PixelBox src) const;
  // Walks a row's runs from the one holding texel x.
  class RunCursor {
   public:
    RunCursor(const uint16_t* it, const uint16_t* last, int w) : it_(it), last_(last), w_(w) {}
    Alpha kind() const { return static_cast<Alpha>(*it_ & 3u); }
    int start() const { return it_ < last_ ? *it_ >> 2 : w_; }
    int end() const { return it_ + 1 < last_ ? it_[1] >> 2 : w_; }
    void Next() { ++it_; }

   private:
    const uint16_t* it_;
    const uint16_t* last_;
    int w_;
  };
  RunCursor RunsFrom(int y, int x) const {
    static constexpr uint16_t kAllMixed = kMixed;
    if (rowRuns_.empty()) return {&kAllMixed, &kAllMixed + 1, w};
    const uint16_t* first = runs_.data() + rowRuns_[static_cast<size_t>(y)];
    const uint16_t* last = runs_.data() + rowRuns_[static_cast<size_t>(y) + 1];
    // The last run starting at or before x: a plain scan of a short row beats a search.
    if (last - first > 16) first = std::upper_bound(first, last, x, [](int v, uint16_t r) { return v < (r >> 2); }) - 1;
    while (first + 1 < last && (first[1] >> 2) <= x) ++first;
    return {first, last, w};
  }

  // A copy of the surface's picture; null when the surface cannot be read. Without runs every
  // texel is blended (tests compare the two).
  static std::shared_ptr<SoftTexture> FromSurface(SDL_Surface* s, bool findRuns = true);
  // The surface's own texels, read in place while `owner` lives; null unless the surface is an
  // unlocked ARGB8888 one.
  static std::shared_ptr<SoftTexture> Borrow(SDL_Surface* s, std::shared_ptr<const void> owner);

 private:
  void FindRuns();
  std::vector<uint32_t> own_;
  std::shared_ptr<const void> owner_;
  // Row y's runs are runs_[rowRuns_[y]] .. runs_[rowRuns_[y + 1]], each (start x << 2) | kind.
  std::vector<uint32_t> rowRuns_;
  std::vector<uint16_t> runs_;
};

// 8-bit colour: a fill's colour or a texture's colour and alpha multipliers.
struct Rgba8 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool white() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

class SoftRaster {
 public:
  SoftRaster();
  ~SoftRaster();
  SoftRaster(const SoftRaster&) = delete;
  SoftRaster& operator=(const SoftRaster&) = delete;

  // The picture drawn into; pitch in bytes. Cleared of pending commands.
  void SetTarget(uint32_t* pixels, int w, int h, int pitch);
  // Bands drawn in parallel; 0 picks one per core (at most 8) for big pictures.
  void SetBands(int n) { bandsWanted_ = n; }
  int bands() const;
  // Whether workers draw while recording goes on, or only once the frame is recorded. Drawing
  // early pays on a machine with cores to spare; on a busy one the workers take cores from the
  // recording thread, so by default each frame takes whichever way the last frames showed to
  // be quicker. The picture is the same either way.
  enum class Overlap : uint8_t { Auto, Always, Never };
  void SetOverlap(Overlap o) { overlapWanted_ = o; }

  // Whole-pixel rectangles; a fill with alpha 255 replaces, else blends.
  void Fill(PixelBox dst, Rgba8 c, PixelBox clip);
  // src (texels) stretched onto dst (pixels) with nearest sampling, mirrored as asked.
  void Blit(const SoftTexture* tex, PixelBox src, PixelBox dst, bool flipX, bool flipY, Rgba8 mod, PixelBox clip);
  // A parallelogram: corners top left, top right, bottom left in pixels; tex null for plain
  // colour. uv are texel coordinates at those corners; texels are read inside src.
  void Quad(const SoftTexture* tex, Vec2 p0, Vec2 p1, Vec2 p3, Vec2 uv0, Vec2 uv1, Vec2 uv3, PixelBox src, Rgba8 mod,
            PixelBox clip);

  // Commands recorded and not yet fully drawn (workers may be drawing them).
  bool pending() const { return streaming_ || !cmds_.empty(); }
  void Execute();  // draws the recorded commands, waits for them, and forgets them
  // Forgets the recorded commands (workers may have drawn some) once no worker draws them.
  void Discard();

 private:
  enum class Kind : uint8_t { Fill, Blit, Quad };
  struct Cmd {
    Kind kind = Kind::Fill;
    bool flipX = false, flipY = false;
    Rgba8 color;
    PixelBox box;  // pixels touched, already clipped
    const SoftTexture* tex = nullptr;
    PixelBox src, dst;
    // Quad: pixel -> (s, t) in [0, 1)^2, and texel coordinates at s, t = 0 and their steps.
    float ox = 0, oy = 0, m00 = 0, m01 = 0, m10 = 0, m11 = 0;
    float u0 = 0, du = 0, v0 = 0, dv = 0;
  };
  // Records a command; one that covers every pixel opaquely hides those before it.
  void Push(const Cmd& cmd, bool hidesAll);
  void Publish(bool last);
  // Hands the workers a job over cmds_ (all of it at once when `whole`).
  void StartJob(int bands, bool whole);
  bool ChooseOverlap();
  void Timed(bool overlapped, int64_t ns);
  void Finish(bool draw);
  void DrawCmd(const Cmd& c, int y0, int y1) const;
  void DrawBand(int y0, int y1) const;
  void DrawFill(const Cmd& c, int y0, int y1) const;
  void DrawBlit(const Cmd& c, int y0, int y1) const;
  void DrawQuad(const Cmd& c, int y0, int y1) const;
  void WorkerLoop(int index);
  // Draws the job's strips, any not taken, until none is left to take once the job is closed;
  // the caller's call returns only once every strip has drawn every command.
  void DrawStrips(const Cmd* cmds, int strips, int first, bool caller);
  // Returns once more than `pos` commands are handed out or the job is closed.
  void WaitForMore(size_t pos);

  uint32_t* pixels_ = nullptr;
  int w_ = 0, h_ = 0, pitch_ = 0;
  int bandsWanted_ = 0;
  std::vector<Cmd> cmds_;

  // The last few times from a frame's first command to its last drawn pixel, either way: the
  // frame goes the quicker way by their medians, and now and then the other way, to notice
  // when the machine's load has changed.
  struct Times {
    int64_t ns[5] = {};
    int count = 0, next = 0;
    void Add(int64_t v);
    int64_t Median() const;
  };
  Overlap overlapWanted_ = Overlap::Auto;
  Times overlapTimes_, wholeTimes_;
  bool overlapping_ = true;  // how the frame now recorded is drawn
  bool timing_ = false;
  int64_t frameStart_ = 0;
  uint32_t frames_ = 0;

  // Workers: a job starts at the first command recorded (or at Execute, when the frame is drawn
  // once recorded) and ends at Execute, where the caller draws what is left with them; cmds_ is
  // not reallocated meanwhile (when full: Execute). The picture is cut into strips of rows; a
  // strip is drawn by one thread at a time, each command in turn, and whoever is free takes it.
  struct alignas(64) Strip {
    int y0 = 0, y1 = 0;
    std::atomic<size_t> done{0};  // commands drawn
    std::atomic<bool> busy{false};
  };
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, more_, done_;
  uint64_t job_ = 0;
  int jobBands_ = 0, jobStrips_ = 0;
  int remaining_ = 0;  // workers still in the job
  const Cmd* jobCmds_ = nullptr;
  bool quit_ = false;
  bool streaming_ = false;  // a job is open (recorder's side)
  std::vector<Strip> strips_;
  // Commands handed out; those before skip_ are hidden by a later one; closed_: the job gets
  // no more. sleepers_: workers waiting on more_.
  std::atomic<size_t> published_{0}, skip_{0};
  std::atomic<bool> closed_{false};
  std::atomic<int> sleepers_{0};
  // Strips let go of, counted, for the caller to sleep on while others draw the last ones.
  std::atomic<uint32_t> released_{0};
  std::atomic<bool> callerWaits_{false};
};

}  // namespace eng
