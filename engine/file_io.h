#pragma once
// Reading and writing whole files. Every file the game writes goes through WriteFileAtomic:
// a temporary file beside the target, flushed to disk, then renamed over it, so a crash or a
// full disk leaves either the old file or the new one, never half of either.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// False with a readable reason in *error when any step fails; the target is then untouched.
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr);

// The whole file, or nullopt (with the reason in *error) when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string* error = nullptr);

// Test hook: make the next atomic writes fail at a chosen step, as a full disk or a kill would.
enum class WriteFault { None, OnWrite, BeforeRename };
void SetWriteFaultForTests(WriteFault fault);

}  // namespace eng
