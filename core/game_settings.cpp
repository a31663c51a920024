#include "core/game_settings.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace core {
namespace {

std::optional<GameSettings>& SharedSlot() {
  static std::optional<GameSettings> slot;
  return slot;
}

bool OffsetInRange(long long v) { return v > 0 && v <= GameSettings::kMaxSecretOffset; }

// The messages name the setting and where it came from, never its value.
void SetKey(GameSettings& s, const std::string& key, std::string_view source) {
  if (key.empty()) {
    eng::LogWarning(std::string("Ignoring an empty secret key from ") + std::string(source));
    return;
  }
  s.secretKey = key;
}

void SetOffset(GameSettings& s, long long v, std::string_view source) {
  if (!OffsetInRange(v)) {
    eng::LogWarning(std::string("Ignoring an out-of-range secret offset from ") + std::string(source));
    return;
  }
  s.secretOffset = static_cast<int>(v);
}

// The game never writes this file, but a damaged one is set aside all the same: it says so in
// the folder, and the next run does not trip over it again.
void SetAside(const std::filesystem::path& file, const std::string& why) {
  std::string error;
  auto aside = eng::SetAsideFile(file, "damaged", &error);
  eng::LogWarning(file.string() + " " + why + "; " +
                  (aside ? "moved it to " + aside->string() : "could not set it aside (" + error + ")") +
                  "; using built-in settings");
}

void ApplyFile(GameSettings& s, const std::filesystem::path& file) {
  std::string error, text;
  switch (eng::ReadRegularFile(file, GameSettings::kMaxFileBytes, text, &error)) {
    case eng::ReadStatus::Ok:
      break;
    case eng::ReadStatus::Missing:
      return;
    case eng::ReadStatus::NotAFile:
      return SetAside(file, "is not a regular file");
    case eng::ReadStatus::TooLarge:
      return SetAside(file, "is larger than a settings file can be");
    case eng::ReadStatus::Failed:
      eng::LogWarning("Cannot read " + file.string() + " (" + error + "); using built-in settings");
      return;
  }
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return SetAside(file, "is not a JSON object");
  const std::string where = file.filename().string();
  if (auto it = j.find("secret_key"); it != j.end()) {
    if (it->is_string())
      SetKey(s, it->get<std::string>(), where);
    else
      eng::LogWarning("secret_key in " + where + " is not a string; ignored");
  }
  if (auto it = j.find("secret_offset"); it != j.end()) {
    if (it->is_number_integer())
      SetOffset(s, it->get<long long>(), where);
    else
      eng::LogWarning("secret_offset in " + where + " is not a whole number; ignored");
  }
}

void ApplyEnvironment(GameSettings& s) {
  if (const char* key = std::getenv(GameSettings::kKeyEnv)) SetKey(s, key, GameSettings::kKeyEnv);
  if (const char* off = std::getenv(GameSettings::kOffsetEnv)) {
    std::string_view text(off);
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
      eng::LogWarning(std::string(GameSettings::kOffsetEnv) + " is not a whole number; ignored");
    else
      SetOffset(s, v, GameSettings::kOffsetEnv);
  }
}

}  // namespace

GameSettings GameSettings::Load(const std::filesystem::path& file) {
  GameSettings s;
  ApplyFile(s, file);
  ApplyEnvironment(s);
  return s;
}

const GameSettings& GameSettings::Shared() {
  auto& slot = SharedSlot();
  if (!slot) slot = Load(eng::DataDir() / kFileName);
  return *slot;
}

void GameSettings::SetShared(const GameSettings& settings) { SharedSlot() = settings; }

void GameSettings::ResetShared() { SharedSlot().reset(); }

}  // namespace core
