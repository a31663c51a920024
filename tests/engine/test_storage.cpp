// Files the game writes: atomic writes, the data folder, stored preferences; and the generator.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "harness/hostile_files.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards; log lines are kept for checks.
class StorageTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side in different folders, and the static
  // counter gives every test within one process its own. The folder is cleared before use because
  // an earlier process with the same id may have left one behind.
  void SetUp() override {
    static int n = 0;
    dir_ = fs::temp_directory_path() / ("brawler-storage-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The sink holds a pointer to this fixture, so it must be swapped out again before the fixture
    // is destroyed; TearDown does that. Each message is copied into a string, since the view need
    // not outlive the call.
    previous_ = eng::SetLogSink([this](eng::LogLevel, std::string_view m) { log_.emplace_back(m); });
  }
  // Runs even when a test stops at a failed ASSERT, so a fault armed by one test cannot leak into
  // the next. The faults are reset before anything else here.
  void TearDown() override {
    eng::SetWriteFaultForTests(eng::WriteFault::None);
    eng::SetRenameFaultForTests(false);
    eng::SetLogSink(previous_);
    // With an error code, a folder that cannot be removed does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Writes in place through a plain stream rather than through WriteFileAtomic. The temporary
  // stream closes at the end of the statement, so the next line already finds all the bytes in the
  // file.
  static void WriteRaw(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // The marker stands in for a file that cannot be read, so a comparison with expected contents
  // fails with a readable message instead of throwing.
  static std::string ReadRaw(const fs::path& p) { return eng::ReadFile(p).value_or("<unreadable>"); }
  // Everything in the folder whose name starts with prefix.
  std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
    std::vector<fs::path> out;
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test. Subfolders are not entered, and the order of the results is whatever the file
    // system gives.
    for (auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
  }
  // Looks through the lines kept since SetUp, or since the test last cleared log_.
  bool Logged(const std::string& fragment) const {
    for (auto& l : log_)
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }

  fs::path dir_;
  std::vector<std::string> log_;
  eng::LogSink previous_;
};

// ------------------------------------------------------------------ atomic writes

TEST_F(StorageTest, AtomicWriteCreatesFoldersAndReplacesWholly) {
  const fs::path target = dir_ / "a" / "b" / "save.bin";
  // The length is given because a string built from the bare literal would end at the NUL: 3 + 1 +
  // 3 = 7 bytes.
  const std::string first("one\0two", 7);
  std::string error;
  ASSERT_TRUE(eng::WriteFileAtomic(target, first, &error)) << error;
  EXPECT_EQ(ReadRaw(target), first);

  // One byte shorter than the first contents, so overwriting in place without truncating would
  // show up as "secondo".
  ASSERT_TRUE(eng::WriteFileAtomic(target, "second", &error)) << error;
  EXPECT_EQ(ReadRaw(target), "second");
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(target.parent_path())) ++entries;
  EXPECT_EQ(entries, 1) << "no temp file may be left behind";
}

TEST_F(StorageTest, WriteFaultOnWriteKeepsTargetAndRemovesTemp) {
  const fs::path target = dir_ / "save.bin";
  ASSERT_TRUE(eng::WriteFileAtomic(target, "old contents"));
  eng::SetWriteFaultForTests(eng::WriteFault::OnWrite);
  std::string error;
  EXPECT_FALSE(eng::WriteFileAtomic(target, "new contents that do not fit", &error));
  // The reason must carry the system's own text for a full disk; taking it from strerror keeps the
  // check independent of the C library's wording.
  EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
  EXPECT_EQ(ReadRaw(target), "old contents");
  EXPECT_EQ(FilesStartingWith("save.bin.tmp").size(), 0u);
}

TEST_F(StorageTest, KillBeforeRenameLeavesTempAndTarget) {
  const fs::path target = dir_ / "save.bin";
  ASSERT_TRUE(eng::WriteFileAtomic(target, "old"));
  // Stands for a process killed after the temporary file is complete but before it takes the
  // target's name. Unlike the OnWrite fault, which cleans up after itself, this one leaves the
  // temporary file in place.
  eng::SetWriteFaultForTests(eng::WriteFault::BeforeRename);
  EXPECT_FALSE(eng::WriteFileAtomic(target, "new"));
  EXPECT_EQ(ReadRaw(target), "old");
  // Exactly one is expected, because the first, successful write renamed its own temporary file
  // away.
  auto temps = FilesStartingWith("save.bin.tmp-");
  ASSERT_EQ(temps.size(), 1u);
  EXPECT_EQ(ReadRaw(temps[0]), "new");
}

TEST_F(StorageTest, WriteAndReadFailuresGiveReasons) {
  std::string error;
  WriteRaw(dir_ / "plain", "x");
  EXPECT_FALSE(eng::WriteFileAtomic(dir_ / "plain" / "below", "y", &error));  // a file is in the way
  EXPECT_FALSE(error.empty());
  // A file cannot be renamed over a folder, so this write fails at its last step and must still
  // remove its temporary file.
  fs::create_directories(dir_ / "folder");
  EXPECT_FALSE(eng::WriteFileAtomic(dir_ / "folder", "y", &error));  // cannot replace a folder
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_TRUE(FilesStartingWith("folder.tmp").empty());

  EXPECT_FALSE(eng::ReadFile(dir_ / "missing", &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  EXPECT_FALSE(eng::ReadFile(dir_ / "folder", &error));
}

// ------------------------------------------------------------------ data folder

class DataDirTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    // An unset variable is kept as nullopt, apart from one set to an empty string, so that
    // TearDown can put back either state. The values are copied because a later setenv may
    // invalidate what getenv returned.
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    // An empty path means no chosen folder, so DataDir goes by the environment.
    eng::SetDataDir({});
  }
  void TearDown() override {
    // The environment belongs to the whole process, so it has to be put back before other tests
    // run.
    for (auto& [name, v] : saved_) {
      if (v)
        setenv(name.c_str(), v->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    eng::SetDataDir({});
    StorageTest::TearDown();
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataDirTest, ChoosesOverrideThenXdgThenHome) {
  // Both variables are set, so the result shows which one wins. Neither folder exists yet; asking
  // for the data folder creates it.
  setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
  setenv("HOME", (dir_ / "home").c_str(), 1);
  EXPECT_EQ(eng::DataDir(), dir_ / "xdg" / "brawler");
  EXPECT_TRUE(fs::is_directory(dir_ / "xdg" / "brawler"));

  setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  eng::SetDataDir({});
  EXPECT_EQ(eng::DataDir(), dir_ / "home" / ".local" / "share" / "brawler");
  EXPECT_TRUE(fs::is_directory(eng::DataDir()));

  // A chosen folder is used exactly as given, with no "brawler" added below it as happens under
  // the two variables.
  eng::SetDataDir(dir_ / "chosen");
  EXPECT_EQ(eng::DataDir(), dir_ / "chosen");
  EXPECT_TRUE(fs::is_directory(dir_ / "chosen"));
}

TEST_F(DataDirTest, FallsBackToLocalFolderWhenItCannotBeMade) {
  // With a regular file where the home folder should be, nothing can be created below it, and
  // XDG_DATA_HOME is unset so that it cannot supply another place.
  WriteRaw(dir_ / "home", "a file, not a folder");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", (dir_ / "home").c_str(), 1);
  const fs::path cwd = fs::current_path();
  // The fallback is a relative path, so the working folder is moved for the call to make it land
  // inside the test's folder. It is moved back before the checks, which is why the folder is then
  // looked up by its full path.
  fs::current_path(dir_);
  fs::path got = eng::DataDir();
  fs::current_path(cwd);
  EXPECT_EQ(got, fs::path("brawler-data"));
  EXPECT_TRUE(fs::is_directory(dir_ / "brawler-data"));
  EXPECT_TRUE(Logged("brawler-data"));
}

// ------------------------------------------------------------------ preferences

TEST_F(StorageTest, PrefsRoundTripEveryTypeExactly) {
  const fs::path file = dir_ / "prefs.json";
  const std::string base64 = "q83vEjRWeJA/+==";
  const std::string md5 = "d41d8cd98f00b204e9800998ecf8427e";
  const std::string utf8 = "Br\xc3\xa4sk \xe2\x98\x83 \xf0\x9f\xa5\x8a";
  // Six bytes: two that never occur in UTF-8, a NUL, two letters and a lone continuation byte.
  // JSON text cannot hold these bytes as they are.
  const std::string raw("\xff\xfe\0zz\x80", 6);  // not UTF-8, with a NUL
  // Fourteen bytes that a JSON writer must escape or pass through with care: quote, backslash,
  // slash, newline, tab, other control characters and a NUL in the middle.
  const std::string escapes("q\"b\\s/\n\t\x01\x7f\0end", 14);
  const std::string surrogate = "\xed\xa0\x80", overlong = "\xc0\xaf";  // both invalid UTF-8
  // Values that a careless text form loses: 0.1 has no exact binary form, negative zero equals
  // plain zero, the denormal is the smallest float above zero, and infinity is not a JSON number.
  const std::vector<float> floats = {0.1f, -0.0f, 1.5f, FLT_MAX, -FLT_MIN, std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity()};
  {
    eng::Prefs p(file);
    p.SetInt("BGM", 1);
    p.SetInt("min", std::numeric_limits<int>::min());
    p.SetInt("max", std::numeric_limits<int>::max());
    for (size_t i = 0; i < floats.size(); ++i) p.SetFloat("f" + std::to_string(i), floats[i]);
    // Kept out of the list because only its being a NaN is checked on reading, not its bits.
    p.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    p.SetString(md5, base64);
    p.SetString("nickname", utf8);
    p.SetString("raw", raw);
    p.SetString("escapes", escapes);
    p.SetString("surrogate", surrogate);
    p.SetString(overlong, overlong);
    // Keys go through the same treatment as values, so bytes that are not UTF-8 must survive there
    // too.
    p.SetString(std::string("\xc0key", 4), "odd key");
    p.SetString("empty", "");
    // No Flush follows, unlike in the tests below, so the file read next depends on the store
    // finishing its write when the scope ends.
    ASSERT_TRUE(p.Save()) << p.lastError();
    EXPECT_FALSE(p.dirty());
  }  // the store's end writes what it saved
  eng::Prefs q(file);
  EXPECT_TRUE(q.setAside().empty());
  EXPECT_EQ(q.GetInt("BGM"), 1);
  EXPECT_EQ(q.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(q.GetInt("max"), std::numeric_limits<int>::max());
  for (size_t i = 0; i < floats.size(); ++i) {
    // The default 99 is not among the stored values, so a lost key shows as a mismatch.
    float got = q.GetFloat("f" + std::to_string(i), 99);
    // Comparing bytes tells -0.0 from 0.0, which == would not.
    EXPECT_EQ(std::memcmp(&got, &floats[i], sizeof got), 0) << "float " << floats[i];
  }
  EXPECT_TRUE(std::isnan(q.GetFloat("nan")));
  EXPECT_EQ(q.GetString(md5), base64);
  EXPECT_EQ(q.GetString("nickname"), utf8);
  EXPECT_EQ(q.GetString("raw"), raw);
  EXPECT_EQ(q.GetString("escapes"), escapes);
  EXPECT_EQ(q.GetString("surrogate"), surrogate);
  EXPECT_EQ(q.GetString(overlong), overlong);
  EXPECT_EQ(q.GetString(std::string("\xc0key", 4)), "odd key");
  EXPECT_TRUE(q.HasKey("empty"));
  // A stored empty string is a value of its own and wins over the default.
  EXPECT_EQ(q.GetString("empty", "def"), "");
}

TEST_F(StorageTest, PrefsGettersFallBackOnMissingOrOtherType) {
  // Without a path the store lives in memory only.
  eng::Prefs p;
  p.SetInt("i", 5);
  p.SetFloat("f", 2.5f);
  p.SetString("s", "text");
  EXPECT_EQ(p.GetInt("f", -1), -1);
  EXPECT_EQ(p.GetInt("s", -1), -1);
  // There is no conversion between number types: the stored int 5 read as a float gives the
  // default, not 5.0.
  EXPECT_EQ(p.GetFloat("i", -1), -1);
  EXPECT_EQ(p.GetString("i", "def"), "def");
  EXPECT_EQ(p.GetInt("nothing", 7), 7);
  p.SetString("i", "now a string");  // a later set of another type replaces the value
  EXPECT_EQ(p.GetInt("i", -1), -1);
  EXPECT_EQ(p.GetString("i"), "now a string");
  p.DeleteKey("i");
  EXPECT_FALSE(p.HasKey("i"));
  p.DeleteAll();
  EXPECT_FALSE(p.HasKey("f"));
  EXPECT_TRUE(p.Save());  // in memory: nothing to write, still a success
}

TEST_F(StorageTest, PrefsKillBetweenWriteAndRenameKeepsOldValues) {
  const fs::path file = dir_ / "prefs.json";
  eng::Prefs p(file);
  p.SetInt("m_iCoin", 100);
  p.SetString("nickname", "old");
  ASSERT_TRUE(p.Save());
  // Flush reports how the write itself went. It must come before the fault is armed, so that the
  // first save is surely on disk by then.
  ASSERT_TRUE(p.Flush());

  p.SetInt("m_iCoin", 250);
  p.SetString("nickname", "new");
  eng::SetWriteFaultForTests(eng::WriteFault::BeforeRename);
  // Save succeeds although the write will not: it reports that the values were accepted for
  // writing. The failure comes out of Flush, which leaves the store dirty again.
  EXPECT_TRUE(p.Save());
  EXPECT_FALSE(p.Flush());
  EXPECT_TRUE(p.dirty());
  ASSERT_FALSE(FilesStartingWith("prefs.json.tmp-").empty());

  // The next run: the stray temp file is ignored, the previous save is whole.
  eng::Prefs reloaded(file);
  EXPECT_TRUE(reloaded.setAside().empty());
  EXPECT_EQ(reloaded.GetInt("m_iCoin"), 100);
  EXPECT_EQ(reloaded.GetString("nickname"), "old");

  eng::SetWriteFaultForTests(eng::WriteFault::None);
  // No new Save is needed; Flush alone writes the values that are still waiting.
  EXPECT_TRUE(p.Flush()) << "the failed write is tried again";
  EXPECT_EQ(eng::Prefs(file).GetInt("m_iCoin"), 250);
}

TEST_F(StorageTest, PrefsFailedWriteIsLoggedAndRetried) {
  const fs::path file = dir_ / "prefs.json";
  eng::Prefs p(file);
  p.SetInt("BGM", 1);
  ASSERT_TRUE(p.Save());
  ASSERT_TRUE(p.Flush());
  const std::string before = ReadRaw(file);

  p.SetInt("BGM", 0);
  eng::SetWriteFaultForTests(eng::WriteFault::OnWrite);
  EXPECT_TRUE(p.Save());
  EXPECT_FALSE(p.Flush());
  EXPECT_TRUE(p.dirty());
  // The store passes on the reason given by the file layer, and the next successful write clears
  // it.
  EXPECT_NE(p.lastError().find(std::strerror(ENOSPC)), std::string::npos) << p.lastError();
  EXPECT_TRUE(Logged(file.string()));
  EXPECT_EQ(ReadRaw(file), before);
  EXPECT_EQ(p.GetInt("BGM", -1), 0) << "the value stays in memory";

  eng::SetWriteFaultForTests(eng::WriteFault::None);
  EXPECT_TRUE(p.Save());
  EXPECT_TRUE(p.Flush());
  EXPECT_FALSE(p.dirty());
  EXPECT_TRUE(p.lastError().empty());
  EXPECT_EQ(eng::Prefs(file).GetInt("BGM", -1), 0);
}

TEST_F(StorageTest, PrefsDamagedFileIsSetAsideAndDefaultsUsed) {
  // The cases run from text that does not parse to sound JSON of the wrong shape, and a single bad
  // value condemns the whole file. 4294967296 is 2 to the power 32, past the largest int of
  // 2147483647; 1e300 is past the largest float, about 3.4e38; and "abc" has an odd number of hex
  // digits, so it cannot be whole bytes.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"garbage", std::string("\x00\xff\x13garbage\x7f", 11)},
      {"truncated", R"({"version":1,"values":{"BGM":{"int":1},"nick":{"str)"},
      {"empty file", ""},
      {"not an object", R"([1,2,3])"},
      {"no version", R"({"values":{}})"},
      {"values not an object", R"({"version":1,"values":[]})"},
      {"int holding a string", R"({"version":1,"values":{"BGM":{"int":"1"}}})"},
      {"int holding a float", R"({"version":1,"values":{"BGM":{"int":1.5}}})"},
      {"int out of range", R"({"version":1,"values":{"BGM":{"int":4294967296}}})"},
      {"float out of range", R"({"version":1,"values":{"v":{"float":1e300}}})"},
      {"string holding a number", R"({"version":1,"values":{"nick":{"string":5}}})"},
      {"untyped value", R"({"version":1,"values":{"BGM":1}})"},
      {"two types", R"({"version":1,"values":{"BGM":{"int":1,"float":1.0}}})"},
      {"bad hex", R"({"version":1,"values":{"raw":{"hex":"abc"}}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The loop variable is a reference into the array, so subtracting the array's start gives the
    // case's index, and with it a file name of its own.
    const fs::path file = dir_ / (std::string("p-") + std::to_string(&c - cases) + ".json");
    WriteRaw(file, c.bytes);
    // Leaves only this case's lines for the Logged checks below.
    log_.clear();
    eng::Prefs p(file);
    ASSERT_FALSE(p.setAside().empty());
    EXPECT_EQ(p.setAside().parent_path(), dir_);
    EXPECT_EQ(p.setAside().filename().string().rfind(file.filename().string() + ".damaged-", 0), 0u);
    EXPECT_EQ(ReadRaw(p.setAside()), c.bytes) << "the damaged file keeps its bytes";
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(p.GetInt("BGM", 1), 1);
    EXPECT_EQ(p.GetString("nick", "def"), "def");
    EXPECT_TRUE(Logged(file.string()) && Logged(p.setAside().string()));
    // The game goes on: its next save writes a sound file.
    p.SetInt("BGM", 0);
    ASSERT_TRUE(p.Save());
    ASSERT_TRUE(p.Flush());
    // The default is 1 and the saved value 0, so a 0 can only have come from the new file.
    EXPECT_EQ(eng::Prefs(file).GetInt("BGM", 1), 0);
  }
}

TEST_F(StorageTest, PrefsSecondDamageInTheSameSecondGetsItsOwnName) {
  const fs::path file = dir_ / "prefs.json";
  WriteRaw(file, "first");
  // Opening the store moves the damaged file away, which frees the name for the second one. The
  // time in the new name counts whole seconds, so two moves within one second need something more
  // to tell them apart.
  eng::Prefs a(file);
  WriteRaw(file, "second");
  eng::Prefs b(file);
  ASSERT_FALSE(a.setAside().empty());
  ASSERT_FALSE(b.setAside().empty());
  EXPECT_NE(a.setAside(), b.setAside());
  EXPECT_EQ(ReadRaw(a.setAside()), "first");
  EXPECT_EQ(ReadRaw(b.setAside()), "second");
}

TEST_F(StorageTest, PrefsMissingFileIsQuietlyEmptyAndSharedDefaultsToMemory) {
  // A file that does not exist is a first run, not damage: nothing is set aside and nothing is
  // logged.
  eng::Prefs p(dir_ / "none.json");
  EXPECT_TRUE(p.setAside().empty());
  EXPECT_FALSE(p.HasKey("BGM"));
  EXPECT_TRUE(log_.empty());

  // With no store set, Shared hands out one that has no file, so setting and saving still work.
  eng::Prefs::SetShared(nullptr);
  eng::Prefs::Shared().SetInt("x", 3);
  EXPECT_TRUE(eng::Prefs::Shared().Save());
  EXPECT_TRUE(eng::Prefs::Shared().file().empty());
  auto mine = std::make_shared<eng::Prefs>(dir_ / "shared.json");
  eng::Prefs::SetShared(mine);
  EXPECT_EQ(&eng::Prefs::Shared(), mine.get());
  // Lets go of the store in this test's folder, which TearDown is about to remove.
  eng::Prefs::SetShared(nullptr);
}

// ------------------------------------------------------------------ hostile files

// A pipe would block the open and a device never ends: neither is opened for reading.
TEST_F(StorageTest, OnlyRegularFilesWithinTheCapAreRead) {
  WriteRaw(dir_ / "plain", "12345");
  fs::create_symlink(dir_ / "plain", dir_ / "link-to-plain");
  std::string out, error;
  // The cap is inclusive: five bytes pass a cap of 5 and fail a cap of 4. On failure the output is
  // emptied, so the bytes of the earlier read do not linger in it.
  EXPECT_EQ(eng::ReadRegularFile(dir_ / "plain", 5, out, &error), eng::ReadStatus::Ok);
  EXPECT_EQ(out, "12345");
  EXPECT_EQ(eng::ReadRegularFile(dir_ / "link-to-plain", 5, out), eng::ReadStatus::Ok);
  EXPECT_EQ(eng::ReadRegularFile(dir_ / "plain", 4, out, &error), eng::ReadStatus::TooLarge);
  EXPECT_TRUE(out.empty());
  EXPECT_NE(error.find("larger than 4 bytes"), std::string::npos) << error;
  EXPECT_EQ(eng::ReadRegularFile(dir_ / "missing", 5, out), eng::ReadStatus::Missing);
  for (const auto& c : test::HostileCases()) {
    SCOPED_TRACE(c.what);
    const fs::path p = dir_ / ("h" + std::to_string(static_cast<int>(c.kind)));
    ASSERT_TRUE(test::MakeHostile(p, c.kind));
    error.clear();
    const auto status = eng::ReadRegularFile(p, 1 << 20, out, &error);
    EXPECT_EQ(status, c.kind == test::Hostile::Oversized ? eng::ReadStatus::TooLarge : eng::ReadStatus::NotAFile);
    EXPECT_NE(error.find(p.string()), std::string::npos) << error;
    // ReadFile is given no cap, so an oversized file may or may not be read here; the other kinds
    // must yield nothing.
    EXPECT_FALSE(eng::ReadFile(p).has_value() && c.kind != test::Hostile::Oversized);
  }
}

TEST_F(StorageTest, SetAsideNamesCarryTheTimeAndNeverReplaceAFile) {
  const fs::path file = dir_ / "reg.json";
  WriteRaw(file, "first");
  auto a = eng::SetAsideFile(file, "damaged");
  WriteRaw(file, "second");
  auto b = eng::SetAsideFile(file, "damaged");
  ASSERT_TRUE(a && b);
  EXPECT_NE(*a, *b);
  EXPECT_EQ(ReadRaw(*a), "first");
  EXPECT_EQ(ReadRaw(*b), "second");
  // reg.json.damaged-yyyymmdd-hhmmss, then -2
  const std::string name = a->filename().string();
  // The stamp changes with every run, so only the length of the name is compared: eight digits, a
  // hyphen and six digits after the fixed part.
  ASSERT_EQ(name.size(), std::string("reg.json.damaged-20260101-000000").size()) << name;
  EXPECT_EQ(b->filename().string(), name + "-2");
  EXPECT_FALSE(fs::exists(file));

  WriteRaw(file, "third");
  eng::SetRenameFaultForTests(true);
  std::string error;
  EXPECT_FALSE(eng::SetAsideFile(file, "damaged", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadRaw(file), "third");
  eng::SetRenameFaultForTests(false);

  // The copy is made from the bytes passed in, not from the file, which by now holds "third".
  auto copy = eng::KeepCopyBeside(file, "kept", "as loaded");
  ASSERT_TRUE(copy);
  EXPECT_EQ(ReadRaw(*copy), "as loaded");
  EXPECT_EQ(ReadRaw(file), "third");
}

// A kill during a save leaves the temporary file; the next start removes those of processes
// that are gone, in every folder below, and nothing else.
TEST_F(StorageTest, StaleTemporaryFilesAreRemoved) {
  // Gives a process id that no longer belongs to a running process. The child leaves by _exit so
  // that it does not run the exit handlers or flush the buffers it inherited. The parent waits for
  // it because an exited child keeps its id until it is collected.
  pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  ::waitpid(dead, nullptr, 0);
  const std::string d = std::to_string(dead);
  fs::create_directories(dir_ / "Resources");
  fs::create_directories(dir_ / "savedgames");
  // The names follow the pattern of target name, ".tmp-", process id, hyphen and number. Two of
  // the files lie in subfolders, so the search has to go down.
  const std::vector<fs::path> stale = {dir_ / ("prefs.json.tmp-" + d + "-0"), dir_ / ("registry.json.tmp-" + d + "-17"),
                                       dir_ / "Resources" / ("Stage.csv.tmp-" + d + "-3"),
                                       dir_ / "savedgames" / ("mysave.tmp-" + d + "-1")};
  const std::vector<fs::path> kept = {
      dir_ / "prefs.json",
      dir_ / ("prefs.json.tmp-" + std::to_string(::getpid()) + "-4"),  // this run's save in flight
      dir_ / "prefs.json.tmp-1-0",                                     // a process that is alive
      dir_ / ("notes.tmp-" + d),                                       // not our naming
      dir_ / ("notes.tmp-" + d + "-x"),
      dir_ / ("prefs.json.damaged-20260101-000000"),
  };
  for (const auto& p : stale) WriteRaw(p, "half a save");
  for (const auto& p : kept) WriteRaw(p, "keep");
  // The name matches the pattern with a dead process id, so only the file's type can save it.
  ASSERT_EQ(::mkfifo((dir_ / ("pipe.tmp-" + d + "-0")).c_str(), 0600), 0);  // not a file we write
  // Going up twice from "data" leads to the folder that holds dir_, so this one lies beside the
  // test's folder, not in it. "data" is created first because the system can only resolve the two
  // dots through a folder that exists.
  const fs::path elsewhere = dir_ / "data" / ".." / ".." / (dir_.filename().string() + "-elsewhere");
  fs::create_directories(dir_ / "data");
  fs::create_directories(elsewhere);
  WriteRaw(elsewhere / ("x.tmp-" + d + "-0"), "not below the folder");
  fs::create_directory_symlink(elsewhere, dir_ / "Resources" / "link");

  EXPECT_EQ(eng::RemoveStaleTempFiles(dir_), stale.size());
  for (const auto& p : stale) EXPECT_FALSE(fs::exists(p)) << p;
  for (const auto& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
  // The status is read without opening the pipe, which could block.
  EXPECT_TRUE(fs::exists(fs::symlink_status(dir_ / ("pipe.tmp-" + d + "-0"))));
  EXPECT_TRUE(fs::exists(elsewhere / ("x.tmp-" + d + "-0"))) << "links are not followed";
  EXPECT_TRUE(Logged("removed 4 temporary files"));
  // It lies outside dir_, so TearDown would leave it behind.
  fs::remove_all(elsewhere);
}

// The folder the player named, or a refusal: never another folder in its place.
TEST_F(StorageTest, DataDirOptionMustNameAFolder) {
  std::string why;
  WriteRaw(dir_ / "a-file", "x");
  EXPECT_FALSE(eng::UseDataDir(dir_ / "a-file", &why));
  EXPECT_NE(why.find("is not a folder"), std::string::npos) << why;
  EXPECT_FALSE(eng::UseDataDir(dir_ / "a-file" / "below", &why));
  EXPECT_FALSE(why.empty());
  // A link is judged by what it leads to: one to a file is refused here, one to a folder is
  // accepted below.
  fs::create_symlink(dir_ / "a-file", dir_ / "link-to-file");
  EXPECT_FALSE(eng::UseDataDir(dir_ / "link-to-file", &why));
  ASSERT_TRUE(eng::UseDataDir(dir_ / "new" / "folder", &why)) << why;
  EXPECT_EQ(eng::DataDir(), dir_ / "new" / "folder");
  EXPECT_TRUE(fs::is_directory(dir_ / "new" / "folder"));
  fs::create_directory_symlink(dir_ / "new", dir_ / "link-to-folder");
  EXPECT_TRUE(eng::UseDataDir(dir_ / "link-to-folder", &why)) << why;
  // The chosen folder holds for the whole process and this fixture's TearDown does not reset it,
  // so it must be cleared here.
  eng::SetDataDir({});
}

// A file the player locked out must not lock the game out of its own next save.
TEST_F(StorageTest, ReplacedFileKeepsItsModeButStaysTheOwnersToReadAndWrite) {
  const fs::path file = dir_ / "registry.json";
  WriteRaw(file, "{}");
  // An atomic write puts a new file in the old one's place, so the mode has to be carried over.
  // The owner's read and write bits are kept on in any case: 0640 stays 0640, while 0 becomes
  // 0600. The second write can succeed at all because a rename needs rights on the folder, not on
  // the file it replaces.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(eng::WriteFileAtomic(file, "{ }"));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
  ASSERT_EQ(::chmod(file.c_str(), 0), 0);
  ASSERT_TRUE(eng::WriteFileAtomic(file, "{  }"));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
}

TEST_F(StorageTest, PrefsHostileFileIsSetAsideAndTheGameGoesOn) {
  for (const auto& c : test::HostileCases()) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir_ / (std::string("p-") + std::to_string(static_cast<int>(c.kind)) + ".json");
    ASSERT_TRUE(test::MakeHostile(file, c.kind));
    log_.clear();
    eng::Prefs p(file);
    ASSERT_FALSE(p.setAside().empty());
    // The store must recognise the kind of file and move it without reading it; afterwards the
    // same kind of object stands under the new name.
    EXPECT_TRUE(test::IsHostile(p.setAside(), c.kind)) << "moved as it was, not read into";
    EXPECT_EQ(log_.size(), 1u);
    EXPECT_TRUE(Logged(p.setAside().string()));
    p.SetInt("BGM", 0);
    ASSERT_TRUE(p.Save());
    ASSERT_TRUE(p.Flush());
    EXPECT_EQ(eng::Prefs(file).GetInt("BGM", 1), 0);
  }
}

// A value of the wrong type reads as the default, as before, but is named in the log and the
// file as loaded is kept before a save replaces the value.
TEST_F(StorageTest, PrefsWronglyTypedValuesAreLoggedAndTheFileKept) {
  const fs::path file = dir_ / "prefs.json";
  const std::string original =
      R"({"version":1,"values":{"m_iCoin":{"int":2400},"BGM":{"string":"on"},"vol":{"float":0.5}}})";
  WriteRaw(file, original);
  eng::Prefs p(file);
  EXPECT_TRUE(log_.empty()) << "well-formed: nothing to say until a value is used";
  // The first read of the wrong type triggers both the log line and the copy, before any save.
  EXPECT_EQ(p.GetString("m_iCoin", "def"), "def");
  EXPECT_EQ(p.GetInt("BGM", 1), 1);
  EXPECT_EQ(p.GetFloat("vol", 0), 0.5f);
  // Two of the three reads asked for the wrong type; "vol" was read as the float it is and does
  // not count.
  EXPECT_EQ(p.mistypedCount(), 2u);
  EXPECT_TRUE(Logged("\"m_iCoin\" is stored as int, not as string"));
  EXPECT_TRUE(Logged("\"BGM\" is stored as string, not as int"));
  const auto kept = FilesStartingWith("prefs.json.kept-");
  ASSERT_EQ(kept.size(), 1u) << "one copy per run";
  // Asking again returns the copy already made instead of making another.
  EXPECT_EQ(p.KeepCopy(), kept[0]);
  EXPECT_EQ(ReadRaw(kept[0]), original);
  p.SetString("m_iCoin", "x");
  ASSERT_TRUE(p.Save());
  EXPECT_EQ(ReadRaw(kept[0]), original);
  EXPECT_EQ(FilesStartingWith("prefs.json.kept-").size(), 1u);
}

// A damaged file that could not be moved aside is never written over; once it can be moved,
// the next save moves it and writes.
TEST_F(StorageTest, PrefsDamagedFileThatCannotBeMovedIsNeverOverwritten) {
  const fs::path file = dir_ / "prefs.json";
  const std::string damaged = R"({"version":1,"values":{"m_iCoin":{"str)";
  WriteRaw(file, damaged);
  // Armed before the store is opened, because the move is tried while loading.
  eng::SetRenameFaultForTests(true);
  eng::Prefs p(file);
  EXPECT_TRUE(p.setAside().empty());
  EXPECT_TRUE(Logged("could not be set aside"));
  p.SetInt("BGM", 0);
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Here Save itself fails, unlike with a write that goes wrong later: the store refuses before
    // it starts a write, so no temporary file appears either. The second attempt shows that the
    // refusal lasts.
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(ReadRaw(file), damaged);
    EXPECT_TRUE(p.dirty());
  }
  EXPECT_NE(p.lastError().find("not written over"), std::string::npos) << p.lastError();
  EXPECT_TRUE(FilesStartingWith("prefs.json.tmp-").empty());

  eng::SetRenameFaultForTests(false);
  ASSERT_TRUE(p.Save());
  ASSERT_TRUE(p.Flush());
  const auto aside = FilesStartingWith("prefs.json.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadRaw(aside[0]), damaged);
  EXPECT_EQ(eng::Prefs(file).GetInt("BGM", 1), 0);
}

// ------------------------------------------------------------------ random

TEST(RandomTest, SeededRangesStayInBoundsAndRepeat) {
  eng::Random r;
  r.Seed(42);
  std::vector<int> first;
  bool sawMin = false, sawMax = false;
  // With 2000 draws from seven values, missing either end is practically impossible, so both flags
  // should be set. Each round makes three draws, and only the integers of the first 20 rounds are
  // kept.
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(0, 7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7) << "the upper bound is exclusive";
    sawMin |= v == 0;
    sawMax |= v == 6;
    if (i < 20) first.push_back(v);
    float f = r.Range(-2.0f, 3.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 3.0f);
    float u = r.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawMax);
  r.Seed(42);
  // Each round repeats the same three draws in the same order, since any of them may advance the
  // generator; leaving out the unused ones could shift the integers that follow.
  for (int v : first) {
    EXPECT_EQ(r.Range(0, 7), v);
    r.Range(-2.0f, 3.0f);
    r.Value();
  }
  // An empty or reversed range gives its lower bound: from 5 to 2 yields 5.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, QueuedValuesComeFirstClampedByKind) {
  eng::Random r;
  // Queued integers are clamped to the range asked for, whose upper bound is exclusive: for 0 to
  // 10, 3 stays 3, 99 becomes 9 and -5 becomes 0. Floats may reach the upper bound, so 7.0 becomes
  // 1.0.
  r.QueueInt(3);
  r.QueueInt(99);
  r.QueueInt(-5);
  r.QueueFloat(0.25f);
  r.QueueFloat(7.0f);
  EXPECT_EQ(r.Range(0.0f, 1.0f), 0.25f) << "a float draw takes only float values";
  EXPECT_EQ(r.Range(0, 10), 3);
  EXPECT_EQ(r.Range(0, 10), 9);
  EXPECT_EQ(r.Range(0, 10), 0);
  EXPECT_EQ(r.Value(), 1.0f);
  r.QueueInt(4);
  r.ClearQueues();
  r.Seed(1);
  eng::Random fresh;
  fresh.Seed(1);
  // If the queued 4 had survived, it would come out here instead of the first seeded value. The
  // wide range makes a match by chance unlikely.
  EXPECT_EQ(r.Range(0, 1000000), fresh.Range(0, 1000000));
}

}  // namespace
