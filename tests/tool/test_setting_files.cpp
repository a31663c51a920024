// The setting tool's files: the lines it writes, reading them back through the game's loaders,
// the whole-table rewrite, refused names and failed writes.
#include "core/global.h"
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
  // A table of stages 0..4 written by the tool, then loaded into Global as the tool's Load does.
  void WriteTableOfFive() {
    Set(t->m_pFileName, "Area9");
    t->SaveButton();
    for (int s = 0; s < 5; ++s) {
      Set(t->m_pStage, std::to_string(s));
      Set(t->m_pLastStage, std::to_string(s + 1));
      t->OnClickReleaseEnemy();
      SetEnemyFields(10 + s, 1, 0, 0);
      t->OnClickCreateEnemy(s, 0, 0, -1);
      t->AddSaveButton();
    }
    Set(t->m_pStage, "1");
    t->LoadButton();
    ASSERT_EQ(Lines(File()).size(), 6u);
  }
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
  EXPECT_EQ(Fields(lines[0])[151], "Object49Y");
  EXPECT_EQ(Fields(lines[0]).size(), 1500u);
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
  int expectedRows;  // stages 0 .. expectedRows-1
  bool fromEditor;
};

class SaveModifyCases : public SettingFiles, public ::testing::WithParamInterface<ModifyCase> {};

TEST_P(SaveModifyCases, RewritesStagesInOrderUpToTheFirstGap) {
  WriteTableOfFive();
  const ModifyCase c = GetParam();
  Set(t->m_pStage, std::to_string(c.edited));
  Set(t->m_pLastStage, "8");
  t->OnClickReleaseEnemy();
  t->SaveModify();
  std::vector<std::string> lines = Lines(File());
  ASSERT_EQ(static_cast<int>(lines.size()), c.expectedRows + 1);
  for (int s = 0; s < c.expectedRows; ++s) {
    std::vector<std::string> f = Fields(lines[static_cast<size_t>(s) + 1]);
    ASSERT_EQ(f.size(), 1500u);
    EXPECT_EQ(f[0], std::to_string(s));
    const bool edited = c.fromEditor && s == c.edited;
    EXPECT_EQ(f[1], edited ? "8" : std::to_string(s + 1)) << s;
    EXPECT_EQ(f[4], edited ? "0" : "1") << s;
  }
  if (!c.fromEditor) {
    EXPECT_NE(t->lastMessage().find("was not written"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, SaveModifyCases,
                         ::testing::Values(ModifyCase{2, 5, true}, ModifyCase{5, 6, true}, ModifyCase{7, 5, false},
                                           ModifyCase{0, 5, true}));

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
  Set(t->m_pStage, "0");
  Set(t->m_pBackBgName, "far,city");
  t->SaveModify();
  t->AddSaveButton();
  EXPECT_EQ(File(), before) << "a comma would shift every later column";
  EXPECT_NE(t->lastMessage().find("comma"), std::string::npos);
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
  ASSERT_TRUE(eng::WriteFileAtomic(data.csv("Area9"), "Stage,Last"));
  EditSmallStage();
  t->AddSaveButton();
  std::vector<std::string> lines = Lines(File());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Stage,Last");
}

TEST_F(SettingFiles, OnlyTheFirstFiftyMarkersAreWrittenAndCounted) {
  Set(t->m_pFileName, "Area9");
  Set(t->m_pStage, "0");
  SetEnemyFields(1, 1, 0, 0);
  for (int i = 0; i < 52; ++i) t->OnClickCreateEnemy(i % 14, static_cast<float>(i), -80, -1);
  t->SaveButton();
  t->AddSaveButton();
  std::vector<std::string> f = Fields(Lines(File())[1]);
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
