/*
 * Turns stage and object records into CSV lines and puts them into table files. A record becomes a
 * row of cells, JoinLine makes it text, and AppendToTable or ReplaceFile writes it. JoinLine does
 * no quoting, so cells must be checked with FirstUnplainCell beforehand. The header functions
 * serve twice: they supply the first line of a new table and are what KindOfTable compares an
 * existing one with.
 */
#include "tool/table_file.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <system_error>

#include "core/csv_reader.h"
#include "engine/file_io.h"

namespace tool {
namespace {

std::string Num(int v) { return std::to_string(v); }

// Stays set until cleared, so all calls of ReadTableFile in between fail.
std::atomic<bool> g_readFault{false};

}  // namespace

// StageRow must emit its cells in this same order: six fixed columns, all background names, all
// stops, then seven columns per enemy slot. KindOfTable compares against this list, so a renamed
// or moved column makes existing tables count as Other.
CsvLine StageHeader() {
  CsvLine c = {"Stage", "Last", "Start", "End", "MaxEnemy", "BackBg"};
  for (int n = 0; n < core::MAX_SCREEN; ++n) c.push_back("Stage" + Num(n));
  for (int n = 0; n < core::MAX_SCREEN; ++n) c.push_back("Stage" + Num(n) + "Stop");
  // The empty suffix names the enemy type's own column: slot 0 gives En0, En0HP, En0POWER and so
  // on.
  for (int k = 0; k < core::MAX_SLOT; ++k)
    for (const char* s : {"", "HP", "POWER", "X", "Y", "MvType", "WaitType"}) c.push_back("En" + Num(k) + s);
  return c;
}

// ObjectRow follows this order: two fixed columns, then type, X and Y for each slot.
CsvLine ObjectHeader() {
  CsvLine c = {"Stage", "MaxObject"};
  for (int k = 0; k < core::MAX_SLOT; ++k) {
    c.push_back("ObjectType" + Num(k));
    c.push_back("Object" + Num(k) + "X");
    c.push_back("Object" + Num(k) + "Y");
  }
  return c;
}

CsvLine StageRow(const core::StageInfo& s) {
  // The clamped count is both the loop limit and the MaxEnemy cell, so the cell agrees with the
  // groups that follow. A count of -1 is written as 0 with no groups.
  const int count = std::clamp(s.m_iMaxEnemy, 0, core::MAX_SLOT);
  CsvLine f = {Num(s.m_iStage), Num(s.m_iLast), Num(s.m_iStart), Num(s.m_iEnd), Num(count), s.m_szBackBg};
  for (const std::string& bg : s.m_szStageBg) f.push_back(bg);
  for (int stop : s.m_iStageStop) f.push_back(Num(stop));
  for (int k = 0; k < count; ++k)
    for (int v : {s.m_iEnemyType[k], s.m_iEnemyHP[k], s.m_iEnemyPower[k], s.m_iEnemyX[k], s.m_iEnemyY[k],
                  s.m_iEnemyMvType[k], s.m_iEnemyWaitType[k]})
      f.push_back(Num(v));
  return f;
}

// Two objects give 2 + 3 * 2 = 8 cells. Unused slots are left out here and become empty when
// JoinLine pads the line.
CsvLine ObjectRow(const core::ObjectInfo& o) {
  const int count = std::clamp(o.m_iMaxObject, 0, core::MAX_SLOT);
  CsvLine f = {Num(o.m_iStage), Num(count)};
  for (int k = 0; k < count; ++k)
    for (int v : {o.m_iObjectType[k], o.m_iObjectX[k], o.m_iObjectY[k]}) f.push_back(Num(v));
  return f;
}

// Takes its own copy of the fields, because it resizes them.
std::string JoinLine(CsvLine fields) {
  fields.resize(kLineFields);
  // Starting from the field count pays for the separators: 1500 fields need 1499 commas and one
  // line break.
  size_t total = fields.size();
  for (const std::string& f : fields) total += f.size();
  std::string line;
  line.reserve(total + 1);
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) line += ',';
    line += fields[i];
  }
  line += '\n';
  return line;
}

bool IsPlainCell(std::string_view cell) { return cell.find_first_of(",\"\\\r\n") == std::string_view::npos; }

// The pointer leads into the caller's lines and is valid only while they stay unchanged.
const std::string* FirstUnplainCell(const std::vector<CsvLine>& lines) {
  for (const CsvLine& line : lines)
    for (const std::string& cell : line)
      if (!IsPlainCell(cell)) return &cell;
  return nullptr;
}

bool IsValidTableFileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxFileNameLength) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    // Plain ASCII ranges, independent of the locale; path separators, spaces and bytes of
    // non-ASCII letters fail.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.';
    if (!ok) return false;
  }
  // The readers have their own, looser check; a name must pass both to be read back.
  return core::CSVFolder::IsPlainTableName(name);
}

// Does not check the name itself; run IsValidTableFileName first.
std::filesystem::path TableFilePath(std::string_view name) {
  return std::filesystem::path(core::CSVFolder::GetCSVFolder()) / (std::string(name) + ".csv");
}

bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
  return eng::WriteFileAtomic(file, bytes, error);
}

TableKind KindOfTable(std::string_view text) {
  // A text of nothing but line breaks counts as empty, so AppendToTable starts it afresh with a
  // header.
  if (text.find_first_not_of("\r\n") == std::string_view::npos) return TableKind::None;
  // If a line break comes before other text, the first line is empty and the result is Other, not
  // None.
  std::string_view first = text.substr(0, text.find_first_of("\r\n"));
  // A UTF-8 byte order mark would otherwise become part of the first column's name and spoil the
  // match.
  if (first.substr(0, 3) == "\xEF\xBB\xBF") first.remove_prefix(3);
  CsvLine names;
  for (std::string_view f : core::CSVReader::SplitFields(first, kLineFields + 1))
    names.push_back(core::CSVReader::CleanField(f));
  while (!names.empty() && names.back().empty()) names.pop_back();
  // The whole list must match: same names, same order, same case, no column missing.
  if (names == StageHeader()) return TableKind::Stage;
  if (names == ObjectHeader()) return TableKind::Object;
  return TableKind::Other;
}

std::string KindName(TableKind kind) {
  switch (kind) {
    case TableKind::None: return "empty file";
    case TableKind::Stage: return "stage table";
    case TableKind::Object: return "object table";
    case TableKind::Other: break;
  }
  return "table of other columns";
}

std::optional<std::string> ReadTableFile(const std::filesystem::path& file, std::string* error) {
  if (g_readFault.load()) {
    if (error) *error = "read failed (test fault)";
    return std::nullopt;
  }
  return eng::ReadFile(file, error);
}

void SetTableReadFaultForTests(bool fail) { g_readFault.store(fail); }

// Refuses before anything is written: the read, size and header checks all return ahead of the
// single write at the end.
AppendResult AppendToTable(const std::filesystem::path& file, const CsvLine& header, std::string_view rowBytes,
                           std::string* error, TableKind* found) {
  std::string text;
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::optional<std::string> old = ReadTableFile(file, error);
    // Unreadable: writing now would replace rows we could not keep.
    if (!old) return AppendResult::ReadFailed;
    // The game would not read a row added to it.
    if (old->size() > core::CSVReader::kMaxTableBytes) return AppendResult::TooLarge;
    text = std::move(*old);
  }
  const TableKind kind = KindOfTable(text);
  // Set before the header check, so a caller told OtherTable can name what the file holds. It
  // stays untouched on ReadFailed and TooLarge.
  if (found) *found = kind;
  if (kind == TableKind::None) {
    // Replaces the text rather than adding to it, so leading blank lines do not push the header
    // off the first line.
    text = JoinLine(header);
  } else if (kind != KindOfTable(JoinLine(header))) {
    // Under another header the row's values would be read as other columns.
    return AppendResult::OtherTable;
  } else if (text.back() != '\n' && text.back() != '\r') {
    // Without this the new row would run on from the last cell of the old last line.
    text += '\n';
  }
  // The row is added as given and should bring its own line break, as JoinLine's result does.
  text.append(rowBytes);
  return eng::WriteFileAtomic(file, text, error) ? AppendResult::Written : AppendResult::WriteFailed;
}

}  // namespace tool
