// The table reader on arbitrary text: both readers, then the stage and object loaders over the
// rows, so damaged tables of any shape are read without a crash or a read past an array.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/csv_reader.h"
#include "core/stage_table.h"
#include "engine/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    eng::SetLogSink([](eng::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  core::CSVRows asset = core::CSVReader::ReadCSVAsset(text);
  core::CSVRows file = core::CSVFileReader::ReadCSVText(text);
  // The file reader differs only in its escapes, so the loaders run once, over the resource rows.
  for (const core::StageInfo& s : core::ReadStageTable(asset, "fuzz"))
    if (s.m_iMaxEnemy < 0 || s.m_iMaxEnemy > core::MAX_SLOT) __builtin_trap();
  for (const core::ObjectInfo& o : core::ReadObjectTable(asset, "fuzz"))
    if (o.m_iMaxObject < 0 || o.m_iMaxObject > core::MAX_SLOT) __builtin_trap();
  for (const core::CSVRows* rows : {&asset, &file})
    for (const core::CSVRow& row : *rows)
      for (const auto& [name, value] : row) (void)value.ToString();
  return 0;
}
