// The table text rules: line breaks, quoted commas, cleaning, typing, header handling.

// std::regex (used here only as the reference for the splitters) trips a false
// maybe-uninitialized warning inside <functional> with g++ 12 and the sanitizers; the pragma
// has to come before the first include to reach the header's lines.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "core/csv_reader.h"

using core::CSVFileReader;
using core::CSVReader;
using core::CSVRows;
using core::CSVValue;

namespace {

// "col=i:12|col2=s:text" per row, rows joined by " / "; i int, f float, s text.
std::string Render(const CSVRows& rows) {
  std::string out;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r) out += " / ";
    bool first = true;
    for (const auto& [col, v] : rows[r]) {
      out += (first ? "" : "|") + col + "=" + (v.IsInt() ? "i:" : v.IsFloat() ? "f:" : "s:") + v.ToString();
      first = false;
    }
  }
  return out;
}

struct Case {
  const char* name;
  std::string text;
  std::string asset;  // rows as the resource reader gives them
  std::string file;   // rows as the file reader gives them; empty: the same as asset
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"quoted int", "a\n\"12\"", "a=i:12", ""},
      {"quoted comma stays one field", "a,b\n\"Red,Blue\",x", "a=s:Red,Blue|b=s:x", ""},
      {"quoted comma between plain fields", "a,b,c\n1,\"x,y,z\",3", "a=i:1|b=s:x,y,z|c=i:3", ""},
      {"CR LF", "a,b\r\n1,2\r\n3,4", "a=i:1|b=i:2 / a=i:3|b=i:4", ""},
      {"LF", "a\n1\n2", "a=i:1 / a=i:2", ""},
      {"CR", "a\r1\r2", "a=i:1 / a=i:2", ""},
      {"LF CR is one break", "a\n\r1\n\r2", "a=i:1 / a=i:2", ""},
      {"mixed breaks", "a\r\n1\n2\r3\n\r4", "a=i:1 / a=i:2 / a=i:3 / a=i:4", ""},
      // CR LF CR: CR LF is one break, the lone CR a second, leaving an empty line between.
      {"CR LF CR leaves an empty line", "a\r\n\r1", "a=i:1", ""},
      {"LF LF leaves an empty line", "a\n\n1", "a=i:1", ""},
      {"final break", "a\n1\n", "a=i:1", ""},
      {"empty first field skips the line", "a,b\n,5\n1,2", "a=i:1|b=i:2", ""},
      {"empty first field skips the line even with a quoted rest", "a,b\n,\"x,y\"", "", ""},
      {"a first field of two quotes is not empty", "a,b\n\"\",5", "a=s:|b=i:5", ""},
      {"int, float and text", "i,f,s\n7,2.5,hello", "f=f:2.5|i=i:7|s=s:hello", ""},
      {"signs and blanks around a number", "a,b,c,d\n-3,+4, 5 ,-0.25", "a=i:-3|b=i:4|c=i:5|d=f:-0.25", ""},
      {"float forms", "a,b,c,d\n1e3,.5,5.,2E-2", "a=f:1000|b=f:0.5|c=f:5|d=f:0.02", ""},
      {"not numbers", "a,b,c,d,e,f,g\n1.2.3,inf,nan,0x10,12abc,+-5,1e",
       "a=s:1.2.3|b=s:inf|c=s:nan|d=s:0x10|e=s:12abc|f=s:+-5|g=s:1e", ""},
      {"int limits", "a,b\n2147483647,-2147483648", "a=i:2147483647|b=i:-2147483648", ""},
      {"an int too large for 32 bits is a float", "a,b,c\n2147483648,-2147483649,99999999999999999999",
       "a=f:2147483648|b=f:-2147483648|c=f:1E+20", ""},
      {"backslashes are removed", "a,b\nC:\\x\\y,\\\\", "a=s:C:xy|b=s:", ""},
      {"backslash before a quote", "a\n\"say \\\"hi\\\"\"", "a=s:say \"hi", ""},
      {"all leading and trailing quotes go, inner ones stay", "a\n\"\"\"x\"y\"\"", "a=s:x\"y", ""},
      {"escapes only in files", "a,b\nline<br>two,one<c>two", "a=s:line<br>two|b=s:one<c>two",
       "a=s:line\ntwo|b=s:one,two"},
      {"an escaped number is typed after the escape", "a\n<br>12", "a=s:<br>12", "a=i:12"},
      {"byte-order mark", "\xEF\xBB\xBFStage,X\n1,2", "Stage=i:1|X=i:2", ""},
      {"header is not trimmed", "\"a\",b\n1,2", "\"a\"=i:1|b=i:2", ""},
      {"more fields than names", "a\n1,2,3", "a=i:1", ""},
      {"fewer fields than names", "a,b,c\n1,2", "a=i:1|b=i:2", ""},
      {"a later column of the same name wins", "a,a\n1,2", "a=i:2", ""},
      {"empty names share one entry", "a,,\n1,2,3", "=i:3|a=i:1", ""},
      {"header only", "a,b", "", ""},
      {"header and break only", "a,b\n", "", ""},
      {"empty text", "", "", ""},
      {"odd quote count", "a,b\n\"x,y", "a=s:x|b=s:y", ""},
  };
  return cases;
}

}  // namespace

TEST(CsvReader, TableOfInputs) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Render(CSVReader::ReadCSVAsset(c.text)), c.asset);
    EXPECT_EQ(Render(CSVFileReader::ReadCSVText(c.text)), c.file.empty() ? c.asset : c.file);
  }
}

TEST(CsvReader, ToolWidthHeaderFillsNamedColumnsAndOneEmptyName) {
  // 372 names then empty names up to 1,500 fields, rows of 1,500 fields, as the tool writes them.
  std::string header, row;
  for (int i = 0; i < 1500; ++i) {
    header += (i ? "," : "") + (i < 372 ? "C" + std::to_string(i) : std::string());
    row += (i ? "," : "") + (i < 372 ? std::to_string(i * 3) : std::string());
  }
  CSVRows rows = CSVReader::ReadCSVAsset(header + "\n" + row + "\n" + row + "\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].size(), 373u);  // 372 named columns and the single empty name
  EXPECT_EQ(rows[0].at("C0").AsInt(), 0);
  EXPECT_EQ(rows[0].at("C371").AsInt(), 371 * 3);
  EXPECT_EQ(rows[0].at("").ToString(), "");
}

TEST(CsvReader, ValueTextForms) {
  EXPECT_EQ(CSVValue::FromText("007").ToString(), "7");  // typed first: the tool compares this text
  EXPECT_EQ(CSVValue::FromText("1.50").ToString(), "1.5");
  EXPECT_EQ(CSVValue::FromText(" x ").ToString(), " x ");
  EXPECT_EQ(CSVValue::FromText("3000000000").ToString(), "3E+09");
  EXPECT_TRUE(CSVValue().IsString());
  EXPECT_FLOAT_EQ(CSVValue::FromText("4").AsFloat(), 4.0f);
}

// The hand-written splitters must cut exactly where the table patterns cut; random short lines
// over the characters that matter are compared with the patterns run through std::regex.
TEST(CsvReader, SplittersAgreeWithThePatterns) {
  const std::regex fieldRe{std::string(CSVReader::m_szFieldSplit)};
  const std::regex lineRe{std::string(CSVReader::m_szLineSplit)};
  auto regexSplit = [](const std::string& s, const std::regex& re) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it) {
      parts.push_back(s.substr(start, it->position() - start));
      start = it->position() + it->length();
    }
    parts.push_back(s.substr(start));
    return parts;
  };
  auto asStrings = [](const std::vector<std::string_view>& v) { return std::vector<std::string>(v.begin(), v.end()); };

  std::mt19937 gen(1234);
  const std::string fieldChars = "a,\"\\ ";
  const std::string lineChars = "a\r\n";
  for (int n = 0; n < 3000; ++n) {
    std::string line, text;
    int len = static_cast<int>(gen() % 16);
    for (int i = 0; i < len; ++i) line += fieldChars[gen() % fieldChars.size()];
    for (int i = 0; i < len; ++i) text += lineChars[gen() % lineChars.size()];
    ASSERT_EQ(asStrings(CSVReader::SplitFields(line)), regexSplit(line, fieldRe)) << "line: " << line;
    ASSERT_EQ(asStrings(CSVReader::SplitLines(text)), regexSplit(text, lineRe));
  }
}
