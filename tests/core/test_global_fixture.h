#pragma once
// A Global over a real preferences file in a private temp folder, with a chosen masking offset,
// plus the means to read back what reached the disk and to count the flushes that did.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/game_settings.h"
#include "core/global.h"
#include "core/pref_cipher.h"
#include "engine/file_io.h"
#include "engine/prefs.h"
#include "harness/harness.h"

namespace test {

// Counts completed atomic writes of one file: each ends in a rename onto its name.
class FlushCounter {
 public:
  FlushCounter(const std::filesystem::path& dir, std::string name) : name_(std::move(name)) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) inotify_add_watch(fd_, dir.c_str(), IN_MOVED_TO);
  }
  ~FlushCounter() {
    if (fd_ >= 0) close(fd_);
  }
  FlushCounter(const FlushCounter&) = delete;
  FlushCounter& operator=(const FlushCounter&) = delete;

  bool ok() const { return fd_ >= 0; }
  // Flushes since the last call.
  int Take() {
    int n = 0;
    alignas(inotify_event) char buf[4096];
    for (;;) {
      ssize_t len = read(fd_, buf, sizeof buf);
      if (len <= 0) break;
      for (char* p = buf; p < buf + len;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        if (e->len && name_ == e->name) ++n;
        p += sizeof(inotify_event) + e->len;
      }
    }
    return n;
  }

 private:
  int fd_ = -1;
  std::string name_;
};

class GlobalStoreTest : public ::testing::Test {
 protected:
  static constexpr int kOffset = core::GameSettings::kDefaultSecretOffset;

  void SetUp() override { SetUpWithOffset(kOffset); }

  void SetUpWithOffset(int offset) {
    static std::atomic<int> seq{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("brawler-global-" + std::to_string(getpid()) + "-" + std::to_string(seq++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    core::GameSettings s;
    s.secretOffset = offset;
    core::GameSettings::SetShared(s);
    flushes_ = std::make_unique<FlushCounter>(dir_, "prefs.json");
    Reopen();
  }

  void TearDown() override {
    harness_.reset();
    eng::SetWriteFaultForTests(eng::WriteFault::None);
    eng::Prefs::SetShared(nullptr);
    core::GameSettings::ResetShared();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // As a new run of the game: a new world and a store read back from the file.
  void Reopen() {
    harness_.reset();
    eng::Prefs::Shared().Flush();  // what the last run saved is on disk before this one reads it
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>(file()));
    harness_ = std::make_unique<Harness>();
  }

  core::Global& G() { return *core::Global::Instance(); }
  Harness& H() { return *harness_; }
  eng::Prefs& prefs() { return eng::Prefs::Shared(); }
  std::filesystem::path file() const { return dir_ / "prefs.json"; }
  // Saves are written by the store's writer thread: wait for it before looking at the disk.
  int TakeFlushes() {
    prefs().Flush();
    return flushes_->Take();
  }

  // The stored number under a key text, as it is on disk now; nullopt when absent or damaged.
  std::optional<int> OnDisk(const std::string& keyText) const {
    eng::Prefs::Shared().Flush();
    return OnDisk(eng::Prefs(file()), keyText);
  }
  static std::optional<int> OnDisk(const eng::Prefs& disk, const std::string& keyText) {
    std::string v = disk.GetString(core::PrefCipher::Md5Hex(keyText), "");
    if (v.empty()) return std::nullopt;
    auto plain = core::PrefCipher::Decrypt(v, core::GameSettings::Shared().secretKey);
    if (!plain) return std::nullopt;
    return core::PrefCipher::ParseInt(*plain);
  }
  // The same with the mask taken off.
  std::optional<int> OnDiskReal(const std::string& keyText) const {
    eng::Prefs::Shared().Flush();
    return OnDiskReal(eng::Prefs(file()), keyText);
  }
  static std::optional<int> OnDiskReal(const eng::Prefs& disk, const std::string& keyText) {
    auto v = OnDisk(disk, keyText);
    if (v) *v -= core::GameSettings::Shared().secretOffset;
    return v;
  }

  // Puts a raw stored text under a key text, in memory and on disk.
  void StoreRaw(const std::string& keyText, const std::string& value) {
    prefs().SetString(core::PrefCipher::Md5Hex(keyText), value);
    ASSERT_TRUE(prefs().Save());
    ASSERT_TRUE(prefs().Flush());
  }

  std::filesystem::path dir_;
  std::unique_ptr<Harness> harness_;
  std::unique_ptr<FlushCounter> flushes_;
};

}  // namespace test
