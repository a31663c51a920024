#pragma once
// What a hostile user can put in the data folder where the game expects one of its files, and a
// look at what the game left beside it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {

enum class Hostile { NamedPipe, LinkToDevZero, LinkToDevNull, Folder, Oversized };

struct HostileCase {
  const char* what;
  Hostile kind;
};

// Every kind, for tables of cases.
inline std::vector<HostileCase> HostileCases() {
  return {{"a named pipe", Hostile::NamedPipe},
          {"a link to /dev/zero", Hostile::LinkToDevZero},
          {"a link to /dev/null", Hostile::LinkToDevNull},
          {"a folder", Hostile::Folder},
          {"a 64 MiB file", Hostile::Oversized}};
}

// Puts that kind of thing at path (which must not exist); false when the system refused.
inline bool MakeHostile(const std::filesystem::path& path, Hostile kind) {
  std::error_code ec;
  switch (kind) {
    case Hostile::NamedPipe:
      return ::mkfifo(path.c_str(), 0600) == 0;
    case Hostile::LinkToDevZero:
      std::filesystem::create_symlink("/dev/zero", path, ec);
      return !ec;
    case Hostile::LinkToDevNull:
      std::filesystem::create_symlink("/dev/null", path, ec);
      return !ec;
    case Hostile::Folder:
      return std::filesystem::create_directory(path, ec) && !ec;
    case Hostile::Oversized: {
      // Sparse: a size is all the game may look at before refusing.
      std::ofstream(path, std::ios::binary) << "{";
      return ::truncate(path.c_str(), 64L << 20) == 0;
    }
  }
  return false;
}

// Whether path is still that kind of thing (so it was neither read into nor replaced).
inline bool IsHostile(const std::filesystem::path& path, Hostile kind) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  switch (kind) {
    case Hostile::NamedPipe:
      return S_ISFIFO(st.st_mode);
    case Hostile::LinkToDevZero:
    case Hostile::LinkToDevNull:
      return S_ISLNK(st.st_mode);
    case Hostile::Folder:
      return S_ISDIR(st.st_mode);
    case Hostile::Oversized:
      return S_ISREG(st.st_mode) && st.st_size == (64L << 20);
  }
  return false;
}

// Names in dir starting with prefix, sorted.
inline std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& dir,
                                                           const std::string& prefix) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace test
