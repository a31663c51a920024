#pragma once
// The device's unique identifier. A desktop has no such thing, so one is made the first time it
// is asked for: 128 random bits from the system's generator, as 32 lower-case hex digits, kept
// in the file "device_id" of the data folder and read back in later runs.
//
// A file that holds no usable identifier is set aside (renamed, never deleted) and a new one is
// made. When the file cannot be written the identifier still holds for the rest of the run.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace core {

class DeviceId {
 public:
  static constexpr const char* kFileName = "device_id";
  static constexpr size_t kMaxLength = 128;
  static constexpr size_t kMaxFileBytes = 4096;  // an identifier and room for stray white space

  // The identifier of this device, the same for the whole run (and across runs once stored).
  static std::string Get();

  // The identifier kept in folder, made and stored there when there is none.
  static std::string LoadOrCreate(const std::filesystem::path& folder);

  // A stored identifier is usable when it is 1 to 128 letters, digits, '-' or '_' (so an id
  // that came from elsewhere is kept as it is).
  static bool IsUsable(std::string_view id);

  // Tests: this identifier from now on (nullopt: back to the stored one, read again).
  static void SetForTests(std::optional<std::string> id);
};

}  // namespace core
