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

}  // namespace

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
  // The same cuts as the pattern: CR LF and LF CR are one break each, a lone CR or LF is one.
  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    size_t len = 1;
    if (i + 1 < text.size()) {
      char d = text[i + 1];
      if ((c == '\r' && d == '\n') || (c == '\n' && d == '\r')) len = 2;
    }
    i += len;
    start = i;
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string_view> CSVReader::SplitFields(std::string_view line) {
  // Walk from the end so the quotes after each comma are already counted: one pass, however
  // long the line (the tool's lines hold 1,500 fields).
  std::vector<size_t> cuts;
  size_t quotesAfter = 0;
  for (size_t i = line.size(); i-- > 0;) {
    if (line[i] == '"')
      ++quotesAfter;
    else if (line[i] == ',' && quotesAfter % 2 == 0)
      cuts.push_back(i);
  }
  std::vector<std::string_view> fields;
  fields.reserve(cuts.size() + 1);
  size_t start = 0;
  for (size_t k = cuts.size(); k-- > 0;) {
    fields.push_back(line.substr(start, cuts[k] - start));
    start = cuts[k] + 1;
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

CSVRows CSVReader::Parse(std::string_view text, bool fileEscapes) {
  // A byte-order mark would otherwise become part of the first column's name.
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  CSVRows rows;
  std::vector<std::string_view> lines = SplitLines(text);
  if (lines.size() <= 1) return rows;

  // Each distinct column name once, in the row map's order; a row then fills each name from the
  // last of its columns that the row reaches, which is what "a later column replaces an earlier
  // one" leaves, without cleaning the replaced fields or searching the map per field.
  std::vector<std::string_view> header = SplitFields(lines[0]);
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
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string_view> fields = SplitFields(lines[i]);
    if (fields.empty() || fields[0].empty()) continue;  // also the empty tail after the last break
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
  return rows;
}

CSVRows CSVReader::ReadCSVAsset(std::string_view text) { return Parse(text, false); }

// ---- CSVFileReader

CSVRows CSVFileReader::ReadCSVText(std::string_view text) { return CSVReader::Parse(text, true); }

std::optional<CSVRows> CSVFileReader::ReadCSVFile(std::string_view name) {
  if (!CSVFolder::IsPlainTableName(name)) {
    eng::LogWarning("CSV file \"" + std::string(name) + "\" refused: a table name may not leave its folder");
    return std::nullopt;
  }
  std::filesystem::path file = std::filesystem::path(CSVFolder::GetCSVFolder()) / (std::string(name) + ".csv");
  std::optional<std::string> text = CSVFolder::ReadTableFile(file);
  if (!text) return std::nullopt;
  return ReadCSVText(*text);
}

// ---- CSVFolder

std::string CSVFolder::GetCSVFolder() {
  // Inside the data folder, so the tool never writes beside the game's install.
  return (eng::DataDir() / "Resources").string() + "/";
}

std::optional<std::string> CSVFolder::ReadTableFile(const std::filesystem::path& file) {
  std::string text, error;
  switch (eng::ReadRegularFile(file, kMaxFileBytes, text, &error)) {
    case eng::ReadStatus::Ok:
      return text;
    case eng::ReadStatus::Missing:
      return std::nullopt;
    case eng::ReadStatus::NotAFile:
      eng::LogWarning("CSV file " + file.string() + " refused: not a regular file");
      return std::nullopt;
    case eng::ReadStatus::TooLarge:
      eng::LogWarning("CSV file " + file.string() + " refused: larger than " + std::to_string(kMaxFileBytes >> 20) +
                      " MiB");
      return std::nullopt;
    case eng::ReadStatus::Failed:
      break;
  }
  eng::LogWarning("CSV file " + file.string() + " could not be read: " + error);
  return std::nullopt;
}

bool CSVFolder::IsPlainTableName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace core
