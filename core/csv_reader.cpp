#include "core/csv_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace core {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Blanks around, an optional sign, digits only, inside the 32-bit range.
std::optional<int> ParseInt32(std::string_view s) {
  s = TrimBlanks(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  int64_t v = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    v = v * 10 + (c - '0');
    if (v > int64_t{INT32_MAX} + 1) return std::nullopt;  // stop before it could overflow
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}

// Blanks around, an optional sign, decimal digits with an optional point and exponent. Names
// such as "inf" or "nan" and values beyond the float range stay text.
std::optional<float> ParseFloat(std::string_view s) {
  s = TrimBlanks(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  size_t i = 0;
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  float f = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), f, std::chars_format::general);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return negative ? -f : f;
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
}

// The next line of text from pos, with the same cuts as the pattern: CR LF and LF CR are one
// break each, a lone CR or LF is one. pos moves past the break; false when there is no line left.
bool NextLine(std::string_view text, size_t& pos, bool& last, std::string_view& line) {
  if (last) return false;
  size_t i = pos;
  while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
  line = text.substr(pos, i - pos);
  if (i == text.size()) {
    last = true;
    return true;
  }
  size_t len = 1;
  if (i + 1 < text.size()) {
    char c = text[i], d = text[i + 1];
    if ((c == '\r' && d == '\n') || (c == '\n' && d == '\r')) len = 2;
  }
  pos = i + len;
  return true;
}

std::string TableLabel(std::string_view name) {
  return name.empty() ? std::string("a table") : "table " + CellForLog(name, 80);
}

}  // namespace

std::string CellForLog(std::string_view cell, size_t maxChars) {
  std::string out;
  const size_t shown = std::min(cell.size(), maxChars);
  out.reserve(shown + 32);
  for (size_t i = 0; i < shown; ++i) {
    unsigned char c = static_cast<unsigned char>(cell[i]);
    out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
  }
  if (cell.size() > maxChars) out += "... (" + std::to_string(cell.size()) + " bytes)";
  return out;
}

// ---- CSVValue

CSVValue CSVValue::FromText(std::string text) {
  if (auto i = ParseInt32(text)) return CSVValue(*i);
  if (auto f = ParseFloat(text)) return CSVValue(*f);
  return CSVValue(std::move(text));
}

float CSVValue::AsFloat() const {
  if (IsFloat()) return std::get<float>(v_);
  if (IsInt()) return static_cast<float>(std::get<int>(v_));
  return 0;
}

std::string CSVValue::ToString() const {
  if (IsString()) return std::get<std::string>(v_);
  if (IsInt()) return std::to_string(std::get<int>(v_));
  char buf[64];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, std::get<float>(v_));
  std::string out(buf, ec == std::errc() ? ptr : buf);
  for (char& c : out)
    if (c == 'e') c = 'E';
  return out;
}

// ---- CSVReader

std::vector<std::string_view> CSVReader::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  bool last = false;
  for (std::string_view line; NextLine(text, pos, last, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string_view> CSVReader::SplitFields(std::string_view line, size_t maxFields) {
  // A comma splits when the quotes after it are even: count them all once, then walk forward,
  // so a line is read once however long it is and stops at maxFields.
  size_t quotesAfter = static_cast<size_t>(std::count(line.begin(), line.end(), '"'));
  std::vector<std::string_view> fields;
  if (maxFields == 0) return fields;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      --quotesAfter;
    } else if (line[i] == ',' && quotesAfter % 2 == 0) {
      fields.push_back(line.substr(start, i - start));
      start = i + 1;
      if (fields.size() == maxFields) return fields;
    }
  }
  fields.push_back(line.substr(start));
  return fields;
}

std::string CSVReader::CleanField(std::string_view field) {
  size_t b = field.find_first_not_of(m_pTrimChars[0]);
  if (b == std::string_view::npos) return {};
  size_t e = field.find_last_not_of(m_pTrimChars[0]);
  field = field.substr(b, e - b + 1);
  std::string out;
  out.reserve(field.size());
  for (char c : field)
    if (c != '\\') out.push_back(c);
  return out;
}

CSVRows CSVReader::Parse(std::string_view text, bool fileEscapes, std::string_view tableName,
                         CSVReadReport* report) {
  CSVReadReport local;
  CSVReadReport& rep = report ? *report : local;
  rep = {};
  CSVRows rows;
  if (text.size() > kMaxTableBytes) {
    rep.tooLarge = true;
    eng::LogWarning("CSV " + TableLabel(tableName) + " not read: " + std::to_string(text.size()) +
                    " bytes, more than a table may hold (" + std::to_string(kMaxTableBytes) + ")");
    return rows;
  }
  // A byte-order mark would otherwise become part of the first column's name.
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  size_t pos = 0;
  bool last = false;
  std::string_view line;
  if (!NextLine(text, pos, last, line) || last) return rows;  // at most one line: no rows

  // Each distinct column name once, in the row map's order; a row then fills each name from the
  // last of its columns that the row reaches, which is what "a later column replaces an earlier
  // one" leaves, without cleaning the replaced fields or searching the map per field.
  std::vector<std::string_view> header = SplitFields(line);
  std::vector<std::string_view> names(header);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::vector<size_t> nameOf(header.size());
  for (size_t j = 0; j < header.size(); ++j)
    nameOf[j] = static_cast<size_t>(std::lower_bound(names.begin(), names.end(), header[j]) - names.begin());

  // Only the names a row reaches are visited, so a wide header costs nothing on short rows.
  constexpr size_t kUnused = static_cast<size_t>(-1);
  std::vector<size_t> lastColumn(names.size(), kUnused);
  std::vector<size_t> reached;
  while (NextLine(text, pos, last, line)) {
    // Fields past the header's are never read, so they are not split either.
    std::vector<std::string_view> fields = SplitFields(line, header.size());
    if (fields.empty() || fields[0].empty()) continue;  // also the empty tail after the last break
    if (rows.size() == kMaxTableRows) {
      ++rep.linesLeftOut;
      continue;
    }
    size_t n = std::min(header.size(), fields.size());
    reached.clear();
    for (size_t j = 0; j < n; ++j) {
      size_t id = nameOf[j];
      if (lastColumn[id] == kUnused) reached.push_back(id);
      lastColumn[id] = j;
    }
    std::sort(reached.begin(), reached.end());
    CSVRow row;
    for (size_t id : reached) {
      std::string value = CleanField(fields[lastColumn[id]]);
      lastColumn[id] = kUnused;
      if (fileEscapes) {
        ReplaceAll(value, "<br>", "\n");
        ReplaceAll(value, "<c>", ",");
      }
      row.emplace_hint(row.end(), std::string(names[id]), CSVValue::FromText(std::move(value)));
    }
    rows.push_back(std::move(row));
  }
  if (rep.linesLeftOut > 0)
    eng::LogWarning("CSV " + TableLabel(tableName) + ": " + std::to_string(rep.linesLeftOut) +
                    " data lines after the first " + std::to_string(kMaxTableRows) + " rows left out");
  return rows;
}

CSVRows CSVReader::ReadCSVAsset(std::string_view text) { return Parse(text, false); }

// ---- CSVFileReader

CSVRows CSVFileReader::ReadCSVText(std::string_view text, std::string_view tableName, CSVReadReport* report) {
  return CSVReader::Parse(text, true, tableName, report);
}

std::optional<CSVRows> CSVFileReader::ReadCSVFile(std::string_view name) {
  if (!CSVFolder::IsPlainTableName(name)) {
    eng::LogWarning("CSV file \"" + CellForLog(name, 80) + "\" refused: a table name may not leave its folder");
    return std::nullopt;
  }
  std::filesystem::path file = std::filesystem::path(CSVFolder::GetCSVFolder()) / (std::string(name) + ".csv");
  std::string text;
  if (CSVFolder::ReadTableFile(file, text) != eng::ReadStatus::Ok) return std::nullopt;
  return ReadCSVText(text, name);
}

// ---- CSVFolder

std::string CSVFolder::GetCSVFolder() {
  // Inside the data folder, so the tool never writes beside the game's install.
  return (eng::DataDir() / "Resources").string() + "/";
}

eng::ReadStatus CSVFolder::ReadTableFile(const std::filesystem::path& file, std::string& text) {
  std::string error;
  const eng::ReadStatus status = eng::ReadRegularFile(file, CSVReader::kMaxTableBytes, text, &error);
  switch (status) {
    case eng::ReadStatus::Ok:
    case eng::ReadStatus::Missing:
      break;
    case eng::ReadStatus::NotAFile:
      eng::LogWarning("CSV file " + file.string() + " refused: not a regular file");
      break;
    case eng::ReadStatus::TooLarge:
      eng::LogWarning("CSV file " + file.string() + " refused: more than a table may hold (" +
                      std::to_string(CSVReader::kMaxTableBytes) + " bytes)");
      break;
    case eng::ReadStatus::Failed:
      eng::LogWarning("CSV file " + file.string() + " could not be read: " + error);
      break;
  }
  return status;
}

bool CSVFolder::IsPlainTableName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace core
