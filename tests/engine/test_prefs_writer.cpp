// The preferences writer thread: saves return at once, reach the disk before the game ends,
// fold together while the disk is busy, and survive the process being killed at any moment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/notices.h"
#include "engine/prefs.h"
#include "engine/platform.h"
#include "engine/world.h"

namespace fs = std::filesystem;

namespace {

class PrefsWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    dir_ = fs::temp_directory_path() / ("brawler-writer-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    file_ = dir_ / "prefs.json";
  }
  void TearDown() override {
    eng::SetWriteFaultForTests(eng::WriteFault::None);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs body in a child process; its exit status (-1 when it did not exit normally).
  static int InChild(const std::function<void()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
      body();
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_, file_;
};

TEST_F(PrefsWriterTest, SaveFollowedAtOnceByTheEndOfTheGameLeavesTheNewValuesOnDisk) {
  // The store going away (the app's end, a test's scope) and a plain exit() both write.
  {
    eng::Prefs p(file_);
    p.SetInt("m_iCoin", 100);
    p.Save();
  }
  EXPECT_EQ(eng::Prefs(file_).GetInt("m_iCoin"), 100);
  EXPECT_EQ(InChild([&] {
              eng::Prefs::SetShared(std::make_shared<eng::Prefs>(file_));
              eng::Prefs::Shared().SetInt("m_iCoin", 250);
              eng::Prefs::Shared().Save();
              std::exit(0);
            }),
            0);
  EXPECT_EQ(eng::Prefs(file_).GetInt("m_iCoin"), 250);
}

TEST_F(PrefsWriterTest, SigtermEndsTheHeadlessLoopAndTheLastSaveIsWritten) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>(file_));
    eng::World world;
    eng::PlatformOptions o;
    o.headless = true;
    o.width = 64;
    o.height = 36;
    eng::Platform platform(world, o);
    if (!platform.Open()) ::_exit(3);
    eng::Prefs::Shared().SetInt("nickname_set", 1);
    eng::Prefs::Shared().Save();
    ::close(ready[0]);
    (void)!::write(ready[1], "r", 1);
    int code = platform.Loop();  // runs until the signal ends it
    eng::Prefs::Shared().Flush();
    ::_exit(code == 0 ? 0 : 4);
  }
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the signal killed the game instead of ending its loop";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(eng::Prefs(file_).GetInt("nickname_set"), 1);
}

TEST_F(PrefsWriterTest, SavesWhileTheDiskIsBusyFoldIntoFewerWritesOfTheLatestValues) {
  eng::Prefs p(file_);
  // Each finished write ends in a rename onto the file's name.
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  inotify_add_watch(watch, dir_.c_str(), IN_MOVED_TO);
  for (int i = 1; i <= 200; ++i) {
    p.SetInt("m_iCoin", i);
    ASSERT_TRUE(p.Save());
  }
  EXPECT_TRUE(p.Flush());
  EXPECT_EQ(eng::Prefs(file_).GetInt("m_iCoin"), 200);
  int renames = 0;
  alignas(inotify_event) char buf[8192];
  for (ssize_t len; (len = ::read(watch, buf, sizeof buf)) > 0;)
    for (char* e = buf; e < buf + len; e += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(e)->len) ++renames;
  ::close(watch);
  EXPECT_GE(renames, 1);
  EXPECT_LT(renames, 200);
  // A value stored again unchanged keeps its line; a changed one is reformatted.
  p.SetString("nick", "a");
  p.SetString("nick", "a");
  p.SetFloat("vol", -0.0f);
  p.Save();
  p.SetFloat("vol", 0.0f);
  p.Save();
  EXPECT_TRUE(p.Flush());
  eng::Prefs q(file_);
  EXPECT_EQ(q.GetString("nick"), "a");
  EXPECT_FALSE(std::signbit(q.GetFloat("vol", -1)));
}

TEST_F(PrefsWriterTest, FailedWriteRaisesTheNoticeAndIsRetriedWithTheSavedValues) {
  eng::ResetNotices();
  std::vector<std::string> log;
  auto previous = eng::SetLogSink([&](eng::LogLevel, std::string_view m) { log.emplace_back(m); });
  {
    eng::Prefs p(file_);
    p.SetInt("BGM", 1);
    p.Save();
    ASSERT_TRUE(p.Flush());
    eng::SetWriteFaultForTests(eng::WriteFault::OnWrite);
    p.SetInt("BGM", 0);
    p.Save();
    EXPECT_FALSE(p.Flush());
    EXPECT_TRUE(p.dirty());
    EXPECT_FALSE(p.lastError().empty());
    EXPECT_EQ(eng::Prefs(file_).GetInt("BGM", -1), 1) << "a full disk keeps the old file";
    eng::SetWriteFaultForTests(eng::WriteFault::None);
    p.SetInt("BGM", 5);  // changed after the failed save, never saved: not written
  }  // the end retries the failed write once more
  eng::SetLogSink(previous);
  EXPECT_EQ(eng::TakeNotices(), std::vector<std::string>{"savefail"});
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.front().find("could not save preferences"), std::string::npos) << log.front();
  EXPECT_EQ(eng::Prefs(file_).GetInt("BGM", -1), 0);
  eng::ResetNotices();
}

// A child saves a large store in a loop and is killed at a random moment after its first
// write, over and over: the file always loads without being set aside and holds the values of
// one whole save, a later one each time.
TEST_F(PrefsWriterTest, KilledWhileSavingNeverLeavesAPartialStore) {
  constexpr int kKills = 1000, kKeys = 400;
  // A killed process leaves what it wrote in the page cache, whatever the file system: in
  // memory, where a flush costs nothing, the thousand runs take seconds instead of minutes.
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec)) {
    const fs::path shm = fs::path("/dev/shm") / dir_.filename();
    if (fs::create_directories(shm, ec) || fs::is_directory(shm, ec)) {
      fs::remove_all(dir_, ec);
      dir_ = shm;
      file_ = dir_ / "prefs.json";
    }
  }
  std::mt19937 rng(20240607u);
  std::uniform_int_distribution<int> delayUs(0, 4000);
  int lastN = 0;
  auto previous = eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  for (int k = 0; k < kKills; ++k) {
    int wrote[2];
    ASSERT_EQ(::pipe(wrote), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(wrote[0]);
      eng::Prefs p(file_);
      if (!p.setAside().empty()) ::_exit(5);
      for (int n = p.GetInt("n") + 1;; ++n) {
        p.SetInt("n", n);
        for (int i = 0; i < kKeys; ++i) p.SetString("value" + std::to_string(i), "saved in round " + std::to_string(n));
        p.SetInt("check", n * 7);
        p.Save();
        if (wrote[1] >= 0 && p.Flush()) {  // the first write of this run is whole: tell the parent
          (void)!::write(wrote[1], "w", 1);
          ::close(wrote[1]);
          wrote[1] = -1;
        }
      }
    }
    ::close(wrote[1]);
    char c = 0;
    const bool started = ::read(wrote[0], &c, 1) == 1;
    ::close(wrote[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(started) << "the child found a damaged store or could not write (kill " << k << ")";
    eng::Prefs q(file_);
    ASSERT_TRUE(q.setAside().empty()) << "kill " << k << " left a damaged store";
    const int n = q.GetInt("n");
    ASSERT_GT(n, lastN) << "kill " << k << " lost a whole write";
    ASSERT_EQ(q.GetInt("check"), n * 7) << "kill " << k;
    for (int i = 0; i < kKeys; ++i)
      ASSERT_EQ(q.GetString("value" + std::to_string(i)), "saved in round " + std::to_string(n)) << "kill " << k;
    lastN = n;
  }
  eng::SetLogSink(previous);
  // Temp files of killed runs are cleared by the next run's writer, so they do not pile up.
  int temps = 0;
  for (auto& e : fs::directory_iterator(dir_)) temps += e.path().filename().string().rfind("prefs.json.tmp-", 0) == 0;
  EXPECT_LE(temps, 1);
}

}  // namespace
