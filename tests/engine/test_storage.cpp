// Files the game writes: atomic writes, the data folder, stored preferences; and the generator.
#include <gtest/gtest.h>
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

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards; log lines are kept for checks.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    dir_ = fs::temp_directory_path() / ("brawler-storage-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    previous_ = eng::SetLogSink([this](eng::LogLevel, std::string_view m) { log_.emplace_back(m); });
  }
  void TearDown() override {
    eng::SetWriteFaultForTests(eng::WriteFault::None);
    eng::SetLogSink(previous_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static void WriteRaw(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  static std::string ReadRaw(const fs::path& p) { return eng::ReadFile(p).value_or("<unreadable>"); }
  // Everything in the folder whose name starts with prefix.
  std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
  }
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
  const std::string first("one\0two", 7);
  std::string error;
  ASSERT_TRUE(eng::WriteFileAtomic(target, first, &error)) << error;
  EXPECT_EQ(ReadRaw(target), first);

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
  EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
  EXPECT_EQ(ReadRaw(target), "old contents");
  EXPECT_EQ(FilesStartingWith("save.bin.tmp").size(), 0u);
}

TEST_F(StorageTest, KillBeforeRenameLeavesTempAndTarget) {
  const fs::path target = dir_ / "save.bin";
  ASSERT_TRUE(eng::WriteFileAtomic(target, "old"));
  eng::SetWriteFaultForTests(eng::WriteFault::BeforeRename);
  EXPECT_FALSE(eng::WriteFileAtomic(target, "new"));
  EXPECT_EQ(ReadRaw(target), "old");
  auto temps = FilesStartingWith("save.bin.tmp-");
  ASSERT_EQ(temps.size(), 1u);
  EXPECT_EQ(ReadRaw(temps[0]), "new");
}

TEST_F(StorageTest, WriteAndReadFailuresGiveReasons) {
  std::string error;
  WriteRaw(dir_ / "plain", "x");
  EXPECT_FALSE(eng::WriteFileAtomic(dir_ / "plain" / "below", "y", &error));  // a file is in the way
  EXPECT_FALSE(error.empty());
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
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    eng::SetDataDir({});
  }
  void TearDown() override {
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
  setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
  setenv("HOME", (dir_ / "home").c_str(), 1);
  EXPECT_EQ(eng::DataDir(), dir_ / "xdg" / "brawler");
  EXPECT_TRUE(fs::is_directory(dir_ / "xdg" / "brawler"));

  setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  eng::SetDataDir({});
  EXPECT_EQ(eng::DataDir(), dir_ / "home" / ".local" / "share" / "brawler");
  EXPECT_TRUE(fs::is_directory(eng::DataDir()));

  eng::SetDataDir(dir_ / "chosen");
  EXPECT_EQ(eng::DataDir(), dir_ / "chosen");
  EXPECT_TRUE(fs::is_directory(dir_ / "chosen"));
}

TEST_F(DataDirTest, FallsBackToLocalFolderWhenItCannotBeMade) {
  WriteRaw(dir_ / "home", "a file, not a folder");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", (dir_ / "home").c_str(), 1);
  const fs::path cwd = fs::current_path();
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
  const std::string raw("\xff\xfe\0zz\x80", 6);  // not UTF-8, with a NUL
  const std::string escapes("q\"b\\s/\n\t\x01\x7f\0end", 14);
  const std::string surrogate = "\xed\xa0\x80", overlong = "\xc0\xaf";  // both invalid UTF-8
  const std::vector<float> floats = {0.1f, -0.0f, 1.5f, FLT_MAX, -FLT_MIN, std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity()};
  {
    eng::Prefs p(file);
    p.SetInt("BGM", 1);
    p.SetInt("min", std::numeric_limits<int>::min());
    p.SetInt("max", std::numeric_limits<int>::max());
    for (size_t i = 0; i < floats.size(); ++i) p.SetFloat("f" + std::to_string(i), floats[i]);
    p.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    p.SetString(md5, base64);
    p.SetString("nickname", utf8);
    p.SetString("raw", raw);
    p.SetString("escapes", escapes);
    p.SetString("surrogate", surrogate);
    p.SetString(overlong, overlong);
    p.SetString(std::string("\xc0key", 4), "odd key");
    p.SetString("empty", "");
    ASSERT_TRUE(p.Save()) << p.lastError();
    EXPECT_FALSE(p.dirty());
  }  // the store's end writes what it saved
  eng::Prefs q(file);
  EXPECT_TRUE(q.setAside().empty());
  EXPECT_EQ(q.GetInt("BGM"), 1);
  EXPECT_EQ(q.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(q.GetInt("max"), std::numeric_limits<int>::max());
  for (size_t i = 0; i < floats.size(); ++i) {
    float got = q.GetFloat("f" + std::to_string(i), 99);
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
  EXPECT_EQ(q.GetString("empty", "def"), "");
}

TEST_F(StorageTest, PrefsGettersFallBackOnMissingOrOtherType) {
  eng::Prefs p;
  p.SetInt("i", 5);
  p.SetFloat("f", 2.5f);
  p.SetString("s", "text");
  EXPECT_EQ(p.GetInt("f", -1), -1);
  EXPECT_EQ(p.GetInt("s", -1), -1);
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
  ASSERT_TRUE(p.Flush());

  p.SetInt("m_iCoin", 250);
  p.SetString("nickname", "new");
  eng::SetWriteFaultForTests(eng::WriteFault::BeforeRename);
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
    const fs::path file = dir_ / (std::string("p-") + std::to_string(&c - cases) + ".json");
    WriteRaw(file, c.bytes);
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
    EXPECT_EQ(eng::Prefs(file).GetInt("BGM", 1), 0);
  }
}

TEST_F(StorageTest, PrefsSecondDamageInTheSameSecondGetsItsOwnName) {
  const fs::path file = dir_ / "prefs.json";
  WriteRaw(file, "first");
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
  eng::Prefs p(dir_ / "none.json");
  EXPECT_TRUE(p.setAside().empty());
  EXPECT_FALSE(p.HasKey("BGM"));
  EXPECT_TRUE(log_.empty());

  eng::Prefs::SetShared(nullptr);
  eng::Prefs::Shared().SetInt("x", 3);
  EXPECT_TRUE(eng::Prefs::Shared().Save());
  EXPECT_TRUE(eng::Prefs::Shared().file().empty());
  auto mine = std::make_shared<eng::Prefs>(dir_ / "shared.json");
  eng::Prefs::SetShared(mine);
  EXPECT_EQ(&eng::Prefs::Shared(), mine.get());
  eng::Prefs::SetShared(nullptr);
}

// ------------------------------------------------------------------ random

TEST(RandomTest, SeededRangesStayInBoundsAndRepeat) {
  eng::Random r;
  r.Seed(42);
  std::vector<int> first;
  bool sawMin = false, sawMax = false;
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
  for (int v : first) {
    EXPECT_EQ(r.Range(0, 7), v);
    r.Range(-2.0f, 3.0f);
    r.Value();
  }
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, QueuedValuesComeFirstClampedByKind) {
  eng::Random r;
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
  EXPECT_EQ(r.Range(0, 1000000), fresh.Range(0, 1000000));
}

}  // namespace
