// Loading one character's animation (32 sequences of 16 frames) and its hit boxes, as every
// fighter and every pooled enemy does when it is set up. Goal: under 50 microseconds for both.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "fight/anim/anim_writer.h"
#include "fight/anim/col_table.h"
#include "fight/anim/frame_ani.h"

namespace {

constexpr int kSeqs = 32;
constexpr int kFrames = 16;

// Every cell gets its own running number, 0 to 511, while the other fields vary by frame. Sequence
// 2, frame 3 holds 35, -5, 0, 0, 3. The lastFrames entry is the index of the last frame, 15, not
// the count.
std::vector<std::uint8_t> Animation() {
  fight::AniSpec spec(kSeqs, kFrames);
  for (int s = 0; s < kSeqs; ++s) {
    for (int f = 0; f < kFrames; ++f) spec.Cell(s, f) = fight::AniCell{s * kFrames + f, f - 8, 0, f % 3, f % 4};
    spec.lastFrames[static_cast<std::size_t>(s)] = kFrames - 1;
  }
  return fight::WriteFrameAni(spec);
}

// The first field is nonzero on frames 2, 7 and 12 of each sequence, where it is 1 to 4 by
// sequence. The last field is text that alternates between "0" on even frames and "1.5" on odd
// ones, so both spellings get parsed.
std::vector<std::uint8_t> HitBoxes() {
  fight::ColSpec spec(kSeqs, kFrames);
  for (int s = 0; s < kSeqs; ++s)
    for (int f = 0; f < kFrames; ++f)
      spec.Box(s, f) = fight::ColRecord{f % 5 == 2 ? 1 + s % 4 : 0, 20 + f, 90, 70 + f, 60, f % 2 ? "1.5" : "0"};
  return fight::WriteColTable(spec);
}

void BM_AnimLoadFromMemory(benchmark::State& state) {
  // The bytes are made once, outside the timed loop. The same two objects are loaded again on each
  // pass, so the time covers replacing earlier contents too.
  const auto ani = Animation();
  const auto col = HitBoxes();
  fight::FrameAni player;
  fight::ColTable table;
  for (auto _ : state) {
    bool ok = player.LoadBytes(ani, "ani_");
    // Unlike &&, &= still runs this load when the first one fails, so both stay in the
    // measurement.
    ok &= table.LoadBytes(col);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["bytes"] = static_cast<double>(ani.size() + col.size());
}
BENCHMARK(BM_AnimLoadFromMemory)->Unit(benchmark::kMicrosecond);

// The whole path the game takes: both resources read from files by path.
void BM_AnimLoadFromResources(benchmark::State& state) {
  eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  // The process id keeps benchmark processes running at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("brawler_anim_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "Enemy" / "9");
  const auto ani = Animation();
  const auto col = HitBoxes();
  eng::WriteFileAtomic(dir / "Enemy/9/enemy9", {reinterpret_cast<const char*>(ani.data()), ani.size()});
  eng::WriteFileAtomic(dir / "Enemy/9/enemy9_col", {reinterpret_cast<const char*>(col.data()), col.size()});
  // The loads below name their files relative to this root, so it has to be set before the loop.
  eng::Resources::SetRoot(dir);
  fight::FrameAni player;
  fight::ColTable table;
  for (auto _ : state) {
    bool ok = player.Load("Enemy/9/enemy9", "ani_");
    ok &= table.Load("Enemy/9/enemy9_col");
    if (!ok) state.SkipWithError("resources did not load");
    benchmark::DoNotOptimize(ok);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AnimLoadFromResources)->Unit(benchmark::kMicrosecond);

}  // namespace
