#pragma once
// The setting tool's side of the table files: the lines it writes (header and rows, each of
// kLineFields fields), the names it accepts for a file, and the writes themselves. Every write
// builds the whole new file first and replaces the old one atomically, so a failed write leaves
// the previous file as it was.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/stage_info.h"

namespace tool {

inline constexpr int kLineFields = 1500;        // fields on every line the tool writes
inline constexpr size_t kMaxFileNameLength = 64;  // without ".csv"

using CsvLine = std::vector<std::string>;

// Column names, in the order the game's readers expect them.
CsvLine StageHeader();
CsvLine ObjectHeader();

// A row from a table record: the fixed columns, then the placed entries (at most MAX_SLOT).
CsvLine StageRow(const core::StageInfo& s);
CsvLine ObjectRow(const core::ObjectInfo& o);

// The line as written: padded with empty fields to kLineFields, joined by ",", ended by "\n".
// Fields beyond kLineFields are dropped (no table has that many columns).
std::string JoinLine(CsvLine fields);

// A cell the readers give back unchanged: no comma, double quote, backslash or line break
// (each would shift or merge columns when read).
bool IsPlainCell(std::string_view cell);
// The first cell of the lines that is not plain, or nullptr.
const std::string* FirstUnplainCell(const std::vector<CsvLine>& lines);

// A file name typed in the tool, without ".csv": letters, digits, '_', '-' and '.', no "..",
// not empty, at most kMaxFileNameLength characters. Anything else could leave the folder.
bool IsValidTableFileName(std::string_view name);

// name + ".csv" in the CSV folder.
std::filesystem::path TableFilePath(std::string_view name);

// Replaces the file with exactly these bytes (folder created as needed). False with the reason.
bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::string* error);
// Adds the bytes at the end of the file (created when missing). The old text is read and the
// whole file written anew, so a failure leaves it as it was; a last line without its line break
// gets one first, so the new row never joins it.
bool AppendToFile(const std::filesystem::path& file, std::string_view bytes, std::string* error);

}  // namespace tool
