#include "core/scene_names.h"
#include "core/stage_table.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace core {
namespace {

constexpr size_t kProblemsListed = 4;  // enough to find the fault without flooding the log
constexpr size_t kRowsListed = 3;      // damaged rows listed per table; the rest are counted

// Reads the cells of one row and notes every cell it had to default.
class RowReader {
 public:
  explicit RowReader(const CSVRow& row) : row_(row) {}

  std::optional<int> TryInt(const std::string& column) {
    auto it = row_.find(column);
    if (it == row_.end()) {
      Note([&] { return "\"" + column + "\" is missing"; });
      return std::nullopt;
    }
    // Integer columns hold decimal integers; a float or a word is not one.
    if (!it->second.IsInt()) {
      Note([&] { return "\"" + column + "\" is not a whole number (\"" + CellForLog(it->second.ToString()) + "\")"; });
      return std::nullopt;
    }
    return it->second.AsInt();
  }
  int Int(const std::string& column) { return TryInt(column).value_or(0); }

  std::string Text(const std::string& column) {
    auto it = row_.find(column);
    if (it == row_.end()) {
      Note([&] { return "\"" + column + "\" is missing"; });
      return {};
    }
    return it->second.ToString();
  }

  // A slot count held to 0..MAX_SLOT, so the slots read never pass the end of the arrays.
  int Count(const std::string& column) {
    int n = Int(column);
    if (n < 0 || n > MAX_SLOT) {
      Note([&] { return "\"" + column + "\" is " + std::to_string(n) + ", outside 0.." + std::to_string(MAX_SLOT); });
      n = std::clamp(n, 0, MAX_SLOT);
    }
    return n;
  }

  // The text is only made for the problems that get listed: a damaged row can have hundreds.
  template <class MakeText>
  void Note(MakeText makeText) {
    ++problemCount_;
    if (problems_.size() < kProblemsListed) problems_.push_back(makeText());
  }

  bool Damaged() const { return problemCount_ > 0; }

  void Report(std::string_view what, std::string_view table, size_t rowIndex, std::string_view outcome) const {
    if (problemCount_ == 0) return;
    std::string line = std::string(what) + " table " + CellForLog(table, 80) + ", row " + std::to_string(rowIndex) + ": ";
    for (size_t i = 0; i < problems_.size(); ++i) line += (i ? "; " : "") + problems_[i];
    if (problemCount_ > problems_.size())
      line += "; and " + std::to_string(problemCount_ - problems_.size()) + " more";
    line += " (" + std::string(outcome) + ")";
    eng::LogWarning(line);
  }

 private:
  const CSVRow& row_;
  std::vector<std::string> problems_;
  size_t problemCount_ = 0;
};

// One log line for each of the first few damaged rows of a table and one count for the rest, so a
// table of a million bad rows does not write a million lines.
class DamagedRows {
 public:
  DamagedRows(std::string_view what, std::string_view table) : what_(what), table_(table) {}
  DamagedRows(const DamagedRows&) = delete;
  DamagedRows& operator=(const DamagedRows&) = delete;
  ~DamagedRows() {
    if (unlisted_ > 0)
      eng::LogWarning(std::string(what_) + " table " + CellForLog(table_, 80) + ": " + std::to_string(unlisted_) +
                      " more damaged rows not listed");
  }
  void Add(const RowReader& in, size_t rowIndex, std::string_view outcome) {
    if (!in.Damaged()) return;
    if (listed_ < kRowsListed) {
      in.Report(what_, table_, rowIndex, outcome);
      ++listed_;
    } else {
      ++unlisted_;
    }
  }

 private:
  std::string_view what_, table_;
  size_t listed_ = 0, unlisted_ = 0;
};

std::string Col(const char* prefix, int k, const char* suffix = "") {
  return prefix + std::to_string(k) + suffix;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A file directly in the resource folder `folder` named name, or name plus an extension.
bool HasResourceFile(const std::string& folder, std::string_view name) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(eng::Resources::Root() / folder, ec)) {
    const std::filesystem::path& p = entry.path();
    if ((p.filename() == name || p.stem() == name) && entry.is_regular_file(ec)) return true;
  }
  return false;
}

}  // namespace

std::vector<StageInfo> ReadStageTable(const CSVRows& rows, std::string_view tableName) {
  std::vector<StageInfo> out;
  out.reserve(rows.size());
  DamagedRows damaged("Stage", tableName);
  for (size_t r = 0; r < rows.size(); ++r) {
    RowReader in(rows[r]);
    std::optional<int> stage = in.TryInt("Stage");
    if (!stage) {
      // A row read as stage 0 would stand in for the real stage 0 in every lookup.
      damaged.Add(in, r, "row left out");
      continue;
    }
    StageInfo s;
    s.m_iStage = *stage;
    s.m_iLast = in.Int("Last");
    s.m_iStart = in.Int("Start");
    s.m_iEnd = in.Int("End");
    s.m_iMaxEnemy = in.Count("MaxEnemy");
    s.m_szBackBg = in.Text("BackBg");
    for (int n = 0; n < MAX_SCREEN; ++n) s.m_szStageBg[n] = in.Text(Col("Stage", n));
    for (int n = 0; n < MAX_SCREEN; ++n) s.m_iStageStop[n] = in.Int(Col("Stage", n, "Stop"));
    for (int k = 0; k < s.m_iMaxEnemy; ++k) {
      s.m_iEnemyType[k] = in.Int(Col("En", k));
      s.m_iEnemyHP[k] = in.Int(Col("En", k, "HP"));
      s.m_iEnemyPower[k] = in.Int(Col("En", k, "POWER"));
      s.m_iEnemyX[k] = in.Int(Col("En", k, "X"));
      s.m_iEnemyY[k] = in.Int(Col("En", k, "Y"));
      s.m_iEnemyMvType[k] = in.Int(Col("En", k, "MvType"));
      s.m_iEnemyWaitType[k] = in.Int(Col("En", k, "WaitType"));
    }
    damaged.Add(in, r, "read as 0");
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<ObjectInfo> ReadObjectTable(const CSVRows& rows, std::string_view tableName) {
  std::vector<ObjectInfo> out;
  out.reserve(rows.size());
  DamagedRows damaged("Object", tableName);
  for (size_t r = 0; r < rows.size(); ++r) {
    RowReader in(rows[r]);
    std::optional<int> stage = in.TryInt("Stage");
    if (!stage) {
      damaged.Add(in, r, "row left out");
      continue;
    }
    ObjectInfo o;
    o.m_iStage = *stage;
    o.m_iMaxObject = in.Count("MaxObject");
    for (int k = 0; k < o.m_iMaxObject; ++k) {
      o.m_iObjectType[k] = in.Int(Col("ObjectType", k));
      o.m_iObjectX[k] = in.Int(Col("Object", k, "X"));
      o.m_iObjectY[k] = in.Int(Col("Object", k, "Y"));
    }
    damaged.Add(in, r, "read as 0");
    out.push_back(std::move(o));
  }
  return out;
}

std::optional<std::string> LoadShippedTableText(std::string_view name) {
  if (!CSVFolder::IsPlainTableName(name)) return std::nullopt;
  // The name alone first, as the tool's tables were first looked up; asked quietly, since the
  // game's own tables are only in "Info/".
  if (HasResourceFile("", name)) return eng::Resources::LoadText(name);
  return eng::Resources::LoadText("Info/" + std::string(name));
}

std::optional<std::string> LoadTableText(std::string_view name) {
  if (!CSVFolder::IsPlainTableName(name)) {
    eng::LogWarning("Table \"" + CellForLog(name, 80) + "\" refused: a table name may not leave its folder");
    return std::nullopt;
  }
  const eng::World* world = eng::World::Current();
  if (world && SameNoCase(world->activeSceneName(), kSettingToolScene)) {
    // The tool's tables are its own files; on this platform they are not inside the resources.
    std::filesystem::path file = std::filesystem::path(CSVFolder::GetCSVFolder()) / (std::string(name) + ".csv");
    std::string text;
    switch (CSVFolder::ReadTableFile(file, text)) {
      case eng::ReadStatus::Ok:
        return text;
      case eng::ReadStatus::Missing:
      case eng::ReadStatus::NotAFile:  // a pipe or device holds no rows to keep
        // Not edited yet: the table the game ships with.
        return LoadShippedTableText(name);
      case eng::ReadStatus::TooLarge:
      case eng::ReadStatus::Failed:
        break;
    }
    return std::nullopt;  // not the shipped table in its place: the tool would save over the file
  }
  return eng::Resources::LoadText("Info/" + std::string(name));
}

}  // namespace core
