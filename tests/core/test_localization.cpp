// Player-facing texts: the shipped "UITexts" table and the lookup's fallbacks.
#include <gtest/gtest.h>

#include "core/localization.h"
#include "engine/file_io.h"
#include "engine/resources.h"
#include "harness/harness.h"
#include "table_test_util.h"

using core::Localization;

namespace {

// Every key the game looks up in "UITexts".
const char* const kGameKeys[] = {
    "notenough", "purchased", "cantbuy",     "adsnot",   "charunlock", "loginfail", "savesuccess",
    "savefail",  "loadsuccess", "loadfail",  "inready",  "enoughcoin", "gotcoin",   "lose",
    "notstatpoint", "notequip", "itslock",   "save?",    "load?",      "easy",      "normal",
    "hard",      "hell",      "bgmon",       "bgmoff",   "soundon",    "soundoff",  "continuead",
};

// Resources' root and Localization's table cache are process-wide, so the fixture moves both to a
// scratch "res" folder for each test and puts them back after it. A test has only the tables it
// writes itself.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = eng::Resources::Root();
    root_ = data_.path() / "res";
    std::filesystem::create_directories(root_ / "texts");
    eng::Resources::SetRoot(root_);
    // Tables are cached once read, so one loaded by an earlier test would still answer under the
    // new root without this.
    Localization::Reload();
  }
  void TearDown() override {
    // The root goes back before the reload, so that the next lookup reads from the restored folder
    // and not from the scratch one.
    eng::Resources::SetRoot(previous_);
    Localization::Reload();
  }
  // A failed assertion leaves only this helper; the calling test goes on.
  void Write(const std::string& table, const std::string& json) {
    ASSERT_TRUE(eng::WriteFileAtomic(root_ / "texts" / (table + ".json"), json));
  }
  // Counts lines, not occurrences: a line that holds the fragment twice adds one.
  int LinesWith(const std::string& fragment) const {
    int n = 0;
    for (const auto& l : h_.log()) n += l.find(fragment) != std::string::npos;
    return n;
  }

  tabletest::ScratchDataDir data_;
  test::Harness h_;
  std::filesystem::path root_, previous_;
};

}  // namespace

TEST(ShippedTexts, EveryKeyTheGameUsesHasAnEnglishText) {
  test::Harness h;
  std::filesystem::path previous = eng::Resources::Root();
  eng::Resources::SetRoot(BRAWLER_RESOURCE_DIR);
  Localization::Reload();
  for (const char* key : kGameKeys) {
    std::string text = Localization::Get("UITexts", key);
    // A failed lookup answers with the key itself, so a text equal to its key means the entry is
    // missing.
    EXPECT_NE(text, key) << key;
    EXPECT_FALSE(text.empty()) << key;
  }
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(h.log().empty()) << h.log().front();
  eng::Resources::SetRoot(previous);
  Localization::Reload();
}

TEST_F(LocalizationTest, TextsComeFromTheTableAndAreCached) {
  Write("UITexts", R"({"lose": "You lost.", "gotcoin": "Won:"})");
  EXPECT_EQ(Localization::Get("UITexts", "lose"), "You lost.");
  Write("UITexts", R"({"lose": "Changed."})");
  EXPECT_EQ(Localization::Get("UITexts", "lose"), "You lost.");  // read once
  Localization::Reload();
  EXPECT_EQ(Localization::Get("UITexts", "lose"), "Changed.");
}

TEST_F(LocalizationTest, MissingKeyGivesTheKeyWithOneLogLine) {
  Write("UITexts", R"({"lose": "You lost."})");
  EXPECT_EQ(Localization::Get("UITexts", "nosuchkey"), "nosuchkey");
  EXPECT_EQ(Localization::Get("UITexts", "nosuchkey"), "nosuchkey");
  EXPECT_EQ(LinesWith("nosuchkey"), 1);
}

TEST_F(LocalizationTest, BrokenTablesFallBackToTheKeys) {
  struct Case {
    const char* table;
    const char* json;  // null: no file
    const char* logged;
  };
  const Case cases[] = {
      {"Missing", nullptr, "not found"},
      {"NotJson", "{\"lose\": ", "not a JSON object"},
      {"AnArray", "[\"lose\"]", "not a JSON object"},
      {"WrongKind", R"({"lose": 3, "win": "Won"})", "is not a text"},
  };
  // Each case has a table name of its own, because a table already cached would not be read again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    if (c.json) Write(c.table, c.json);
    EXPECT_EQ(Localization::Get(c.table, "lose"), "lose");
    EXPECT_TRUE(h_.Logged(c.logged));
  }
  // A value of the wrong kind costs only its own entry; "win" in the same table still has its
  // text.
  EXPECT_EQ(Localization::Get("WrongKind", "win"), "Won");
}

TEST_F(LocalizationTest, TableNamesStayInTheTextsFolder) {
  // The file lies one level above "texts", exactly where "../Secret" plus ".json" would lead.
  // Getting "k" back and not the stored value shows that the name was refused before any read.
  ASSERT_TRUE(eng::WriteFileAtomic(root_ / "Secret.json", R"({"k": "leaked"})"));
  EXPECT_EQ(Localization::Get("../Secret", "k"), "k");
  EXPECT_TRUE(h_.Logged("refused"));
}
