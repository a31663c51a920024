#include "engine/resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <system_error>
#include <unordered_map>

#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/world.h"

#ifndef BRAWLER_RESOURCE_DIR
#define BRAWLER_RESOURCE_DIR "resources"
#endif

namespace eng::Resources {
namespace {

namespace fs = std::filesystem;

// Every regular file of the resource folder by its resource path, and the first file of each
// folder by name without extension: built once, so a load costs one lstat, not a walk of the
// path. A file the table does not know (added since) sends the lookup the slow way, which
// then has the table built again.
struct Table {
  bool built = false;
  std::unordered_map<std::string, fs::path> files, stems;
};

struct State {
  fs::path root;
  bool rootSet = false;
  fs::path canonicalRoot;  // resolved once per root: every load checks containment against it
  Table table;
  std::map<std::string, TemplateFn, std::less<>> templates;
};

State& S() {
  static State s;
  return s;
}

// Log lines show hostile paths too; keep control bytes out of them.
std::string Printable(std::string_view p) {
  std::string out;
  for (unsigned char c : p) {
    if (c < 0x20 || c == 0x7f)
      out += '?';
    else
      out += static_cast<char>(c);
  }
  return out;
}

// A resource path is relative, uses '/', and never climbs: anything else is refused before it
// reaches the file system.
bool Acceptable(std::string_view p, bool allowEmpty) {
  if (p.empty()) return allowEmpty;
  if (p.front() == '/') return false;
  if (p.find('\\') != std::string_view::npos || p.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    std::string_view part = p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

bool Inside(const fs::path& canonicalRoot, const fs::path& canonical) {
  auto r = canonicalRoot.begin(), c = canonical.begin();
  for (; r != canonicalRoot.end(); ++r, ++c) {
    if (r->empty()) continue;  // a trailing separator on the root
    if (c == canonical.end() || *r != *c) return false;
  }
  return true;
}

// The canonical form of file, resolving only the part below the (already canonical) root when
// no link lies on the way, which is the common case and far cheaper than a full resolution.
fs::path CanonicalUnder(const fs::path& canonicalRoot, const fs::path& file, std::error_code& ec) {
  fs::path rel = file.lexically_relative(Root());
  if (rel.empty() || *rel.begin() == "..") return fs::canonical(file, ec);
  fs::path cur = canonicalRoot;
  for (const auto& part : rel) {
    if (part.empty() || part == ".") continue;
    cur /= part;
    auto st = fs::symlink_status(cur, ec);
    if (ec) return {};
    if (fs::is_symlink(st)) return fs::canonical(file, ec);  // a link: resolve it all the way
  }
  return cur;
}

bool CanonicalRootReady() {
  State& s = S();
  if (!s.canonicalRoot.empty()) return true;
  std::error_code ec;
  s.canonicalRoot = fs::canonical(Root(), ec);
  if (!ec) return true;
  s.canonicalRoot.clear();
  LogError("resource folder " + Root().string() + " is not usable: " + ec.message());
  return false;
}

// The canonical form of file when it is a regular file inside the root, else nullopt.
std::optional<fs::path> Contained(const fs::path& file, std::string_view request) {
  std::error_code ec;
  if (!CanonicalRootReady()) return std::nullopt;
  const fs::path& root = S().canonicalRoot;
  fs::path real = CanonicalUnder(root, file, ec);
  if (ec) return std::nullopt;
  if (!Inside(root, real)) {
    LogError("resource path refused (leaves the resource folder): " + Printable(request));
    return std::nullopt;
  }
  if (!fs::is_regular_file(real, ec)) return std::nullopt;
  return real;
}

// Entries of a folder without exceptions; an unreadable folder simply lists nothing more.
std::vector<fs::path> Entries(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) out.push_back(it->path());
  std::sort(out.begin(), out.end());
  return out;
}

// Adds the regular files below dir (real: its canonical form, inside the root) under the
// resource path prefix rel. Links are followed only where they stay inside the root.
void AddFolder(Table& t, const fs::path& canonicalRoot, const fs::path& real, const std::string& rel, int depth) {
  if (depth > 32) return;  // a loop of links
  std::vector<std::pair<std::string, fs::path>> files;  // this folder's, for the stems
  std::error_code ec;
  fs::directory_iterator it(real, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string path = rel.empty() ? name : rel + "/" + name;
    std::error_code fec;
    fs::path target = it->path();
    if (it->is_symlink(fec)) {
      target = fs::canonical(it->path(), fec);
      if (fec || !Inside(canonicalRoot, target)) continue;
    }
    const fs::file_status st = fs::status(target, fec);
    if (fec) continue;
    if (fs::is_directory(st))
      AddFolder(t, canonicalRoot, target, path, depth + 1);
    else if (fs::is_regular_file(st))
      files.emplace_back(path, target);
  }
  std::sort(files.begin(), files.end());
  for (auto& [path, target] : files) {
    const fs::path name(path);
    if (name.has_extension()) t.stems.emplace((name.parent_path() / name.stem()).string(), target);
    t.files.emplace(path, std::move(target));
  }
}

Table& BuiltTable() {
  State& s = S();
  if (!s.table.built && CanonicalRootReady()) {
    s.table = Table{};
    AddFolder(s.table, s.canonicalRoot, s.canonicalRoot, "", 0);
    s.table.built = true;
  }
  return s.table;
}

// The table's file for a resource path, null when it holds none.
const fs::path* Known(std::string_view path) {
  Table& t = BuiltTable();
  if (!t.built) return nullptr;
  const std::string key(path);
  if (auto it = t.files.find(key); it != t.files.end()) return &it->second;
  if (auto it = t.stems.find(key); it != t.stems.end()) return &it->second;
  return nullptr;
}

// The table's file when it is still a regular file there (one lstat).
std::optional<fs::path> FromTable(std::string_view path) {
  const fs::path* file = Known(path);
  struct stat st {};
  if (!file || ::lstat(file->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return *file;
}

// The whole of a file the table knows, with no look-up on the way: opened without following a
// link that took its place and without waiting on a pipe (nullopt then, and the caller goes
// the slow way), checked to be a regular file, read in one call when its size holds.
std::optional<std::string> ReadKnown(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> out;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    out.emplace();
    // One byte more than its size: a short read of a regular file is its end.
    size_t want = static_cast<size_t>(st.st_size) + 1, have = 0;
    for (;;) {
      out->resize(have + want);
      const ssize_t n = ::read(fd, out->data() + have, want);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        out.reset();
        break;
      }
      have += static_cast<size_t>(n);
      if (static_cast<size_t>(n) < want) break;
      want = 64 * 1024;  // it grew since: read on
    }
    if (out) out->resize(have);
  }
  ::close(fd);
  return out;
}

std::optional<fs::path> ResolveOnDisk(std::string_view path);

// No empty or "." parts: a resource path as the table spells it.
bool PlainPath(std::string_view p) {
  size_t start = 0;
  for (;;) {
    const size_t slash = p.find('/', start);
    const std::string_view part = p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == ".") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

void SetRoot(const fs::path& dir) {
  S().root = dir;
  S().rootSet = !dir.empty();
  S().canonicalRoot.clear();
  S().table = Table{};
}

const fs::path& Root() {
  State& s = S();
  if (!s.rootSet) {
    const char* env = std::getenv("BRAWLER_RESOURCES");
    s.root = env && *env ? fs::path(env) : fs::path(BRAWLER_RESOURCE_DIR);
    s.rootSet = true;
    s.canonicalRoot.clear();
    s.table = Table{};
  }
  return s.root;
}

std::optional<fs::path> Resolve(std::string_view path) {
  if (!Acceptable(path, false)) {
    LogError("resource path refused: '" + Printable(path) + "'");
    return std::nullopt;
  }
  if (auto known = FromTable(path)) return known;
  std::optional<fs::path> found = ResolveOnDisk(path);
  // Found the slow way under a name the table would hold: the folder changed since it was made.
  if (found && PlainPath(path)) S().table.built = false;
  return found;
}

namespace {

// The slow way: the file system asked at every step of the path.
std::optional<fs::path> ResolveOnDisk(std::string_view path) {
  const fs::path want = Root() / fs::path(std::string(path));
  std::error_code ec;
  if (fs::exists(fs::symlink_status(want, ec))) {
    auto st = fs::status(want, ec);
    if (!ec && !fs::is_directory(st)) {
      if (auto real = Contained(want, path)) return real;
      // Refused or unreadable: either way this path names nothing we may serve.
      if (!fs::is_regular_file(st)) LogWarning("resource not found: " + Printable(path) + " (not a file)");
      return std::nullopt;
    }
  }
  // No such file: the first file of that folder whose name without extension matches.
  const std::string stem = want.filename().string();
  const fs::path folder = want.parent_path();
  if (!stem.empty() && fs::is_directory(folder, ec)) {
    for (const auto& p : Entries(folder)) {
      std::error_code fec;
      if (p.stem().string() == stem && p.has_extension() && fs::is_regular_file(p, fec)) return Contained(p, path);
    }
  }
  LogWarning("resource not found: " + Printable(path));
  return std::nullopt;
}

}  // namespace

std::optional<std::string> LoadText(std::string_view path) { return LoadBytes(path); }

std::optional<std::string> LoadBytes(std::string_view path) {
  if (Acceptable(path, false))
    if (const fs::path* known = Known(path))
      if (auto bytes = ReadKnown(*known)) return bytes;
  auto file = Resolve(path);
  if (!file) return std::nullopt;
  std::string error;
  auto bytes = ReadFile(*file, &error);
  if (!bytes) LogError("cannot read resource " + Printable(path) + ": " + error);
  return bytes;
}

std::vector<fs::path> ListFolder(std::string_view folder) {
  std::vector<fs::path> out;
  if (!Acceptable(folder, true)) {
    LogError("resource path refused: '" + Printable(folder) + "'");
    return out;
  }
  std::error_code ec;
  fs::path root = fs::canonical(Root(), ec);
  if (ec) {
    LogError("resource folder " + Root().string() + " is not usable: " + ec.message());
    return out;
  }
  fs::path dir = fs::canonical(Root() / fs::path(std::string(folder)), ec);
  if (ec || !fs::is_directory(dir, ec)) {
    LogWarning("resource folder not found: " + Printable(folder));
    return out;
  }
  if (!Inside(root, dir)) {
    LogError("resource path refused (leaves the resource folder): " + Printable(folder));
    return out;
  }
  for (const auto& p : Entries(dir)) {
    std::error_code fec;
    fs::path real = fs::canonical(p, fec);
    if (fec || !Inside(root, real) || !fs::is_regular_file(real, fec)) continue;  // links out are not ours
    out.push_back(p);
  }
  return out;
}

void RegisterTemplate(std::string path, TemplateFn fn) { S().templates[std::move(path)] = std::move(fn); }

bool HasTemplate(std::string_view path) { return S().templates.find(path) != S().templates.end(); }

GameObject* Instantiate(World& world, std::string_view path, GameObject* parent) {
  auto it = S().templates.find(path);
  if (it == S().templates.end() || !it->second) {
    LogError("no template for resource path: " + Printable(path));
    return nullptr;
  }
  // A copy: the builder may register templates itself, which would move the map entry.
  TemplateFn fn = it->second;
  World::BuildScope scope(world);
  return fn(world, parent);
}

void ClearTemplates() { S().templates.clear(); }

}  // namespace eng::Resources
