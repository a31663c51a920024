#pragma once
// Build-wide values that must not live in the source as constants: the pass phrase of the
// value cipher and the masking offset of progress values. They come from "settings.json" in the
// data folder and may be overridden by BRAWLER_SECRET_KEY / BRAWLER_SECRET_OFFSET. The defaults
// are the values existing saves were written with; changing either makes those saves read as
// fresh progress, so they are settings for deployments, not for players.
//
// Neither value is ever written to the log.
#include <cstddef>
#include <filesystem>
#include <string>

namespace core {

class GameSettings {
 public:
  static constexpr const char* kDefaultSecretKey = "M?k%u!z~R";
  static constexpr int kDefaultSecretOffset = 2357;
  // Masked numbers are value + offset; a bound well below the int range keeps them clear of it.
  static constexpr int kMaxSecretOffset = 100'000'000;

  static constexpr const char* kFileName = "settings.json";
  static constexpr size_t kMaxFileBytes = 1u << 20;
  static constexpr const char* kKeyEnv = "BRAWLER_SECRET_KEY";
  static constexpr const char* kOffsetEnv = "BRAWLER_SECRET_OFFSET";

  std::string secretKey = kDefaultSecretKey;
  int secretOffset = kDefaultSecretOffset;

  // The file (missing is fine: defaults), then the environment. An entry that is malformed or
  // out of range is logged by name and leaves the value before it.
  static GameSettings Load(const std::filesystem::path& file);

  // Loaded from eng::DataDir() on first use and kept for the run.
  static const GameSettings& Shared();
  static void SetShared(const GameSettings& settings);  // tests
  static void ResetShared();                           // the next Shared() reads again
};

}  // namespace core
