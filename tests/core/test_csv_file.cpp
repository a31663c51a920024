// The setting tool's files: the CSV folder, reading a file by table name, names that would
// leave the folder, and a round trip through a table written as the tool writes it.
#include <gtest/gtest.h>

#include <fstream>

#include "core/csv_reader.h"
#include "core/stage_table.h"
#include "engine/file_io.h"
#include "harness/harness.h"
#include "table_test_util.h"

using core::CSVFileReader;
using core::CSVFolder;

namespace {

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(eng::WriteFileAtomic(file, text));
}

}  // namespace

TEST(CsvFile, FolderIsResourcesInsideTheDataFolder) {
  tabletest::ScratchDataDir data;
  EXPECT_EQ(CSVFolder::GetCSVFolder(), (data.path() / "Resources").string() + "/");
}

TEST(CsvFile, MissingFileGivesNoList) {
  tabletest::ScratchDataDir data;
  test::Harness h;
  EXPECT_FALSE(CSVFileReader::ReadCSVFile("Nothing").has_value());
}

TEST(CsvFile, ReadsTheFileWithItsEscapes) {
  tabletest::ScratchDataDir data;
  WriteText(data.path() / "Resources" / "Setting.csv", "Name,Country,Year,Height\r\nAnna,North<c> East,1990,1.75\r\n");
  auto rows = CSVFileReader::ReadCSVFile("Setting");
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(rows->at(0).at("Country").ToString(), "North, East");
  EXPECT_EQ(rows->at(0).at("Year").AsInt(), 1990);
  EXPECT_FLOAT_EQ(rows->at(0).at("Height").AsFloat(), 1.75f);
}

TEST(CsvFile, NamesThatLeaveTheFolderAreRefused) {
  tabletest::ScratchDataDir data;
  // A file one level up, where "../Secret" would reach.
  WriteText(data.path() / "Secret.csv", "a\n1\n");
  WriteText(data.path() / "Resources" / "sub" / "x.csv", "a\n1\n");
  for (const char* name : {"../Secret", "..", ".", "", "sub/x", "sub\\x", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    test::Harness h;
    EXPECT_FALSE(CSVFileReader::ReadCSVFile(name).has_value());
    EXPECT_FALSE(CSVFolder::IsPlainTableName(name));
  }
  EXPECT_FALSE(CSVFolder::IsPlainTableName(std::string_view("a\0b", 3)));
  test::Harness h;
  EXPECT_FALSE(CSVFileReader::ReadCSVFile("../Secret").has_value());
  EXPECT_TRUE(h.Logged("refused"));
  EXPECT_TRUE(CSVFolder::IsPlainTableName("Area0_0"));
  EXPECT_TRUE(CSVFolder::IsPlainTableName("..hidden"));  // stays in the folder
}

// Tables written line by line as the tool writes them (1,500 fields, its header) read back into
// the same records, through the file reader the tool uses.
TEST(CsvFile, RoundTripOfToolWrittenTables) {
  tabletest::ScratchDataDir data;
  core::StageInfo a;
  a.m_iStage = 0;
  a.m_iLast = 3;
  a.m_iStart = 1;
  a.m_iEnd = 0;
  a.m_szBackBg = "far_city";
  a.m_szStageBg = {"city_0", "city_1", "city_2", "", "", "", "", ""};
  a.m_iStageStop = {1, 0, 1, 0, 0, 0, 0, 0};
  a.m_iMaxEnemy = core::MAX_SLOT;  // every slot, so the last column of the row is read too
  for (int k = 0; k < core::MAX_SLOT; ++k) {
    a.m_iEnemyType[k] = k % 14;
    a.m_iEnemyHP[k] = 40 + k;
    a.m_iEnemyPower[k] = k % 7;
    a.m_iEnemyX[k] = -100 + 30 * k;
    a.m_iEnemyY[k] = -69 - k;
    a.m_iEnemyMvType[k] = k % 2;
    a.m_iEnemyWaitType[k] = k % 6;
  }
  core::StageInfo b;
  b.m_iStage = 1;
  b.m_iLast = 1;
  b.m_iEnd = 2;  // no enemies, empty names

  core::ObjectInfo o;
  o.m_iStage = 0;
  o.m_iMaxObject = 2;
  o.m_iObjectType[0] = 6;
  o.m_iObjectX[0] = 150;
  o.m_iObjectY[0] = -75;
  o.m_iObjectType[1] = 0;
  o.m_iObjectX[1] = -20;
  o.m_iObjectY[1] = -138;

  WriteText(data.path() / "Resources" / "Mine.csv",
            tabletest::StageHeader() + tabletest::StageRow(a) + tabletest::StageRow(b));
  WriteText(data.path() / "Resources" / "MineObj.csv", tabletest::ObjectHeader() + tabletest::ObjectRow(o));

  test::Harness h;
  auto stageRows = CSVFileReader::ReadCSVFile("Mine");
  auto objectRows = CSVFileReader::ReadCSVFile("MineObj");
  ASSERT_TRUE(stageRows && objectRows);
  std::vector<core::StageInfo> stages = core::ReadStageTable(*stageRows, "Mine");
  std::vector<core::ObjectInfo> objects = core::ReadObjectTable(*objectRows, "MineObj");
  ASSERT_EQ(stages.size(), 2u);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_TRUE(tabletest::SameStage(stages[0], a));
  EXPECT_TRUE(tabletest::SameStage(stages[1], b));
  EXPECT_TRUE(tabletest::SameObjects(objects[0], o));
  EXPECT_TRUE(h.log().empty()) << h.log().front();
}
