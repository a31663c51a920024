// The stage and object tables: rows into records, malformed cells, the lookups, where Global
// finds a table, and the tables the arcade ships with.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/global.h"
#include "core/stage_table.h"
#include "engine/file_io.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "harness/child_check.h"
#include "harness/harness.h"
#include "harness/hostile_files.h"
#include "table_test_util.h"

using core::CSVReader;
using core::ReadObjectTable;
using core::ReadStageTable;
using core::StageInfo;

namespace {

// Runs CSV text and files through the stage and object readers and through Global, then checks the
// records, the log lines and the lookups. The plain tests parse strings, mostly through Stages,
// while TablesTest writes files under a scratch resource root and loads them by table name.
// CheckArcade turns the limits of the fight into a list of faults; it is run on the shipped tables
// and then on deliberately spoiled stages. The resource root is shared by the whole process, so a
// test that moves it has to put it back.
std::vector<StageInfo> Stages(const std::string& text) {
  return ReadStageTable(CSVReader::ReadCSVAsset(text), "Test");
}

// A resource folder and a data folder of the test's own, and a Global over an in-memory store.
class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = eng::Resources::Root();
    root_ = data_.path() / "res";
    std::filesystem::create_directories(root_ / "Info");
    eng::Resources::SetRoot(root_);
    // A fresh store for each test, set before global() is first called, so no preference carries
    // over from an earlier test.
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
  }
  void TearDown() override { eng::Resources::SetRoot(previousRoot_); }

  // The name may include folders, which are created first. A failed ASSERT leaves this helper
  // only, not the test that called it.
  void WriteResource(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((root_ / rel).parent_path());
    ASSERT_TRUE(eng::WriteFileAtomic(root_ / rel, text));
  }
  core::Global& global() {
    core::Global* g = core::Global::Instance();
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_NE(g, nullptr);
    return *g;
  }

  // Declared before h_, so it is built first and destroyed last: the scratch folder outlives the
  // harness.
  tabletest::ScratchDataDir data_;
  test::Harness h_;
  std::filesystem::path root_, previousRoot_;
};

}  // namespace

// MaxEnemy is 1, so one group of enemy columns is read: kind 9, HP 360, power 10, x 800, y -105.
// The blank picture cells are legal and must not be logged.
TEST(StageTable, ReadsEveryColumnOfAWellFormedRow) {
  test::Harness h;
  auto s = Stages(
      "Stage,Last,Start,End,MaxEnemy,BackBg,Stage0,Stage1,Stage2,Stage3,Stage4,Stage5,Stage6,Stage7,"
      "Stage0Stop,Stage1Stop,Stage2Stop,Stage3Stop,Stage4Stop,Stage5Stop,Stage6Stop,Stage7Stop,"
      "En0,En0HP,En0POWER,En0X,En0Y,En0MvType,En0WaitType\n"
      "4,2,3,1,1,far,a,b,,,,,,,1,0,0,0,0,0,0,0,9,360,10,800,-105,0,0\n");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].m_iStage, 4);
  EXPECT_EQ(s[0].m_iLast, 2);
  EXPECT_EQ(s[0].m_iStart, 3);
  EXPECT_EQ(s[0].m_iEnd, 1);
  EXPECT_EQ(s[0].m_szBackBg, "far");
  EXPECT_EQ(s[0].m_szStageBg[1], "b");
  EXPECT_EQ(s[0].m_szStageBg[2], "");
  EXPECT_EQ(s[0].m_iStageStop[0], 1);
  EXPECT_EQ(s[0].m_iEnemyType[0], 9);
  EXPECT_EQ(s[0].m_iEnemyHP[0], 360);
  EXPECT_EQ(s[0].m_iEnemyX[0], 800);
  EXPECT_EQ(s[0].m_iEnemyY[0], -105);
  EXPECT_EQ(s[0].m_iEnemyHP[1], 0);  // beyond the count stays 0
  EXPECT_TRUE(h.log().empty());
}

TEST(StageTable, MaxEnemyZeroReadsNoEnemyColumns) {
  test::Harness h;
  std::string header = tabletest::StageHeader();
  // The enemy columns are absent altogether: nothing asks for them, nothing is logged.
  auto s = Stages("Stage,Last,Start,End,MaxEnemy,BackBg,Stage0,Stage1,Stage2,Stage3,Stage4,Stage5,Stage6,Stage7,"
                  "Stage0Stop,Stage1Stop,Stage2Stop,Stage3Stop,Stage4Stop,Stage5Stop,Stage6Stop,Stage7Stop\n"
                  "0,1,0,2,0,,,,,,,,,,0,0,0,0,0,0,0,0\n");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].m_iMaxEnemy, 0);
  EXPECT_TRUE(h.log().empty());
}

// Damaged rows read as defaults with one log line each and never reach past the 50 slots.
TEST(StageTable, MalformedCellsReadAsDefaults) {
  // The fixed columns of a one-enemy row as the tool writes them; each case spoils one thing.
  const std::vector<std::string> good = {"1", "2", "0", "0", "1", "far", "a", "b", "", "", "", "", "", "",
                                         "0", "0", "0", "0", "0", "0", "0", "0", "3", "40", "3", "10", "-90", "0", "0"};
  // Positions in the row above: five numbers and BackBg take 0 to 5, eight pictures 6 to 13 and
  // eight stop flags 14 to 21, which puts En0 at 22. They must move if the fixed columns change.
  enum { kLast = 1, kMaxEnemy = 4, kEn0 = 22, kEn0HP = 23 };
  struct Case {
    const char* name;
    int index;          // the cell to change; -1: cut the row before En0HP
    const char* value;
    int last, maxEnemy, en0, en0hp;
    const char* logged;
  };
  // An unreadable or missing number becomes 0 and the other cells keep their values; 2.5 is not
  // cut to 2. A readable count outside the range goes to the nearer bound instead: 60 gives 50 and
  // -1 gives 0. With a count of 0 no enemy column is read, so En0 is 0 although its cell holds 3.
  const std::vector<Case> cases = {
      {"word in an int column", kLast, "abc", 0, 1, 3, 40, "\"Last\" is not a whole number (\"abc\")"},
      {"float in an int column", kLast, "2.5", 0, 1, 3, 40, "\"Last\" is not a whole number (\"2.5\")"},
      {"int beyond 32 bits", kLast, "3000000000", 0, 1, 3, 40, "\"Last\" is not a whole number"},
      {"word in an enemy column", kEn0HP, "lots", 2, 1, 3, 0, "\"En0HP\" is not a whole number"},
      {"count above 50", kMaxEnemy, "60", 2, 50, 3, 40, "\"MaxEnemy\" is 60, outside 0..50"},
      {"negative count", kMaxEnemy, "-1", 2, 0, 0, 0, "\"MaxEnemy\" is -1"},
      {"row cut short", -1, "", 2, 1, 3, 0, "\"En0HP\" is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> fields = good;
    // Cutting to 23 cells keeps En0 as the last one, so the row ends just before En0HP.
    if (c.index >= 0)
      fields[c.index] = c.value;
    else
      fields.resize(kEn0HP);
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i) row += (i ? "," : "") + fields[i];
    test::Harness h;
    const std::string text = tabletest::StageHeader() + row + "\n";
    // The count decides how many of the 50 fixed slots are filled, so the two count cases go
    // through the guarded check before the plain call below.
    if (c.index == kMaxEnemy) {
      ASSERT_SAFELY(Stages(text).at(0).m_iMaxEnemy == c.maxEnemy);
    }
    auto s = Stages(text);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].m_iLast, c.last);
    EXPECT_EQ(s[0].m_iMaxEnemy, c.maxEnemy);
    EXPECT_EQ(s[0].m_iEnemyType[0], c.en0);
    EXPECT_EQ(s[0].m_iEnemyHP[0], c.en0hp);
    EXPECT_TRUE(h.Logged(c.logged)) << (h.log().empty() ? "" : h.log().back());
    EXPECT_TRUE(h.Logged("Stage table Test, row 0"));
    // The count of 60 is the hard case: after clamping, 50 enemies are wanted from a row with
    // cells for one, and still a single line may appear.
    EXPECT_EQ(h.log().size(), 1u);  // one line per row, however many cells were wrong
  }
}

// Other bad numbers fall back to 0, but Stage is the key of the lookup, and a lookup returns the
// first match. The row "first,9" would therefore hide "0,3", so it is dropped whole.
TEST(StageTable, ARowWithoutAUsableStageIsLeftOut) {
  test::Harness h;
  // Read as stage 0 it would stand in for the real stage 0 below it.
  auto s = Stages("Stage,Last\nfirst,9\n0,3\n");
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].m_iLast, 3);
  EXPECT_TRUE(h.Logged("row left out"));
}

// Hostile tables: a bounded read, a few log lines, no line longer than a cell's first characters.
TEST(StageTable, HostileTablesAreBoundedAndLoggedBriefly) {
  std::string manyRows = tabletest::StageHeader();
  // Each row has a stage and nothing else, so it is both kept and damaged. 2000 rows are kept and
  // 1998000 left out; of the 2000 damaged rows three are listed and 1997 only counted.
  for (int i = 0; i < 2'000'000; ++i) manyRows += "1\n";
  std::string hugeCell = tabletest::StageHeader() + "0," + std::string(20'000'000, '7') + "x\n";
  std::string bigCell = tabletest::StageHeader() + "0," + std::string(1'000'000, 'w') + "\n";
  std::string tenDamaged = tabletest::StageHeader();
  // The same limit on a small scale: rows 0, 1 and 2 are listed and the other seven are counted in
  // one line.
  for (int i = 0; i < 10; ++i) tenDamaged += std::to_string(i) + ",x\n";
  struct Case {
    const char* name;
    // A pointer spares a copy of the 20 MB text; the strings above must outlive the cases.
    const std::string* text;
    size_t rows;
    size_t linesLeftOut;
    // Set when the text is refused as a whole. Then there are no rows and linesLeftOut stays 0, so
    // both fields are needed to know whether a table is complete.
    bool tooLarge;
    std::vector<const char*> logged;
  };
  const Case cases[] = {
      {"two million short rows", &manyRows, CSVReader::kMaxTableRows, 2'000'000 - CSVReader::kMaxTableRows, false,
       {"1998000 data lines after the first 2000 rows left out", "1997 more damaged rows not listed"}},
      {"a 20 MB cell", &hugeCell, 0, 0, true, {"CSV table Hostile not read", "more than a table may hold"}},
      {"a 1 MB cell", &bigCell, 1, 0, false, {"(\"wwwwwwwwww", "... (1000000 bytes)"}},
      {"ten damaged rows", &tenDamaged, 10, 0, false, {"row 2:", "7 more damaged rows not listed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Harness h;
    core::CSVReadReport report;
    core::CSVRows rows = CSVReader::Parse(*c.text, false, "Hostile", &report);
    EXPECT_EQ(rows.size(), c.rows);
    EXPECT_EQ(report.linesLeftOut, c.linesLeftOut);
    EXPECT_EQ(report.tooLarge, c.tooLarge);
    EXPECT_EQ(report.Complete(), c.linesLeftOut == 0 && !c.tooLarge);
    // Damaged rows are kept here as long as their stage is readable, so the reader returns as many
    // records as Parse returned rows.
    EXPECT_EQ(ReadStageTable(rows, "Hostile").size(), c.rows);
    EXPECT_LE(h.log().size(), 5u);
    // A log line quotes just the start of a bad cell and its size in bytes, so even the 1 MB cell
    // has to fit in 600 characters.
    for (const std::string& line : h.log()) EXPECT_LT(line.size(), 600u) << line.substr(0, 200);
    for (const char* fragment : c.logged) EXPECT_TRUE(h.Logged(fragment)) << fragment;
  }
}

TEST(ObjectTable, ReadsSlotsAndClampsTheCount) {
  test::Harness h;
  // The cells are stage 2, count 99, then type 6, x 150 and y -75 for slot 0. A count of 99 would
  // run past the 50 slots, so the guarded check on the next line comes before the direct read.
  const auto rows = CSVReader::ReadCSVAsset(tabletest::ObjectHeader() + tabletest::ToolLine({"2", "99", "6", "150", "-75"}));
  ASSERT_SAFELY(ReadObjectTable(rows, "Obj").at(0).m_iMaxObject == 50);
  auto o = ReadObjectTable(rows, "Obj");
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].m_iStage, 2);
  EXPECT_EQ(o[0].m_iMaxObject, 50);
  EXPECT_EQ(o[0].m_iObjectType[0], 6);
  EXPECT_EQ(o[0].m_iObjectY[0], -75);
  EXPECT_EQ(o[0].m_iObjectType[49], 0);  // empty cells of the padded row read as 0
  EXPECT_TRUE(h.Logged("\"MaxObject\" is 99"));
}

// A table is named without folder or extension: "Area9" is read from Info/Area9.csv. A stage
// without a row gives null, in the object list too, so callers have to test the result before
// using it.
TEST_F(TablesTest, LoadsFromInfoAndLooksUpTheFirstRowOfAStage) {
  WriteResource("Info/Area9.csv", "Stage,Last\n0,2\n1,4\n1,7\n");
  WriteResource("Info/Obj9.csv", "Stage,MaxObject,ObjectType0,Object0X,Object0Y\n1,1,3,10,-80\n");
  core::Global& g = global();
  g.LoadStageInfo("Area9");
  g.LoadObjectInfo("Obj9");
  ASSERT_EQ(g.m_pStageList.size(), 3u);
  ASSERT_NE(g.GetStageInfo(1), nullptr);
  EXPECT_EQ(g.GetStageInfo(1)->m_iLast, 4);  // the first of the two rows for stage 1
  EXPECT_EQ(g.GetStageInfo(2), nullptr);
  ASSERT_NE(g.GetObjectInfo(1), nullptr);
  EXPECT_EQ(g.GetObjectInfo(1)->m_iObjectType[0], 3);
  EXPECT_EQ(g.GetObjectInfo(0), nullptr);
}

// A fired stop is recorded by writing 0 into the loaded list itself, so loading the table again is
// what arms it for another run. Loading "Two" then removes stage 0, which shows that a load
// replaces the rows and does not add to them.
TEST_F(TablesTest, LoadingReplacesTheListAndRestoresFiredStops) {
  WriteResource("Info/Area9.csv", "Stage,Stage0Stop\n0,1\n");
  WriteResource("Info/Two.csv", "Stage\n5\n");
  core::Global& g = global();
  g.LoadStageInfo("Area9");
  g.m_pStageList[0].m_iStageStop[0] = 0;  // as the stage runner does when the stop fires
  g.LoadStageInfo("Area9");
  EXPECT_EQ(g.GetStageInfo(0)->m_iStageStop[0], 1);
  g.LoadStageInfo("Two");
  EXPECT_EQ(g.GetStageInfo(0), nullptr);
  EXPECT_NE(g.GetStageInfo(5), nullptr);
}

TEST_F(TablesTest, MissingOrRefusedTableGivesAnEmptyList) {
  WriteResource("Info/Area9.csv", "Stage\n0\n");
  // This file lies just where "../Escape" leads from Info. The empty list further down therefore
  // comes from refusing the name, not from a missing file.
  WriteResource("Escape.csv", "Stage\n0\n");
  core::Global& g = global();
  g.LoadStageInfo("Area9");
  ASSERT_EQ(g.m_pStageList.size(), 1u);
  // A failed load must also drop the rows of the table before it, or the game would go on with the
  // stages of another table.
  g.LoadStageInfo("NoSuchTable");
  EXPECT_TRUE(g.m_pStageList.empty());
  EXPECT_EQ(g.GetStageInfo(0), nullptr);

  g.LoadStageInfo("Area9");
  h_.ClearLog();
  g.LoadStageInfo("../Escape");
  EXPECT_TRUE(g.m_pStageList.empty());
  EXPECT_TRUE(h_.Logged("refused"));
  g.LoadObjectInfo("Info/../../x");
  EXPECT_TRUE(g.m_pObjectList.empty());
}

// A table with a header and no data ends up as an empty list, just as a missing one does.
TEST_F(TablesTest, HeaderOnlyTableHasNoRows) {
  WriteResource("Info/Empty.csv", tabletest::StageHeader());
  core::Global& g = global();
  g.LoadStageInfo("Empty");
  EXPECT_TRUE(g.m_pStageList.empty());
}

// In the setting tool a table is the tool's own file in the CSV folder, else the resource
// named by the table name alone, else the table the game ships with in "Info/".
TEST_F(TablesTest, SettingToolReadsItsOwnFiles) {
  // The three sources are added from the weakest to the strongest, each with its own Last: 2 in
  // Info, 3 by name alone, 5 in the tool's folder. The value read back tells which file was used.
  WriteResource("Info/Area9.csv", "Stage,Last\n0,2\n");
  // The scene has to be loaded before the tables, since the tool's search order applies while it
  // is the current scene.
  h_.world().RegisterScene({"SettingTool", [](eng::World&) {}, 1});
  ASSERT_TRUE(h_.world().LoadScene("SettingTool"));
  core::Global& g = global();

  g.LoadStageInfo("Area9");
  ASSERT_NE(g.GetStageInfo(0), nullptr);
  EXPECT_EQ(g.GetStageInfo(0)->m_iLast, 2);
  EXPECT_FALSE(h_.Logged("not found")) << "the name alone is asked quietly";

  WriteResource("Area9.csv", "Stage,Last\n0,3\n");
  g.LoadStageInfo("Area9");
  ASSERT_NE(g.GetStageInfo(0), nullptr);
  EXPECT_EQ(g.GetStageInfo(0)->m_iLast, 3);

  std::filesystem::create_directories(data_.path() / "Resources");
  ASSERT_TRUE(eng::WriteFileAtomic(data_.path() / "Resources" / "Area9.csv", "Stage,Last\n0,5\n"));
  g.LoadStageInfo("Area9");
  ASSERT_NE(g.GetStageInfo(0), nullptr);
  EXPECT_EQ(g.GetStageInfo(0)->m_iLast, 5);
}

// A pipe or device where the tool's table should be is refused (no waiting, no endless read)
// and the shipped table is shown instead; a file too large to be a table gives no table, as an
// unreadable one does, so the tool cannot save the shipped one over it.
TEST_F(TablesTest, SettingToolRefusesATableFileThatIsNotAFile) {
  // Last is 3 here and nowhere else, so reading 3 below proves that the fallback was used.
  WriteResource("Area9.csv", "Stage,Last\n0,3\n");
  h_.world().RegisterScene({"SettingTool", [](eng::World&) {}, 1});
  ASSERT_TRUE(h_.world().LoadScene("SettingTool"));
  core::Global& g = global();
  const auto file = data_.path() / "Resources" / "Area9.csv";
  std::filesystem::create_directories(file.parent_path());
  for (const auto& c : test::HostileCases()) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(test::MakeHostile(file, c.kind));
    // Cleared for each kind, so that a refusal logged for the previous one cannot satisfy the
    // check.
    h_.ClearLog();
    g.LoadStageInfo("Area9");
    if (c.kind == test::Hostile::Oversized) {
      EXPECT_EQ(g.GetStageInfo(0), nullptr);
    } else {
      ASSERT_NE(g.GetStageInfo(0), nullptr);
      EXPECT_EQ(g.GetStageInfo(0)->m_iLast, 3);
    }
    EXPECT_TRUE(h_.Logged(file.string() + " refused"));
    // Refusing must leave the file as it was: the load may neither delete nor replace it.
    EXPECT_TRUE(test::IsHostile(file, c.kind));
    // The next kind is made at the same path, so this one has to go first.
    std::filesystem::remove_all(file);
  }
}

// ---- the tables the arcade plays

namespace {

// Everything the fight accepts, so that no stage can lock up. Returns one line per fault.
std::vector<std::string> CheckArcade(const std::vector<StageInfo>& stages, const std::vector<core::ObjectInfo>& objects) {
  // Faults are collected instead of stopping at the first, so one run shows everything wrong with
  // a table.
  std::vector<std::string> faults;
  auto fault = [&](int stage, const std::string& what) {
    faults.push_back("stage " + std::to_string(stage) + ": " + what);
  };
  // Both ends are allowed. The same band holds for enemies and props.
  auto inBand = [](int y) { return y >= -138 && y <= -69; };
  std::set<int> seen;
  for (size_t i = 0; i < stages.size(); ++i) {
    const StageInfo& s = stages[i];
    const int st = s.m_iStage;
    // A stage number must equal its position. Two rows for stage 0 give two faults, one for the
    // position and one for the repeat.
    if (st != static_cast<int>(i)) fault(st, "stages must be numbered 0, 1, 2... in order");
    if (!seen.insert(st).second) fault(st, "stage appears twice");
    if (s.m_iLast < 2 || s.m_iLast > core::MAX_SCREEN)
      fault(st, "Last must be 2..8 (a one-screen stage would keep the next stage's screen-0 stop from firing)");
    if (s.m_iStart < 0 || s.m_iStart > 6) fault(st, "Start must be 0..6 (banner and music)");
    const bool lastStage = i + 1 == stages.size();
    // The last row must have End 2 and the others 0 or 1, so a table of one stage needs End 2.
    if (lastStage ? s.m_iEnd != 2 : (s.m_iEnd != 0 && s.m_iEnd != 1)) fault(st, "only the last stage ends with End 2");
    if (s.m_iMaxEnemy < 0 || s.m_iMaxEnemy > core::MAX_SLOT) fault(st, "MaxEnemy outside 0..50");
    if (s.m_szBackBg.empty()) fault(st, "no far background");

    std::vector<int> stopScreens;
    for (int n = 0; n < core::MAX_SCREEN; ++n) {
      const int stop = s.m_iStageStop[n];
      if (stop != 0 && stop != 1) fault(st, "stop flags are 0 or 1");
      if (stop == 1 && n >= s.m_iLast) fault(st, "a stop on a screen the camera never reaches");
      if (stop == 1) stopScreens.push_back(n);
      // The two sides are equal in both bad cases: a screen in use without a picture, and a
      // picture past the end. With Last 2, screens 0 and 1 need one and screens 2 to 7 must have
      // none.
      if ((n < s.m_iLast) == s.m_szStageBg[n].empty()) fault(st, "screen pictures must match the screen count");
    }
    // The camera x at which a stop fires: the left edge of its screen (0 for screen 0).
    auto stopCamera = [](int screen) { return screen == 0 ? 0 : 400 * screen - 200; };
    // A stage of two screens gives 600. The reach limits below are all taken from this number.
    const int rightmostPlayer = 400 * s.m_iLast - 200;  // camera limit + 200
    int bosses = 0;
    bool reinforcements = false;
    // A count above the limit is already reported, but the loop still runs, so it is cut to the
    // size of the arrays.
    for (int k = 0; k < std::min(s.m_iMaxEnemy, core::MAX_SLOT); ++k) {
      const std::string slot = "slot " + std::to_string(k) + ": ";
      const int kind = s.m_iEnemyType[k], wait = s.m_iEnemyWaitType[k], move = s.m_iEnemyMvType[k];
      const int x = s.m_iEnemyX[k];
      if (kind < 0 || kind > 13) fault(st, slot + "kind outside 0..13");
      if (s.m_iEnemyHP[k] < 4) fault(st, slot + "HP below 4 would be 0 on easy");
      if (move != 0 && move != 1) fault(st, slot + "move flag is 0 or 1");
      if (!inBand(s.m_iEnemyY[k])) fault(st, slot + "y outside the walkable band -138..-69");
      // These are wait types 1 to 3 and 11 to 30. They share the fade-in, so the move flag and the
      // reach are checked for them as a group, with type 3 having its own reach rule.
      const bool hidden = wait == 1 || wait == 2 || wait == 3 || (wait >= 11 && wait <= 30);
      const bool known = wait == 0 || hidden || wait == 4 || wait == 5 || wait == 40 || wait == 41;
      if (!known) fault(st, slot + "wait type " + std::to_string(wait) + " never becomes active");
      if (hidden && move != 0) fault(st, slot + "a hidden enemy with move 1 never fades in");
      // With two screens x may run from -150 to 550; for a hidden enemy the next check stops at
      // 500.
      if (wait == 0 && (x < -150 || x > rightmostPlayer - 50)) fault(st, slot + "out of the player's reach");
      if (hidden && wait != 3 && (x < -150 || x > rightmostPlayer - 100)) fault(st, slot + "out of the player's reach");
      // The player has to get 250 past this enemy. With two screens the limit is 550, so x may be
      // 299 but not 300.
      if (wait == 3 && x + 250 >= rightmostPlayer - 50) fault(st, slot + "the player can never pass it by 250");
      if (wait == 4 || wait == 5) {
        // Inside its own stop's spawn window (camera x +- 250) with room to spare, outside the others'.
        int owners = 0;
        for (int n : stopScreens) {
          // For a stop on screen 1 the camera is at 200. An enemy at x 400 is 200 away and belongs
          // to it, 401 to 500 is too near the edge, and 501 is clearly outside. With stops on
          // screens 0 and 1, x 100 lies in both windows and is a fault as well.
          const int d = std::abs(x - stopCamera(n));
          if (d <= 200) ++owners;
          else if (d <= 300) fault(st, slot + "too near the edge of a stop's spawn window");
        }
        if (owners != 1) fault(st, slot + "a stop slot must lie in exactly one stop's window");
      }
      if (wait == 40 || wait == 41) reinforcements = true;
      // Kinds 9 to 13 are the bosses. One that waits for a stop or comes as a reinforcement is not
      // counted, so it can neither call reinforcements nor break the limit of one.
      if (kind >= 9 && kind <= 13 && wait != 4 && wait != 5 && wait != 40 && wait != 41) ++bosses;
    }
    // Checked after the loop, because the boss may sit in a later slot than the reinforcements.
    if (reinforcements && bosses == 0) fault(st, "reinforcements without a boss to call them");
    if (bosses > 1) fault(st, "more than one boss");
  }
  for (const core::ObjectInfo& o : objects) {
    const StageInfo* s = nullptr;
    for (const StageInfo& t : stages)
      if (t.m_iStage == o.m_iStage) s = &t;
    if (!s) {
      fault(o.m_iStage, "object row for a stage that does not exist");
      // The reach of a prop depends on the screen count of its stage, so without a stage nothing
      // more can be checked.
      continue;
    }
    for (int k = 0; k < o.m_iMaxObject; ++k) {
      if (o.m_iObjectType[k] < 0 || o.m_iObjectType[k] > 6) fault(o.m_iStage, "prop type outside 0..6");
      if (!inBand(o.m_iObjectY[k])) fault(o.m_iStage, "prop y outside -138..-69");
      // For two screens the right limit is 550, the same as for an enemy with wait type 0.
      if (o.m_iObjectX[k] < -150 || o.m_iObjectX[k] > 400 * s->m_iLast - 250) fault(o.m_iStage, "prop out of reach");
    }
  }
  return faults;
}

}  // namespace

TEST(ShippedTables, ArcadeTablesLoadCleanAndStayInsideWhatTheFightAccepts) {
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>());
  tabletest::ScratchDataDir data;
  test::Harness h;
  std::filesystem::path previous = eng::Resources::Root();
  eng::Resources::SetRoot(BRAWLER_RESOURCE_DIR);
  core::Global* g = core::Global::Instance();
  ASSERT_NE(g, nullptr);
  // Lines logged while starting up must not count against the tables, which have to load without a
  // single one.
  h.ClearLog();
  g->LoadStageInfo("Area0_0");
  g->LoadObjectInfo("Object0");
  // Put back before the checks on the tables, so a fatal one among them cannot leave later tests
  // on the shipped root.
  eng::Resources::SetRoot(previous);

  // The message is evaluated only when the check fails, and then the log has a first line to show.
  EXPECT_TRUE(h.log().empty()) << h.log().front();
  ASSERT_GE(g->m_pStageList.size(), 4u);
  for (const std::string& f : CheckArcade(g->m_pStageList, g->m_pObjectList)) ADD_FAILURE() << f;

  // An empty or dull table could pass the fault check, so the content is measured too: stops, boss
  // stages and the variety of kinds.
  int stops = 0, bossStages = 0;
  std::set<int> kinds;
  for (const StageInfo& s : g->m_pStageList) {
    for (int n = 0; n < core::MAX_SCREEN; ++n) stops += s.m_iStageStop[n];
    bool boss = false;
    for (int k = 0; k < s.m_iMaxEnemy; ++k) {
      kinds.insert(s.m_iEnemyType[k]);
      // Narrower than the count in CheckArcade: a boss has to be there from the start, with wait
      // type 0, and hidden ones do not count.
      boss |= s.m_iEnemyType[k] >= 9 && s.m_iEnemyWaitType[k] == 0;
    }
    bossStages += boss;
  }
  EXPECT_GT(stops, 0);
  EXPECT_GE(bossStages, 2);
  EXPECT_GE(kinds.size(), 9u);  // several kinds, bosses included
  EXPECT_FALSE(g->m_pObjectList.empty());
}

// The checker itself must catch the faults it exists for.
TEST(ShippedTables, CheckerFindsSoftLocks) {
  // The smallest stage that passes. Fields not set here, such as kind, x, wait type and move flag,
  // keep their defaults, which must be legal. It is checked clean first, so a fault below can come
  // only from the one change made.
  StageInfo s;
  s.m_iStage = 0;
  s.m_iLast = 2;
  s.m_iEnd = 2;
  s.m_szBackBg = "far";
  s.m_szStageBg = {"a", "b", "", "", "", "", "", ""};
  s.m_iMaxEnemy = 1;
  s.m_iEnemyHP[0] = 40;
  s.m_iEnemyY[0] = -100;
  EXPECT_TRUE(CheckArcade({s}, {}).empty());
  struct Bad {
    const char* name;
    void (*apply)(StageInfo&);
  };
  // Each entry breaks one rule. Type 35 is in no known group, type 5 finds no stop because all
  // flags are 0, x 900 is beyond 550, and kind 14 is one above the highest.
  const Bad bad[] = {
      {"never-active wait type", [](StageInfo& t) { t.m_iEnemyWaitType[0] = 35; }},
      {"hidden enemy with move 1", [](StageInfo& t) { t.m_iEnemyWaitType[0] = 12, t.m_iEnemyMvType[0] = 1; }},
      {"stop slot with no stop", [](StageInfo& t) { t.m_iEnemyWaitType[0] = 5; }},
      {"out of reach", [](StageInfo& t) { t.m_iEnemyX[0] = 900; }},
      {"last stage not End 2", [](StageInfo& t) { t.m_iEnd = 1; }},
      {"bad kind", [](StageInfo& t) { t.m_iEnemyType[0] = 14; }},
  };
  for (const Bad& b : bad) {
    // A fresh copy for each case, so that one change cannot hide behind another.
    StageInfo t = s;
    b.apply(t);
    EXPECT_FALSE(CheckArcade({t}, {}).empty()) << b.name;
  }
}
