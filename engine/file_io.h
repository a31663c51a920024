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

// Reading a file the player's folders hold. Only a regular file is read (a symbolic link to one
// is followed): a named pipe would block the open forever and a device such as /dev/zero would
// never end, so both are refused without waiting. maxBytes caps what one kind of file may hold.
enum class ReadStatus {
  Ok,        // out holds the whole file
  Missing,   // nothing by that name (a first run)
  NotAFile,  // a folder, pipe, socket or device
  TooLarge,  // larger than maxBytes
  Failed,    // could not be opened or read (permissions, I/O error)
};
ReadStatus ReadRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& out,
                           std::string* error = nullptr);

// The whole regular file, or nullopt (with the reason in *error) when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string* error = nullptr);

// Moves a file the game cannot use out of the way, to a free name beside it:
// "<name>.<tag>-<UTC yyyymmdd-hhmmss>" with "-2", "-3"... when taken. Never replaces a file.
// The new name, or nullopt with the reason in *error (the file then stays where it was).
std::optional<std::filesystem::path> SetAsideFile(const std::filesystem::path& file, std::string_view tag,
                                                  std::string* error = nullptr);
// Stores bytes under a fresh name of that same form beside file, which itself is left alone.
std::optional<std::filesystem::path> KeepCopyBeside(const std::filesystem::path& file, std::string_view tag,
                                                    std::string_view bytes, std::string* error = nullptr);

// Removes the temporary files WriteFileAtomic leaves when the game is killed mid-write
// ("<name>.tmp-<pid>-<n>", regular files whose process is gone) in folder and the folders below
// it, not following links. The number removed.
size_t RemoveStaleTempFiles(const std::filesystem::path& folder);

// Test hook: make the next atomic writes fail at a chosen step, as a full disk or a kill would.
enum class WriteFault { None, OnWrite, BeforeRename };
void SetWriteFaultForTests(WriteFault fault);
// Test hook: make setting files aside fail, as a read-only folder would (tests run as root,
// where permissions stop nothing).
void SetRenameFaultForTests(bool fail);

}  // namespace eng
