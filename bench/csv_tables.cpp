// Reading the arcade's stage and object tables: the text parsed into rows, the rows into records.
// Done once per arcade start, while the fight scene loads.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/csv_reader.h"
#include "core/stage_table.h"
#include "engine/file_io.h"

namespace {

std::string Table(const char* name) {
  auto text = eng::ReadFile(std::filesystem::path(BRAWLER_RESOURCE_DIR) / "Info" / name);
  return text.value_or("");
}

void BM_StageTable(benchmark::State& state) {
  const std::string text = Table("Area0_0.csv");
  for (auto _ : state) {
    auto rows = core::CSVReader::ReadCSVAsset(text);
    auto stages = core::ReadStageTable(rows, "Area0_0");
    benchmark::DoNotOptimize(stages.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_StageTable)->Unit(benchmark::kMicrosecond);

void BM_ObjectTable(benchmark::State& state) {
  const std::string text = Table("Object0.csv");
  for (auto _ : state) {
    auto rows = core::CSVReader::ReadCSVAsset(text);
    auto objects = core::ReadObjectTable(rows, "Object0");
    benchmark::DoNotOptimize(objects.data());
  }
}
BENCHMARK(BM_ObjectTable)->Unit(benchmark::kMicrosecond);

}  // namespace
