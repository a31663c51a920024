#pragma once
// A fresh data folder for one test, made the game's data folder while it lives.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/paths.h"

namespace test {

class ScratchDataDir {
 public:
  ScratchDataDir() {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("brawler-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    eng::SetDataDir(dir_);
  }
  ~ScratchDataDir() {
    eng::SetDataDir({});
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchDataDir(const ScratchDataDir&) = delete;
  ScratchDataDir& operator=(const ScratchDataDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace test
