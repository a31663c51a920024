/*
 * Picks the folder for the game's files once and keeps it in g_cached, which later DataDir calls
 * return without touching the disk. A folder set through SetDataDir beats the environment, and one
 * that cannot be made gives way to a folder under the working directory. UseDataDir tests a folder
 * first and hands it to SetDataDir only when it works.
 */
#include "engine/paths.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/log.h"

namespace eng {
namespace {

std::filesystem::path g_override;
std::optional<std::filesystem::path> g_cached;

std::filesystem::path FromEnvironment() {
  // XDG says a relative value is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "brawler";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "brawler";
  return {};
}

bool MakeFolder(const std::filesystem::path& dir, std::string* why) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // create_directories returns false for a folder that already exists, so success is read from ec
  // and a second look at the disk.
  if (!ec && std::filesystem::is_directory(dir, ec)) return true;
  *why = ec ? ec.message() : "not a folder";
  return false;
}

}  // namespace

std::filesystem::path DataDir() {
  if (g_cached) return *g_cached;
  std::filesystem::path dir = g_override.empty() ? FromEnvironment() : g_override;
  std::string why = "no HOME or XDG_DATA_HOME";
  if (dir.empty() || !MakeFolder(dir, &why)) {
    const std::filesystem::path fallback = "brawler-data";
    LogWarning("cannot use data folder '" + dir.string() + "' (" + why + "); using ./" + fallback.string());
    dir = fallback;
    if (!MakeFolder(dir, &why)) LogError("cannot create data folder ./" + dir.string() + ": " + why);
  }
  // The fallback is cached too, even when it could not be made, so the warning comes once and not
  // on each call.
  g_cached = dir;
  return dir;
}

bool UseDataDir(const std::filesystem::path& dir, std::string* why) {
  std::error_code ec;
  const auto type = std::filesystem::status(dir, ec).type();
  if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::directory) {
    *why = "'" + dir.string() + "' is not a folder";
    return false;
  }
  if (dir.empty() || !MakeFolder(dir, why)) {
    *why = "cannot use '" + dir.string() + "' as the data folder: " + (dir.empty() ? "no name" : *why);
    return false;
  }
  SetDataDir(dir);
  return true;
}

void SetDataDir(const std::filesystem::path& dir) {
  g_override = dir;
  g_cached.reset();
}

}  // namespace eng
