// The per-user registry: values by name under a subkey, kept in one file in the data folder.
#include <gtest/gtest.h>

#include <fstream>

#include "core/registry.h"
#include "engine/file_io.h"
#include "harness/harness.h"
#include "harness/hostile_files.h"
#include "table_test_util.h"

using core::RegEdit;
using core::RegistryStore;

namespace {

// Reads the bytes as they are; binary mode keeps line ends untranslated, so comparisons are exact.
// A file that cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The first store is gone before the second opens, so what the second reads can only come from the
// file. The empty log at the end also shows that starting without a file is normal and not
// reported.
TEST(Registry, ValuesPersistAcrossStores) {
  tabletest::ScratchDataDir data;
  test::Harness h;
  const auto file = data.path() / "reg.json";
  {
    RegistryStore store(file);
    EXPECT_EQ(store.Read("Printers\\", "a"), "");
    EXPECT_TRUE(store.Write("Printers\\", "a", "1,2,3"));
    // Quote, backslash and newline all need escaping in JSON, so this value checks both writing
    // and parsing.
    EXPECT_TRUE(store.Write("Printers\\", "b", "quote \" and \\ and\nline"));
    // The same name under another subkey is a separate value: replacing "a" under Printers below
    // leaves this one at "x".
    EXPECT_TRUE(store.Write("Other\\", "a", "x"));
    EXPECT_TRUE(store.Write("Printers\\", "a", "4"));  // replaced
  }
  RegistryStore again(file);
  EXPECT_EQ(again.Read("Printers\\", "a"), "4");
  EXPECT_EQ(again.Read("Printers\\", "b"), "quote \" and \\ and\nline");
  EXPECT_EQ(again.Read("Other\\", "a"), "x");
  EXPECT_EQ(again.Read("Missing\\", "a"), "");
  EXPECT_TRUE(h.log().empty());
}

TEST(Registry, FailedWriteKeepsTheOldFile) {
  tabletest::ScratchDataDir data;
  test::Harness h;
  const auto file = data.path() / "reg.json";
  RegistryStore store(file);
  ASSERT_TRUE(store.Write("K\\", "a", "old"));
  const std::string before = FileText(file);
  // The fault stops the write before the rename that would replace the old file, so the old bytes
  // must survive. It is a global switch and has to be cleared before anything else writes.
  eng::SetWriteFaultForTests(eng::WriteFault::BeforeRename);
  EXPECT_FALSE(store.Write("K\\", "a", "new"));
  eng::SetWriteFaultForTests(eng::WriteFault::None);
  EXPECT_EQ(FileText(file), before);
  EXPECT_TRUE(h.Logged("could not be written"));
  EXPECT_EQ(store.Read("K\\", "a"), "new");  // kept in memory for the rest of the run
}

TEST(Registry, DamagedFileIsSetAsideNotLost) {
  tabletest::ScratchDataDir data;
  test::Harness h;
  const auto file = data.path() / "reg.json";
  // Three kinds of damage: text that does not parse, valid JSON that is not an object, and bytes
  // that are not valid UTF-8.
  for (const char* damaged : {"{not json", "[1,2]", "\xff\xfe"}) {
    SCOPED_TRACE(damaged);
    // Clears the file set aside in the previous round; otherwise the count of one below would fail
    // from the second round on.
    std::filesystem::remove_all(data.path());
    std::filesystem::create_directories(data.path());
    ASSERT_TRUE(eng::WriteFileAtomic(file, damaged));
    RegistryStore store(file);
    EXPECT_EQ(store.Read("K\\", "a"), "");
    EXPECT_TRUE(h.Logged("damaged"));
    const auto aside = test::FilesStartingWith(data.path(), "reg.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(FileText(aside[0]), damaged);
    EXPECT_TRUE(store.Write("K\\", "a", "v"));
    // A fresh store reads the file again, so this checks the disk and not the first store's
    // memory.
    EXPECT_EQ(RegistryStore(file).Read("K\\", "a"), "v");
  }
}

// Whatever it is, a file the store could not read whole goes aside before the first write, so
// the write loses nothing; the game neither waits on it nor reads without end.
TEST(Registry, FileItCannotReadIsSetAsideBeforeItsFirstWrite) {
  tabletest::ScratchDataDir data;
  test::Harness h;
  const auto file = data.path() / "reg.json";
  for (const auto& c : test::HostileCases()) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(test::MakeHostile(file, c.kind));
    // Drops the lines of earlier cases, so the size check below counts this case alone: one line
    // for opening and reading together.
    h.ClearLog();
    RegistryStore store(file);
    EXPECT_EQ(store.Read("K\\", "a"), "");
    EXPECT_EQ(h.log().size(), 1u);
    auto aside = test::FilesStartingWith(data.path(), "reg.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    // The file set aside is still of the same hostile kind, so it was moved as it stood and not
    // rewritten from what could be read.
    EXPECT_TRUE(test::IsHostile(aside[0], c.kind));
    EXPECT_TRUE(h.Logged(aside[0].string()));
    EXPECT_TRUE(store.Write("K\\", "a", "v"));
    EXPECT_EQ(RegistryStore(file).Read("K\\", "a"), "v");
    // Both paths are freed so that the next case can make its own file there and again find
    // exactly one set aside.
    std::filesystem::remove_all(aside[0]);
    std::filesystem::remove(file);
  }
}

TEST(Registry, PartlyDamagedFileKeepsWhatItCanAndTheFileIsSetAside) {
  tabletest::ScratchDataDir data;
  test::Harness h;
  const auto file = data.path() / "reg.json";
  // In the raw string the JSON itself escapes the backslash, so the subkey is K followed by one
  // backslash, the same as "K\\" in the calls. Only "a" is usable: "b" is a number and the other
  // subkey holds no object.
  const std::string original = R"({"K\\": {"a": "ok", "b": 5}, "L\\": 3})";
  ASSERT_TRUE(eng::WriteFileAtomic(file, original));
  {
    // Until it can be moved, the file is never written over.
    eng::SetRenameFaultForTests(true);
    // The fault must be on before the store is made, since opening a damaged file already tries to
    // move it aside.
    RegistryStore store(file);
    EXPECT_EQ(store.Read("K\\", "a"), "ok");
    // With the original still in place the write is refused, because it would destroy the parts
    // that could not be read.
    EXPECT_FALSE(store.Write("K\\", "c", "new"));
    eng::SetRenameFaultForTests(false);
    EXPECT_EQ(FileText(file), original);
    EXPECT_TRUE(h.Logged("not written over"));
  }
  // With renaming possible again, opening alone sets the file aside; no read or write has happened
  // when it is looked for.
  RegistryStore store(file);
  auto aside = test::FilesStartingWith(data.path(), "reg.json.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(FileText(aside[0]), original);
  EXPECT_TRUE(store.Write("K\\", "c", "new"));
  RegistryStore again(file);
  // "a" was never written by this test. It was kept from the damaged file and carried into the new
  // one by the first write.
  EXPECT_EQ(again.Read("K\\", "a"), "ok");
  EXPECT_EQ(again.Read("K\\", "c"), "new");
  EXPECT_EQ(FileText(aside[0]), original);
}

TEST(Registry, WrongValueKindsAreSkipped) {
  tabletest::ScratchDataDir data;
  test::Harness h;
  const auto file = data.path() / "reg.json";
  ASSERT_TRUE(eng::WriteFileAtomic(file, R"({"K\\": {"a": "ok", "b": 5}, "L\\": 3})"));
  RegistryStore store(file);
  EXPECT_EQ(store.Read("K\\", "a"), "ok");
  // A value of the wrong kind reads like a missing one; only the log tells them apart.
  EXPECT_EQ(store.Read("K\\", "b"), "");
  EXPECT_TRUE(h.Logged("is not text"));
  EXPECT_TRUE(h.Logged("is not a set of values"));
}

TEST(Registry, RegEditIsOneSurvivingUtilityOverTheDataFolder) {
  tabletest::ScratchDataDir data;
  test::Harness h;
  RegEdit* reg = RegEdit::Instance();
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(reg->gameObject()->name, "RegEdit");
  EXPECT_EQ(reg->gameObject()->sceneId(), eng::kPersistentScene);
  EXPECT_EQ(RegEdit::Instance(), reg);

  // A second utility placed in a scene removes itself.
  eng::GameObject* other = h.world().CreateObject("Another");
  // The handle turns empty once its script is destroyed, so it can be tested after the step in
  // which the second utility goes, where a plain pointer would dangle.
  eng::Handle<RegEdit> second(other->AddScript<RegEdit>());
  h.Step(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(RegEdit::Instance(), reg);

  reg->WriteRegistry("name", "value");
  EXPECT_EQ(reg->ReadRegistry("name"), "value");
  EXPECT_EQ(reg->ReadRegistry("unknown"), "");
  // A separate store opens the file while the utility is still alive, so WriteRegistry must have
  // reached the disk at once, under the utility's own subkey.
  EXPECT_EQ(RegistryStore(data.path() / RegEdit::kFileName).Read(RegEdit::m_szSubKey, "name"), "value");
}
