#pragma once
// The comma-separated tables: the stage and object tables built into the game, and the files the
// setting tool writes into its own folder. Both readers share one set of splitting and typing
// rules; the file reader also undoes the tool's two escapes ("<br>" and "<c>").
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/file_io.h"

namespace core {

// One cell, typed as the tables are read: a whole number that fits 32 bits is an int, another
// number a float, anything else stays text.
class CSVValue {
 public:
  CSVValue() = default;  // empty text
  explicit CSVValue(int v) : v_(v) {}
  explicit CSVValue(float v) : v_(v) {}
  explicit CSVValue(std::string v) : v_(std::move(v)) {}

  // Types a cleaned field.
  static CSVValue FromText(std::string text);

  bool IsInt() const { return std::holds_alternative<int>(v_); }
  bool IsFloat() const { return std::holds_alternative<float>(v_); }
  bool IsString() const { return std::holds_alternative<std::string>(v_); }
  int AsInt() const { return IsInt() ? std::get<int>(v_) : 0; }
  float AsFloat() const;  // an int widens; text gives 0
  // The value as text: an int in decimal, a float in its shortest form that reads back the same.
  std::string ToString() const;

  bool operator==(const CSVValue& o) const { return v_ == o.v_; }

 private:
  std::variant<std::string, int, float> v_;
};

// A data line: column name to value. A later column of the same name replaces an earlier one.
using CSVRow = std::map<std::string, CSVValue, std::less<>>;
using CSVRows = std::vector<CSVRow>;

// What a read had to leave out. A caller that writes a table back must not do so from a read
// that was not whole, or the rows left out would be lost.
struct CSVReadReport {
  bool tooLarge = false;     // the text was over kMaxTableBytes: nothing was read
  size_t linesLeftOut = 0;   // data lines after the first kMaxTableRows rows
  bool Complete() const { return !tooLarge && linesLeftOut == 0; }
};

// A cell as a log line or a message quotes it: at most maxChars characters (longer ones cut, with
// their length noted), control characters shown as '?'. A damaged table can hold cells of
// megabytes.
std::string CellForLog(std::string_view cell, size_t maxChars = 40);

// Reads a table from the text of a resource.
class CSVReader {
 public:
  // The rules, as the patterns the tables were first written against.
  static constexpr std::string_view m_szLineSplit = "\\r\\n|\\n\\r|\\n|\\r";
  // A comma splits when an even number of double quotes follows it on its line.
  static constexpr std::string_view m_szFieldSplit = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))";
  static constexpr char m_pTrimChars[] = {'"'};

  // Bounds on what a table may hold. The game's tables are some kilobytes and some tens of rows,
  // a full tool table (100 stages of 1,500 fields) well under a megabyte; past these a text is
  // damaged or hostile, and reading it whole would take gigabytes.
  static constexpr size_t kMaxTableBytes = size_t{4} << 20;
  static constexpr size_t kMaxTableRows = 2000;

  // Line 0 is the header; a text of at most one line gives no rows.
  static CSVRows ReadCSVAsset(std::string_view text);

  // The pieces both readers use (public for the tests and the fuzzer).
  static std::vector<std::string_view> SplitLines(std::string_view text);
  // At most maxFields fields, the first ones; the rest of the line is not looked at again.
  static std::vector<std::string_view> SplitFields(std::string_view line, size_t maxFields = SIZE_MAX);
  // Strips leading and trailing double quotes, then every backslash.
  static std::string CleanField(std::string_view field);
  // A text over kMaxTableBytes gives no rows; rows after the first kMaxTableRows are left out.
  // Each is logged once, naming tableName; the report says what was left out.
  static CSVRows Parse(std::string_view text, bool fileEscapes, std::string_view tableName = {},
                       CSVReadReport* report = nullptr);
};

// Reads the setting tool's files from the CSV folder.
class CSVFileReader {
 public:
  static constexpr std::string_view m_szLineSplit = CSVReader::m_szLineSplit;
  static constexpr std::string_view m_szFieldSplit = CSVReader::m_szFieldSplit;
  static constexpr char m_pTrimChars[] = {'"'};

  // The rows of name + ".csv" in the CSV folder; none when there is no such file, or when name
  // is not a plain table name (logged).
  static std::optional<CSVRows> ReadCSVFile(std::string_view name);
  // The same rules on a text already read, with "<br>" read as a line feed and "<c>" as a comma.
  static CSVRows ReadCSVText(std::string_view text, std::string_view tableName = {},
                             CSVReadReport* report = nullptr);
};

// Where the setting tool keeps its table files.
class CSVFolder {
 public:
  // The "Resources/" folder inside the game's data folder, ending with a separator.
  static std::string GetCSVFolder();
  // A name that stays inside its folder: not empty, not "." or "..", no separator, no NUL.
  static bool IsPlainTableName(std::string_view name);
  // A table file of the folder into text, read only when it is a regular file of at most
  // CSVReader::kMaxTableBytes; anything but Ok or Missing is logged in one line.
  static eng::ReadStatus ReadTableFile(const std::filesystem::path& file, std::string& text);
};

}  // namespace core
