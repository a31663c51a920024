#pragma once
// The stage and object tables as records: the rows of a parsed table turned into StageInfo and
// ObjectInfo, and where the game finds a table's text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/csv_reader.h"
#include "core/stage_info.h"

namespace core {

// Rows to records, in table order. A cell that is missing or not a whole number reads as 0, a
// count outside 0..MAX_SLOT is held to it, and a row without a usable "Stage" is left out; each
// such row gets one log line naming the table.
std::vector<StageInfo> ReadStageTable(const CSVRows& rows, std::string_view tableName);
std::vector<ObjectInfo> ReadObjectTable(const CSVRows& rows, std::string_view tableName);

// The text of the table called name: the resource "Info/{name}" in play; in the setting tool
// the tool's own file name + ".csv" in the CSV folder, else the table the game ships with
// (LoadShippedTableText). None (logged) when there is no such table, the tool's file cannot be
// read, or the name is not a plain table name.
std::optional<std::string> LoadTableText(std::string_view name);
// The shipped table the tool opens when it has no file of that name yet: the resource "{name}",
// else "Info/{name}". None (logged) when neither exists.
std::optional<std::string> LoadShippedTableText(std::string_view name);

}  // namespace core
