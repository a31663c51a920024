#pragma once
// The setting tool's side of the table files: the lines it writes (header and rows, each of
// kLineFields fields), the names it accepts for a file, and the writes themselves. Every write
// builds the whole new file first and replaces the old one atomically, so a failed write leaves
// the previous file as it was.
#include <filesystem>
#include <optional>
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

// Which table a text's first line heads: the stage table's columns, the object table's, or
// neither (Other); None for an empty text. Trailing empty names are ignored.
enum class TableKind { None, Stage, Object, Other };
TableKind KindOfTable(std::string_view text);
// "stage table", "object table", "table of other columns", "empty file".
std::string KindName(TableKind kind);

// The whole text of a table file the tool is about to rewrite or add to. None with the reason
// when it cannot be read (then nothing may be written over it).
std::optional<std::string> ReadTableFile(const std::filesystem::path& file, std::string* error);
// Tests make the next reads of ReadTableFile fail, as an unreadable file would.
void SetTableReadFaultForTests(bool fail);

// Replaces the file with exactly these bytes (folder created as needed). False with the reason.
bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::string* error);

enum class AppendResult { Written, ReadFailed, TooLarge, OtherTable, WriteFailed };
// Adds a row at the end of a table file. A missing or empty file gets the header first, so the
// row is read as a row; a file headed by other columns is left alone (OtherTable), as is one
// that cannot be read or is larger than the readers take (TooLarge). The old text is read and the whole file written anew, so a failure
// leaves it as it was; a last line without its line break gets one first.
AppendResult AppendToTable(const std::filesystem::path& file, const CsvLine& header, std::string_view rowBytes,
                           std::string* error, TableKind* found = nullptr);

}  // namespace tool
