// Resources by path: lookup, the extension-less form, refusal of paths that leave the folder,
// and templates.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/resources.h"
#include "engine/world.h"
#include "harness/harness.h"

namespace fs = std::filesystem;

namespace {

// Resources keeps its root and templates in static state, so the fixture points it at a private
// tree before each test and resets it afterwards. Without the reset, one test's folder or
// templates would carry over into the next.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    // The process id separates test runs going on at once, and the counter separates tests within
    // one process. A leftover folder under a reused id is deleted before anything is written.
    base_ = fs::temp_directory_path() / ("brawler-res-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(base_);
    root_ = base_ / "res";
    Write(root_ / "Info" / "Area0_0.txt", "txt");
    Write(root_ / "Info" / "Area0_0.csv", "csv");  // sorts first
    Write(root_ / "Info" / "Object0.csv", "objects");
    Write(root_ / "Texts" / "UITexts", "exact");
    Write(root_ / "Texts" / "UITexts.json", "by stem");
    // Both outside files really exist, so a path leading to them has to be turned down for where
    // it goes and can't pass merely as missing.
    Write(base_ / "secret", "outside");
    Write(base_ / "outdir" / "secret", "outside too");
    // Links are made after the writes because create_symlink doesn't create parent folders and
    // throws if they are absent.
    fs::create_symlink(base_ / "secret", root_ / "evil");
    fs::create_symlink(base_ / "outdir", root_ / "evildir");
    fs::create_symlink(base_ / "secret", root_ / "Info" / "Leak.csv");
    fs::create_symlink(root_ / "Info" / "Object0.csv", root_ / "Texts" / "Alias.csv");
    eng::Resources::SetRoot(root_);
  }
  void TearDown() override {
    eng::Resources::SetRoot({});
    eng::Resources::ClearTemplates();
    // With an error_code, a failed delete doesn't throw out of the teardown.
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  // The stream is a temporary that closes at the end of its statement, so the text is in the file
  // before the caller goes on.
  static void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  test::Harness h;
  fs::path base_, root_;
};

TEST_F(ResourcesTest, FindsExactFileFirstThenFirstByStem) {
  // No file is named exactly Area0_0, so the stem decides between .csv and .txt, and the first in
  // sorted order wins. UITexts below does exist as named and therefore beats UITexts.json.
  EXPECT_EQ(eng::Resources::LoadText("Info/Area0_0"), "csv");
  EXPECT_EQ(eng::Resources::LoadText("Info/Area0_0.txt"), "txt");
  EXPECT_EQ(eng::Resources::LoadText("Texts/UITexts"), "exact");
  EXPECT_EQ(eng::Resources::LoadBytes("Info/Object0"), "objects");
  EXPECT_EQ(eng::Resources::LoadText("Texts/Alias"), "objects") << "a link that stays inside is fine";
  auto resolved = eng::Resources::Resolve("Info/Object0");
  // Asserted rather than expected, since the next line dereferences the optional.
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->filename(), "Object0.csv");
  EXPECT_FALSE(h.Logged("not found"));
}

// Lookups read a table of the folder made once; files added, removed or swapped for a link
// out since are still seen as they are now.
TEST_F(ResourcesTest, ChangesAfterTheFirstLookupAreSeen) {
  // This lookup has to come before the write below, so that Added.csv is new to a table that
  // already exists.
  ASSERT_EQ(eng::Resources::LoadText("Info/Object0"), "objects");
  Write(root_ / "Info" / "Added.csv", "added");
  EXPECT_EQ(eng::Resources::LoadText("Info/Added"), "added");
  EXPECT_EQ(eng::Resources::LoadText("Info/Added.csv"), "added");
  fs::remove(root_ / "Info" / "Object0.csv");
  EXPECT_FALSE(eng::Resources::LoadText("Info/Object0"));
  EXPECT_TRUE(h.Logged("resource not found: Info/Object0"));
  fs::remove(root_ / "Info" / "Area0_0.csv");
  // The name stays the same and only what it refers to changes, so knowing the name from an
  // earlier lookup is not enough to accept it.
  fs::create_symlink(base_ / "secret", root_ / "Info" / "Area0_0.csv");
  // Clearing the log ties the "refused" line to the next load alone.
  h.ClearLog();
  EXPECT_FALSE(eng::Resources::LoadText("Info/Area0_0.csv"));
  EXPECT_TRUE(h.Logged("refused"));
  EXPECT_EQ(eng::Resources::LoadText("./Info//Added.csv"), "added");
  // A pipe where a file was is refused, not waited on.
  fs::remove(root_ / "Info" / "Added.csv");
  // Opening a pipe for reading normally blocks until a writer appears, and none ever does here, so
  // a plain open would hang the test.
  ASSERT_EQ(::mkfifo((root_ / "Info" / "Added.csv").c_str(), 0600), 0);
  EXPECT_FALSE(eng::Resources::LoadText("Info/Added.csv"));
}

TEST_F(ResourcesTest, MissingResourceIsLoggedOnceAndEmpty) {
  EXPECT_FALSE(eng::Resources::LoadText("Info/Area9_9"));
  EXPECT_FALSE(eng::Resources::Resolve("Nowhere/Thing"));
  EXPECT_FALSE(eng::Resources::Resolve("Info"));  // a folder is not a resource
  // Three failed lookups give exactly three lines, which also requires the setup to log nothing.
  ASSERT_EQ(h.log().size(), 3u);
  EXPECT_TRUE(h.Logged("resource not found: Info/Area9_9"));
  EXPECT_TRUE(h.Logged("resource not found: Nowhere/Thing"));
}

TEST_F(ResourcesTest, PathsThatLeaveTheFolderAreRefused) {
  // The explicit length 17 keeps the text after the zero byte: 12 characters, the zero, then 4
  // more. Cut at the zero, it would name Info/Object0, which exists. "Info/.." only climbs back to
  // the root itself, yet is refused as well.
  const std::string hostile[] = {
      "",
      "../secret",
      "/etc/passwd",
      (base_ / "secret").string(),
      "Info/../../secret",
      "a/../../b",
      "..",
      "Info/..",
      "Info\\Object0",
      "..\\secret",
      std::string("Info/Object0\0.csv", 17),
      "evil",             // a link to a file outside
      "evildir/secret",   // a link to a folder outside
      "Info/Leak",        // found by stem, but a link out
  };
  for (const auto& path : hostile) {
    SCOPED_TRACE("path: " + path);
    h.ClearLog();
    EXPECT_FALSE(eng::Resources::Resolve(path));
    EXPECT_FALSE(eng::Resources::LoadBytes(path));
    // The empty path may be logged in other words, but the next check still demands some line for
    // it.
    EXPECT_TRUE(h.Logged("refused") || path.empty()) << (h.log().empty() ? "" : h.log().front());
    EXPECT_FALSE(h.log().empty());
  }
  EXPECT_TRUE(eng::Resources::ListFolder("..").empty());
  EXPECT_TRUE(eng::Resources::ListFolder("evildir").empty());
}

TEST_F(ResourcesTest, ListFolderIsSortedAndKeepsLinksOutOut) {
  auto info = eng::Resources::ListFolder("Info");
  // Info has four entries on disk; Leak.csv points outside and is dropped, leaving three.
  ASSERT_EQ(info.size(), 3u);
  EXPECT_EQ(info[0].filename(), "Area0_0.csv");
  EXPECT_EQ(info[1].filename(), "Area0_0.txt");
  EXPECT_EQ(info[2].filename(), "Object0.csv");
  auto top = eng::Resources::ListFolder("");
  EXPECT_TRUE(top.empty()) << "the root holds only folders and a link out";
  EXPECT_TRUE(eng::Resources::ListFolder("Missing").empty());
  EXPECT_TRUE(h.Logged("Missing"));
}

TEST_F(ResourcesTest, RootComesFromSetRootThenEnvironmentThenBuild) {
  EXPECT_EQ(eng::Resources::Root(), root_);
  const char* old = std::getenv("BRAWLER_RESOURCES");
  // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
  // the pointer is only tested for null, so a variable that was unset stays unset.
  std::string saved = old ? old : "";
  setenv("BRAWLER_RESOURCES", (base_ / "elsewhere").c_str(), 1);
  eng::Resources::SetRoot({});
  EXPECT_EQ(eng::Resources::Root(), base_ / "elsewhere");
  unsetenv("BRAWLER_RESOURCES");
  eng::Resources::SetRoot({});
  EXPECT_EQ(eng::Resources::Root(), fs::path(BRAWLER_RESOURCE_DIR));
  if (old) setenv("BRAWLER_RESOURCES", saved.c_str(), 1);
}

// Records what its fields held when it woke.
struct Probe : eng::Script {
  int power = 0;
  // The start value tells the failures apart: -1 means Awake never ran, 0 that it ran before power
  // was set, and 12 that it ran after.
  int powerAtAwake = -1;
  void Awake() override { powerAtAwake = power; }
};

TEST_F(ResourcesTest, TemplatesBuildInsideABuildScope) {
  // The callback returns the top object it built, and Awake must wait until the callback has
  // finished setting fields.
  eng::Resources::RegisterTemplate("CharPrefabs/Brask", [](eng::World& w, eng::GameObject* parent) {
    eng::GameObject* o = w.CreateObject("Brask", parent);
    o->AddScript<Probe>()->power = 12;  // set after AddScript, as a scene file would before Awake
    w.CreateObject("Sprite", o);
    return o;
  });
  EXPECT_TRUE(eng::Resources::HasTemplate("CharPrefabs/Brask"));
  eng::GameObject* holder = h.world().CreateObject("Holder");
  eng::GameObject* made = eng::Resources::Instantiate(h.world(), "CharPrefabs/Brask", holder);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent(), holder);
  EXPECT_NE(made->FindChild("Sprite"), nullptr);
  EXPECT_EQ(made->GetScript<Probe>()->powerAtAwake, 12);

  // An unknown template yields null and a log line naming it.
  EXPECT_EQ(eng::Resources::Instantiate(h.world(), "CharPrefabs/Nobody"), nullptr);
  EXPECT_TRUE(h.Logged("CharPrefabs/Nobody"));
  eng::Resources::ClearTemplates();
  EXPECT_FALSE(eng::Resources::HasTemplate("CharPrefabs/Brask"));
}

}  // namespace
