// The sample CSV editor: saving the record list to "Setting.csv" and loading the first record.
#include "harness/ui_harness.h"
#include "tool/csv_manager.h"
#include "tool_fixture.h"

using tooltest::Lines;
using tooltest::ReadText;

namespace {

class CsvManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.world().RegisterScene({tool::kCSVSampleScene, tool::BuildCSVSampleScene});
    ASSERT_TRUE(h.world().LoadScene(tool::kCSVSampleScene));
    h.Step(1);
    m = h.world().FindScript<tool::CSVManager>();
    ASSERT_NE(m, nullptr);
  }
  // GoogleTest runs this even when an ASSERT ends the test early, so a fault set by one test does
  // not reach the next.
  void TearDown() override { eng::SetWriteFaultForTests(eng::WriteFault::None); }
  void Fill(const std::string& name, const std::string& country, const std::string& year, const std::string& height) {
    m->nameText->SetText(name);
    m->countryText->SetText(country);
    m->yearText->SetText(year);
    m->heightText->SetText(height);
  }
  std::string File() { return ReadText(data.csv("Setting")); }

  // Declared before the harness, so the data folder is set up before the world exists and removed
  // after it is gone.
  tooltest::ScratchDataDir data;
  test::Harness h;
  tool::CSVManager* m = nullptr;
};

TEST_F(CsvManagerTest, EachSaveRewritesTheHeaderAndEveryRecord) {
  Fill("Anna", "North", "01990", "1.80");
  ASSERT_TRUE(test::ClickButton(h, "SaveCSVFile"));
  EXPECT_EQ(File(), "Name,Country,Year,Height\nAnna,North,01990,1.80\n");
  // Finding the text at position 0 means the message starts with it; whatever follows "to" is not
  // compared.
  EXPECT_EQ(test::LabelText(h, "CSVMessage").find("Saved 1 record to"), 0u) << test::LabelText(h, "CSVMessage");
  Fill("Bo", "South", "2001", "1.6");
  // The second save must write both records, which shows that the manager keeps earlier ones in
  // memory.
  m->SaveCSVFile();
  EXPECT_EQ(File(), "Name,Country,Year,Height\nAnna,North,01990,1.80\nBo,South,2001,1.6\n");
  EXPECT_EQ(test::LabelText(h, "CSVMessage").find("Saved 2 records to"), 0u);
}

TEST_F(CsvManagerTest, LoadFillsTheFieldsFromTheFirstRecordAsTheReaderTypesThem) {
  Fill("Anna", "North, East", "01990", "1.80");
  m->SaveCSVFile();
  // The fields are emptied so that the values checked below can only come from the load.
  Fill("", "", "", "");
  ASSERT_TRUE(test::ClickButton(h, "LoadCSVFile"));
  EXPECT_EQ(m->nameText->text(), "Anna");
  EXPECT_EQ(m->countryText->text(), "North, East") << "the comma is kept by the file's escape";
  // The file holds 01990 and 1.80 as typed; the reader turns them into numbers, so the leading and
  // trailing zeros are gone.
  EXPECT_EQ(m->yearText->text(), "1990");
  EXPECT_EQ(m->heightText->text(), "1.8");
}

TEST_F(CsvManagerTest, LoadWithoutAFileChangesNothing) {
  Fill("keep", "me", "1", "2");
  m->LoadCSVFile();
  EXPECT_EQ(m->nameText->text(), "keep");
  EXPECT_NE(test::LabelText(h, "CSVMessage").find("No record"), std::string::npos);
}

TEST_F(CsvManagerTest, AFailedSaveKeepsTheOldFileAndTheRecord) {
  Fill("Anna", "North", "1990", "1.8");
  m->SaveCSVFile();
  const std::string before = File();
  // The fault stays on until it is set back to None, so only Bo's save fails.
  eng::SetWriteFaultForTests(eng::WriteFault::OnWrite);
  Fill("Bo", "South", "2001", "1.6");
  m->SaveCSVFile();
  EXPECT_EQ(File(), before);
  EXPECT_NE(m->lastMessage().find("unchanged"), std::string::npos);
  eng::SetWriteFaultForTests(eng::WriteFault::None);
  Fill("Cy", "West", "1999", "1.7");
  m->SaveCSVFile();
  // Four lines are the header, Anna, Bo and Cy.
  EXPECT_EQ(Lines(File()).size(), 4u) << "the record of the failed save is written with the next one";
}

TEST_F(CsvManagerTest, QuotesAreRefused) {
  Fill("An\"na", "North", "1990", "1.8");
  m->SaveCSVFile();
  EXPECT_FALSE(std::filesystem::exists(data.csv("Setting")));
  // Unlike the record of a failed write, a refused record is not kept for the next save: only the
  // header line is left in the list.
  EXPECT_EQ(m->lines().size(), 1u);
}

}  // namespace
