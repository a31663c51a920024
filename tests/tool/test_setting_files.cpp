// The setting tool's files: the lines it writes, reading them back through the game's loaders,
// the whole-table rewrite, refused names and failed writes.
#include "core/csv_reader.h"
#include "core/global.h"
#include "engine/resources.h"
#include "core/stage_info.h"
#include "harness/ui_harness.h"
#include "tool/setting_enemy.h"
#include "tool/setting_object.h"
#include "tool/table_file.h"
#include "tool_fixture.h"

using tooltest::Fields;
using tooltest::Lines;
using tooltest::ReadText;
using tooltest::ToolTest;

namespace {

std::string Pad(std::string fields, int count) {
  for (int i = count; i < tool::kLineFields; ++i) fields += ",";
  return fields + "\n";
}

class SettingFiles : public ToolTest {
 protected:
  // Stage 0 of a small table: three screens, two enemies.
  void EditSmallStage(const std::string& stage = "0") {
    Set(t->m_pFileName, "Area9");
    Set(t->m_pStage, stage);
    Set(t->m_pLastStage, "3");
    Set(t->m_pStageStart, "1");
    Set(t->m_pEndStage, "2");
    Set(t->m_pBackBgName, "far_city");
    for (int i = 0; i < 3; ++i) Set(t->m_pBgName[i], "city_" + std::to_string(i));
    Set(t->m_pBgStop[0], "1");
    Set(t->m_pBgStop[2], "1");
    SetEnemyFields(45, 3, 0, 0);
    t->OnClickCreateEnemy(4, 30, -90, -1);
    SetEnemyFields(360, 10, 1, 40);
    t->OnClickCreateEnemy(9, 800.6f, -105.2f, -1);
  }
  std::string File(const std::string& name = "Area9") { return ReadText(data.csv(name)); }
  // A table of the given stages written by the tool (stage s with Last s + 1 and one enemy), then
  // loaded as the designer loads it.
  void WriteTable(const std::vector<int>& stages, const std::string& name = "Area9") {
    Set(t->m_pFileName, name);
    t->SaveButton();
    for (int s : stages) {
      Set(t->m_pStage, std::to_string(s));
      Set(t->m_pLastStage, std::to_string(s + 1));
      t->OnClickReleaseEnemy();
      SetEnemyFields(10 + s, 1, 0, 0);
      t->OnClickCreateEnemy(s, 0, 0, -1);
      t->AddSaveButton();
    }
    Set(t->m_pStage, std::to_string(stages.front()));
    t->LoadButton();
    ASSERT_EQ(Lines(File(name)).size(), stages.size() + 1);
  }
  void WriteTableOfFive() { WriteTable({0, 1, 2, 3, 4}); }
};

TEST_F(SettingFiles, WritesTheHeaderAndTheRowByteForByte) {
  EditSmallStage();
  ASSERT_TRUE(test::ClickButton(h, "SaveButton"));
  ASSERT_TRUE(test::ClickButton(h, "AddSaveButton"));

  std::string header = "Stage,Last,Start,End,MaxEnemy,BackBg,Stage0,Stage1,Stage2,Stage3,Stage4,Stage5,Stage6,Stage7,"
                       "Stage0Stop,Stage1Stop,Stage2Stop,Stage3Stop,Stage4Stop,Stage5Stop,Stage6Stop,Stage7Stop";
  for (int k = 0; k < 50; ++k) {
    const std::string n = "En" + std::to_string(k);
    header += "," + n + "," + n + "HP," + n + "POWER," + n + "X," + n + "Y," + n + "MvType," + n + "WaitType";
  }
  const std::string row = "0,3,1,2,2,far_city,city_0,city_1,city_2,,,,,,1,0,1,0,0,0,0,0,"
                          "4,45,3,30,-90,0,0,9,360,10,800,-105,1,40";
  EXPECT_EQ(File(), Pad(header, 372) + Pad(row, 36));
}

TEST_F(SettingFiles, ObjectRowsFollowTheObjectHeader) {
  Set(t->m_pFileName, "Object9");
  Set(t->m_pStage, "2");
  t->m_iPutType = 1;
  t->OnClickCreateObject(3, 120.9f, -70, -1);
  t->OnClickCreateObject(0, -5.5f, -140, -1);
  t->SaveButton();
  t->AddSaveButton();
  std::vector<std::string> lines = Lines(File("Object9"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 55), "Stage,MaxObject,ObjectType0,Object0X,Object0Y,ObjectTyp");
  ASSERT_EQ(Fields(lines[0]).size(), 1500u);
  EXPECT_EQ(Fields(lines[0])[151], "Object49Y");
  EXPECT_EQ(lines[1] + "\n", Pad("2,2,3,120,-70,0,-5,-140", 8));
}

// Edited in the tool, saved, and read back by the game's own loader in the tool's scene.
TEST_F(SettingFiles, RoundTripThroughTheGamesLoader) {
  EditSmallStage();
  t->SaveButton();
  t->AddSaveButton();
  Set(t->m_pStage, "1");
  t->OnClickReleaseEnemy();
  t->AddSaveButton();  // a stage with no enemies

  core::Global* g = core::Global::Instance();
  ASSERT_EQ(h.world().activeSceneName(), "SettingTool");
  g->LoadStageInfo("Area9");
  ASSERT_EQ(g->m_pStageList.size(), 2u);
  const core::StageInfo* s = g->GetStageInfo(0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_iLast, 3);
  EXPECT_EQ(s->m_iStart, 1);
  EXPECT_EQ(s->m_iEnd, 2);
  EXPECT_EQ(s->m_szBackBg, "far_city");
  EXPECT_EQ(s->m_szStageBg, (std::array<std::string, 8>{"city_0", "city_1", "city_2", "", "", "", "", ""}));
  EXPECT_EQ(s->m_iStageStop, (std::array<int, 8>{1, 0, 1, 0, 0, 0, 0, 0}));
  ASSERT_EQ(s->m_iMaxEnemy, 2);
  EXPECT_EQ(s->m_iEnemyType[1], 9);
  EXPECT_EQ(s->m_iEnemyHP[1], 360);
  EXPECT_EQ(s->m_iEnemyPower[1], 10);
  EXPECT_EQ(s->m_iEnemyX[1], 800);
  EXPECT_EQ(s->m_iEnemyY[1], -105);
  EXPECT_EQ(s->m_iEnemyMvType[1], 1);
  EXPECT_EQ(s->m_iEnemyWaitType[1], 40);
  ASSERT_NE(g->GetStageInfo(1), nullptr);
  EXPECT_EQ(g->GetStageInfo(1)->m_iMaxEnemy, 0);
  ASSERT_EQ(Lines(File()).size(), 3u);
  ASSERT_EQ(Fields(Lines(File())[2]).size(), 1500u);
  EXPECT_EQ(Fields(Lines(File())[2])[22], "") << "no entry fields for a stage without enemies";

  // And back into the editor: fields and markers as they were.
  t->OnClickReleaseEnemy();
  Set(t->m_pLastStage, "");
  Set(t->m_pBgName[1], "");
  Set(t->m_pStage, "0");
  t->LoadButton();
  EXPECT_EQ(t->m_pLastStage->text(), "3");
  EXPECT_EQ(t->m_pBgName[1]->text(), "city_1");
  EXPECT_EQ(t->m_pBackBgName->text(), "far_city");
  ASSERT_EQ(t->GetEnemyCount(), 2);
  EXPECT_EQ(t->GetEnemy(2)->m_iX, 800);
  EXPECT_EQ(t->GetEnemy(2)->m_iWaitType, 40);
  EXPECT_EQ(t->m_pHP->text(), "360") << "a load leaves the four property fields alone";
  EXPECT_TRUE(t->m_pBgSpr[2]->gameObject()->activeSelf());
  EXPECT_FALSE(t->m_pBgSpr[3]->gameObject()->activeSelf());
}

TEST_F(SettingFiles, ObjectTableLoadsIntoMarkers) {
  t->m_iPutType = 1;
  Set(t->m_pFileName, "Object9");
  Set(t->m_pStage, "3");
  t->OnClickCreateObject(6, 10, -60, -1);
  t->SaveButton();
  t->AddSaveButton();
  t->OnClickReleaseObject();
  t->LoadButton();
  ASSERT_EQ(t->GetObjectCount(), 1);
  EXPECT_EQ(t->GetObject(1)->m_iObjectType, 6);
  EXPECT_EQ(t->GetObject(1)->m_iY, -60);
  ASSERT_NE(core::Global::Instance()->GetObjectInfo(3), nullptr);
}

TEST_F(SettingFiles, NewFileThenThreeRowsGivesFourFullLines) {
  EditSmallStage();
  t->AddSaveButton();  // something there before, which the new file replaces
  t->SaveButton();
  EXPECT_EQ(Lines(File()).size(), 1u) << "a new file holds only the header";
  for (int i = 0; i < 3; ++i) t->AddSaveButton();
  std::vector<std::string> lines = Lines(File());
  ASSERT_EQ(lines.size(), 4u);
  for (const std::string& line : lines) EXPECT_EQ(Fields(line).size(), 1500u);
}

TEST_F(SettingFiles, StageTextComparesAsText) {
  EditSmallStage("3");
  t->SaveButton();
  t->AddSaveButton();
  t->OnClickReleaseEnemy();
  Set(t->m_pStage, "03");
  Set(t->m_pLastStage, "5");
  t->LoadButton();
  EXPECT_EQ(t->GetEnemyCount(), 0);
  EXPECT_EQ(t->m_pLastStage->text(), "5") << "no row: the fields keep their texts";
  EXPECT_NE(t->lastMessage().find("No stage"), std::string::npos);
}

TEST_F(SettingFiles, LoadOfAMissingFileKeepsTheEditor) {
  EditSmallStage();
  Set(t->m_pFileName, "Nowhere");
  t->LoadButton();
  EXPECT_EQ(t->GetEnemyCount(), 2);
  EXPECT_NE(t->lastMessage().find("no table file Nowhere.csv"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(data.csv("Nowhere")));
}

struct ModifyCase {
  int edited;
  std::vector<int> expected;  // the stages of the rewritten file, in order
};
void PrintTo(const ModifyCase& c, std::ostream* os) { *os << "stage " << c.edited; }

class SaveModifyCases : public SettingFiles, public ::testing::WithParamInterface<ModifyCase> {};

// Every row that is not the edited stage stays, in its place, whatever gaps the table has; a
// stage the table lacks goes in before the first higher one.
TEST_P(SaveModifyCases, KeepsEveryOtherRowInOrder) {
  WriteTable({0, 1, 2, 3, 4, 6});
  const std::vector<std::string> before = Lines(File());
  const ModifyCase c = GetParam();
  Set(t->m_pStage, std::to_string(c.edited));
  Set(t->m_pLastStage, "8");
  t->OnClickReleaseEnemy();
  t->SaveModify();
  std::vector<std::string> lines = Lines(File());
  ASSERT_EQ(lines.size(), c.expected.size() + 1);
  EXPECT_EQ(lines[0], before[0]);
  for (size_t i = 0; i < c.expected.size(); ++i) {
    const int s = c.expected[i];
    std::vector<std::string> f = Fields(lines[i + 1]);
    ASSERT_EQ(f.size(), 1500u);
    EXPECT_EQ(f[0], std::to_string(s)) << i;
    if (s == c.edited) {
      EXPECT_EQ(f[1], "8") << "the editor's row";
      EXPECT_EQ(f[4], "0");
    } else {
      const size_t was = static_cast<size_t>(s < 5 ? s : 5) + 1;
      EXPECT_EQ(lines[i + 1], before[was]) << "stage " << s << " kept as it was";
    }
  }
  EXPECT_NE(test::LabelText(h, "ToolMessage").find(std::to_string(c.expected.size()) + " stages"), std::string::npos)
      << test::LabelText(h, "ToolMessage");
}

INSTANTIATE_TEST_SUITE_P(Stages, SaveModifyCases,
                         ::testing::Values(ModifyCase{2, {0, 1, 2, 3, 4, 6}}, ModifyCase{6, {0, 1, 2, 3, 4, 6}},
                                           ModifyCase{0, {0, 1, 2, 3, 4, 6}}, ModifyCase{5, {0, 1, 2, 3, 4, 5, 6}},
                                           ModifyCase{7, {0, 1, 2, 3, 4, 6, 7}}),
                         [](const auto& info) { return "Edit" + std::to_string(info.param.edited); });

// Rows the game's reader would skip or read as defaults are still the designer's: they stay.
TEST_F(SettingFiles, SaveModifyKeepsRowsItCannotReadAsTheyStand) {
  std::filesystem::create_directories(data.csv("Area9").parent_path());
  const std::string header = tool::JoinLine(tool::StageHeader());
  const std::string odd = "first,9,\"two, words\"";
  const std::string damaged = "3,lots,0";
  ASSERT_TRUE(eng::WriteFileAtomic(data.csv("Area9"), header + odd + "\r\n" + damaged + "\r\n\r\n0,1\r\n"));
  Set(t->m_pFileName, "Area9");
  Set(t->m_pStage, "0");
  t->LoadButton();
  Set(t->m_pLastStage, "4");
  t->SaveModify();
  std::vector<std::string> lines = Lines(File());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], odd);
  EXPECT_EQ(lines[2], damaged);
  ASSERT_EQ(Fields(lines[3]).size(), 1500u);
  EXPECT_EQ(Fields(lines[3])[1], "4");
}

// The edit of one area's stage written into another area's table would stand for a stage of a
// different area; the refusal is on screen and the other table is whole.
TEST_F(SettingFiles, SaveModifyRefusesATableOtherThanTheOneLoaded) {
  WriteTable({0, 1, 2, 3, 4, 5, 6}, "AreaB");
  WriteTable({0, 1, 2}, "AreaA");
  const std::string areaB = File("AreaB");
  Set(t->m_pFileName, "AreaB");
  ASSERT_TRUE(test::ClickButton(h, "SaveModify"));
  EXPECT_EQ(File("AreaB"), areaB);
  const std::string shown = test::LabelText(h, "ToolMessage");
  EXPECT_NE(shown.find("AreaA"), std::string::npos) << shown;
  EXPECT_NE(shown.find("load AreaB first"), std::string::npos) << shown;
  Set(t->m_pFileName, "AreaA");
  ASSERT_TRUE(test::ClickButton(h, "SaveModify"));
  EXPECT_EQ(Lines(File("AreaA")).size(), 4u);
}

TEST_F(SettingFiles, CountsReadAsWords) {
  WriteTable({0}, "AreaA");
  EXPECT_NE(t->lastMessage().find(": 1 enemy"), std::string::npos) << t->lastMessage();
  t->SaveModify();
  EXPECT_NE(t->lastMessage().find(": 1 stage,"), std::string::npos) << t->lastMessage();
}

TEST_F(SettingFiles, SaveModifyRefusalsLeaveTheFileAlone) {
  EditSmallStage();
  t->SaveButton();
  t->AddSaveButton();
  const std::string before = File();
  t->SaveModify();  // nothing loaded yet: the rewrite would drop every other stage
  EXPECT_EQ(File(), before);
  EXPECT_NE(t->lastMessage().find("Load a stage table first"), std::string::npos);
  t->LoadButton();
  Set(t->m_pStage, "two");
  t->SaveModify();
  EXPECT_EQ(File(), before);
  EXPECT_NE(t->lastMessage().find("whole number"), std::string::npos);
  // A comma would shift every later column, a quote merge columns.
  Set(t->m_pStage, "0");
  for (const char* bad : {"far,city", "far\"city", "far\\city"}) {
    SCOPED_TRACE(bad);
    Set(t->m_pBackBgName, bad);
    t->SaveModify();
    EXPECT_EQ(File(), before);
    t->AddSaveButton();
    EXPECT_EQ(File(), before);
    EXPECT_NE(t->lastMessage().find("which the table cannot keep"), std::string::npos);
  }
}

// The cells the writer refuses: each would split, shift or merge columns when read back. The
// fields drop line breaks as they are typed, so the writer's check is the last guard for them.
TEST(TableCells, CellsThatWouldNotReadBackAreRefused) {
  for (const char* bad : {"a,b", "a\nb", "a\rb", "\n", "a\"b", "a\\b"}) {
    EXPECT_FALSE(tool::IsPlainCell(bad)) << bad;
    const std::vector<tool::CsvLine> lines = {{"0", "1"}, {"2", bad, "3"}};
    const std::string* found = tool::FirstUnplainCell(lines);
    ASSERT_NE(found, nullptr) << bad;
    EXPECT_EQ(*found, bad);
  }
  for (const char* ok : {"", "far_city", "a b", "<br>", "-12"}) EXPECT_TRUE(tool::IsPlainCell(ok)) << ok;
  EXPECT_EQ(tool::FirstUnplainCell({{"0", "far_city"}}), nullptr);
}

// A "<br>" in a file is read as a line break, which a field cannot hold: the load says so, so
// the designer knows the saved text will differ.
TEST_F(SettingFiles, ALoadedLineBreakIsReported) {
  std::filesystem::create_directories(data.csv("Area9").parent_path());
  ASSERT_TRUE(eng::WriteFileAtomic(data.csv("Area9"), tool::JoinLine(tool::StageHeader()) +
                                                          tool::JoinLine({"0", "1", "0", "0", "0", "far<br>city"})));
  Set(t->m_pFileName, "Area9");
  Set(t->m_pStage, "0");
  t->LoadButton();
  EXPECT_EQ(t->m_pBackBgName->text(), "farcity");
  EXPECT_NE(test::LabelText(h, "ToolMessage").find("1 cell held a line break"), std::string::npos)
      << test::LabelText(h, "ToolMessage");
}

// A table the tool cannot read is never rewritten: an append would otherwise leave the new row
// alone in the file, and a replace every stage but the edited one lost.
TEST_F(SettingFiles, ATableThatCannotBeReadIsNotWrittenOver) {
  WriteTableOfFive();
  const std::string before = File();
  tool::SetTableReadFaultForTests(true);
  Set(t->m_pStage, "7");
  t->AddSaveButton();
  EXPECT_EQ(File(), before);
  EXPECT_NE(test::LabelText(h, "ToolMessage").find("Could not read Area9.csv"), std::string::npos);
  Set(t->m_pStage, "2");
  t->SaveModify();
  EXPECT_EQ(File(), before);
  t->LoadButton();
  EXPECT_EQ(t->GetEnemyCount(), 1) << "the editor keeps what it had";
  tool::SetTableReadFaultForTests(false);
  t->AddSaveButton();
  EXPECT_EQ(Lines(File()).size(), 7u);
}

// Stage rows and object rows have different columns: a row goes only into a table of its kind.
TEST_F(SettingFiles, ARowGoesOnlyIntoATableOfItsKind) {
  t->m_iPutType = 1;
  Set(t->m_pFileName, "myobjects");
  Set(t->m_pStage, "0");
  t->OnClickCreateObject(2, 50, -60, -1);
  t->SaveButton();
  t->AddSaveButton();
  const std::string objects = File("myobjects");
  ASSERT_EQ(Lines(objects).size(), 2u);

  Tap(eng::KeyCode::Home);  // enemy mode, same file name
  SetEnemyFields(10, 1, 0, 0);
  t->OnClickCreateEnemy(1, 0, 0, -1);
  ASSERT_TRUE(test::ClickButton(h, "AddSaveButton"));
  EXPECT_EQ(File("myobjects"), objects);
  const std::string shown = test::LabelText(h, "ToolMessage");
  EXPECT_NE(shown.find("object table"), std::string::npos) << shown;
  EXPECT_NE(shown.find("End"), std::string::npos) << "says how to switch";
  ASSERT_TRUE(test::ClickButton(h, "LoadButton"));
  EXPECT_EQ(t->GetEnemyCount(), 1) << "a refused load keeps the editor";
  EXPECT_NE(t->lastMessage().find("nothing loaded"), std::string::npos);

  // Nor into a table of other columns.
  ASSERT_TRUE(eng::WriteFileAtomic(data.csv("Area9"), "Stage,Last\n0,1\n"));
  Set(t->m_pFileName, "Area9");
  t->AddSaveButton();
  EXPECT_EQ(File(), "Stage,Last\n0,1\n");
}

// A first row added where there is no file, or an empty one, comes after the header, so the game
// reads it as a row.
TEST_F(SettingFiles, AddingToAMissingOrEmptyFileWritesTheHeaderFirst) {
  EditSmallStage();
  t->AddSaveButton();
  std::filesystem::create_directories(data.csv("Empty").parent_path());
  ASSERT_TRUE(eng::WriteFileAtomic(data.csv("Empty"), ""));
  Set(t->m_pFileName, "Empty");
  t->AddSaveButton();
  for (const char* name : {"Area9", "Empty"}) {
    std::vector<std::string> lines = Lines(File(name));
    ASSERT_EQ(lines.size(), 2u) << name;
    EXPECT_EQ(lines[0] + "\n", tool::JoinLine(tool::StageHeader())) << name;
    EXPECT_EQ(Fields(lines[1])[0], "0") << name;
  }
}

// A table the game ships with and the designer has not saved yet opens from the game's own
// tables; Replace writes it, with the edit, into the CSV folder and leaves the shipped one alone.
TEST_F(SettingFiles, TheShippedTableOpensAndSavesIntoTheCSVFolder) {
  std::optional<std::string> shipped = eng::Resources::LoadText("Info/Area0_0");
  ASSERT_TRUE(shipped.has_value());
  const size_t shippedRows = core::CSVReader::ReadCSVAsset(*shipped).size();
  ASSERT_GT(shippedRows, 2u);
  EXPECT_EQ(tool::KindOfTable(*shipped), tool::TableKind::Stage);
  EXPECT_EQ(tool::KindOfTable(eng::Resources::LoadText("Info/Object0").value_or("")), tool::TableKind::Object)
      << "the object table opens in object mode";
  ASSERT_FALSE(std::filesystem::exists(data.csv("Area0_0")));
  Set(t->m_pFileName, "Area0_0");
  Set(t->m_pStage, "1");
  ASSERT_TRUE(test::ClickButton(h, "LoadButton"));
  EXPECT_GT(t->GetEnemyCount(), 0) << t->lastMessage();
  EXPECT_NE(test::LabelText(h, "ToolMessage").find("shipped table Area0_0"), std::string::npos)
      << test::LabelText(h, "ToolMessage");
  ASSERT_NE(core::Global::Instance()->GetStageInfo(0), nullptr) << "Global holds the shipped table too";

  Set(t->m_pStageStart, "9");
  ASSERT_TRUE(test::ClickButton(h, "SaveModify"));
  ASSERT_TRUE(std::filesystem::exists(data.csv("Area0_0"))) << t->lastMessage();
  core::CSVRows saved = core::CSVReader::ReadCSVAsset(File("Area0_0"));
  ASSERT_EQ(saved.size(), shippedRows);
  EXPECT_EQ(saved[1].at("Start").AsInt(), 9);
  EXPECT_EQ(eng::Resources::LoadText("Info/Area0_0"), shipped) << "the shipped table is unchanged";
}

// Hostile files in the CSV folder: a load gives a message and a few short log lines, memory
// stays bounded by the row cap, and a rewrite loses none of the file's rows.
TEST_F(SettingFiles, HostileTableFilesAreContained) {
  const std::string header = tool::JoinLine(tool::StageHeader());
  std::string manyRows = header;
  for (int i = 0; i < 2'000'000; ++i) manyRows += "1\n";
  const std::string hugeCell = header + "1,3," + std::string(20'000'000, '7') + "x\n";
  struct Case {
    const char* name;
    const std::string* text;
    bool loads;
    const char* shown;
  };
  const Case cases[] = {
      {"two million short rows", &manyRows, true, "only the first 2000 rows were read"},
      {"a 20 MB cell", &hugeCell, false, "nothing loaded"},
  };
  std::filesystem::create_directories(data.csv("Hostile").parent_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(eng::WriteFileAtomic(data.csv("Hostile"), *c.text));
    h.ClearLog();
    Set(t->m_pFileName, "Hostile");
    Set(t->m_pStage, "1");
    ASSERT_TRUE(test::ClickButton(h, "LoadButton"));
    const std::string shown = test::LabelText(h, "ToolMessage");
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown.substr(0, 300);
    EXPECT_LT(shown.size(), 400u);
    EXPECT_LE(h.log().size(), 8u);
    for (const std::string& line : h.log()) EXPECT_LT(line.size(), 600u) << line.substr(0, 200);
    EXPECT_TRUE(File("Hostile") == *c.text) << "a load changes no file";
    ASSERT_TRUE(test::ClickButton(h, "SaveModify"));
    const std::string after = File("Hostile");
    if (c.loads) {
      EXPECT_EQ(Lines(after).size(), 2'000'001u) << "every row kept: " << t->lastMessage();
    } else {
      EXPECT_TRUE(after == *c.text) << "nothing written over a table that was not read";
    }
    t->AddSaveButton();
    if (!c.loads) {
      EXPECT_TRUE(File("Hostile") == *c.text);
    }
  }
}

TEST_F(SettingFiles, RefusedFileNames) {
  EditSmallStage();
  const std::string names[] = {"",      "..",   "../Area9", "a/b",       "a\\b",     "/tmp/x",
                               "a b",   "x..y", "a;rm",     "caf\xC3\xA9", "a*b", std::string(65, 'a')};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(tool::IsValidTableFileName(name));
    Set(t->m_pFileName, name);
    t->SaveButton();
    t->AddSaveButton();
    EXPECT_NE(t->lastMessage().find("not a usable file name"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(data.path() / "Resources")) << "nothing was written anywhere";
  EXPECT_FALSE(std::filesystem::exists(data.path() / "Area9.csv"));
  for (const char* ok : {"Area0_0", "my-stage.v2", "a"}) EXPECT_TRUE(tool::IsValidTableFileName(ok)) << ok;
  EXPECT_TRUE(tool::IsValidTableFileName(std::string(64, 'a')));
}

TEST_F(SettingFiles, AFailedWriteKeepsTheOldFileAndSaysSo) {
  WriteTableOfFive();
  const std::string before = File();
  for (eng::WriteFault fault : {eng::WriteFault::OnWrite, eng::WriteFault::BeforeRename}) {
    eng::SetWriteFaultForTests(fault);
    Set(t->m_pStage, "2");
    t->SaveModify();
    EXPECT_EQ(File(), before);
    EXPECT_NE(test::LabelText(h, "ToolMessage").find("unchanged"), std::string::npos);
    t->AddSaveButton();
    EXPECT_EQ(File(), before);
    t->SaveButton();
    EXPECT_EQ(File(), before);
  }
  eng::SetWriteFaultForTests(eng::WriteFault::None);
  t->AddSaveButton();
  EXPECT_EQ(Lines(File()).size(), 7u);
}

TEST_F(SettingFiles, AppendAddsALineBreakTheFileLacked) {
  std::filesystem::create_directories(data.csv("Area9").parent_path());
  std::string header = tool::JoinLine(tool::StageHeader());
  header.pop_back();
  ASSERT_TRUE(eng::WriteFileAtomic(data.csv("Area9"), header));
  EditSmallStage();
  t->AddSaveButton();
  std::vector<std::string> lines = Lines(File());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], header);
}

TEST_F(SettingFiles, OnlyTheFirstFiftyMarkersAreWrittenAndCounted) {
  Set(t->m_pFileName, "Area9");
  Set(t->m_pStage, "0");
  SetEnemyFields(1, 1, 0, 0);
  for (int i = 0; i < 52; ++i) t->OnClickCreateEnemy(i % 14, static_cast<float>(i), -80, -1);
  t->SaveButton();
  t->AddSaveButton();
  ASSERT_EQ(Lines(File()).size(), 2u);
  std::vector<std::string> f = Fields(Lines(File())[1]);
  ASSERT_EQ(f.size(), 1500u) << "every line is padded to its full width";
  EXPECT_EQ(f[4], "50");
  EXPECT_EQ(f[22 + 49 * 7 + 3], "49") << "x of the fiftieth";
  EXPECT_EQ(f[22 + 50 * 7], "");
  EXPECT_NE(t->lastMessage().find("first 50 of 52"), std::string::npos);
}

}  // namespace

namespace {

// Escape's quit question says when the edits on screen are not written yet; once they are
// written it asks plainly. In a field being typed in, Escape only ends the typing.
TEST_F(SettingFiles, EscapeWarnsOfUnsavedEditsUntilTheyAreWritten) {
  auto shown = [&] {
    eng::GameObject* o = h.Find("QuestionPopup");
    return o && o->activeInHierarchy();
  };
  auto ask = [&] {
    Tap(eng::KeyCode::Escape);
    EXPECT_TRUE(shown());
    std::string question = test::LabelText(h, "QuestionText");
    Tap(eng::KeyCode::Escape);  // a second Escape answers no
    EXPECT_FALSE(shown());
    return question;
  };
  const std::string plain = core::Global::GetLocalizedString("UITexts", "quit?");
  const std::string unsaved = core::Global::GetLocalizedString("UITexts", "quitunsaved");
  ASSERT_NE(plain, unsaved);
  EXPECT_EQ(ask(), plain) << "nothing edited yet";
  EditSmallStage();
  EXPECT_EQ(ask(), unsaved);
  ASSERT_TRUE(test::ClickButton(h, "SaveButton"));
  EXPECT_EQ(ask(), unsaved) << "a new file holds only the header";
  ASSERT_TRUE(test::ClickButton(h, "AddSaveButton"));
  EXPECT_EQ(ask(), plain);
  Set(t->m_pBgName[3], "city_3");  // typed, not written
  EXPECT_EQ(ask(), unsaved);

  t->m_pHP->Select();
  t->m_pHP->ActivateInputField();
  ASSERT_TRUE(t->m_pHP->isFocused());
  Tap(eng::KeyCode::Escape);
  EXPECT_FALSE(t->m_pHP->isFocused());
  EXPECT_FALSE(shown()) << "Escape in a field ends the typing only";
}

}  // namespace
