#include "engine/resources.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <system_error>

#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/world.h"

#ifndef BRAWLER_RESOURCE_DIR
#define BRAWLER_RESOURCE_DIR "resources"
#endif

namespace eng::Resources {
namespace {

namespace fs = std::filesystem;

struct State {
  fs::path root;
  bool rootSet = false;
  fs::path canonicalRoot;  // resolved once per root: every load checks containment against it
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

// The canonical form of file when it is a regular file inside the root, else nullopt.
std::optional<fs::path> Contained(const fs::path& file, std::string_view request) {
  std::error_code ec;
  State& s = S();
  if (s.canonicalRoot.empty()) {
    s.canonicalRoot = fs::canonical(Root(), ec);
    if (ec) {
      s.canonicalRoot.clear();
      LogError("resource folder " + Root().string() + " is not usable: " + ec.message());
      return std::nullopt;
    }
  }
  const fs::path& root = s.canonicalRoot;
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

}  // namespace

void SetRoot(const fs::path& dir) {
  S().root = dir;
  S().rootSet = !dir.empty();
  S().canonicalRoot.clear();
}

const fs::path& Root() {
  State& s = S();
  if (!s.rootSet) {
    const char* env = std::getenv("BRAWLER_RESOURCES");
    s.root = env && *env ? fs::path(env) : fs::path(BRAWLER_RESOURCE_DIR);
    s.rootSet = true;
    s.canonicalRoot.clear();
  }
  return s.root;
}

std::optional<fs::path> Resolve(std::string_view path) {
  if (!Acceptable(path, false)) {
    LogError("resource path refused: '" + Printable(path) + "'");
    return std::nullopt;
  }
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

std::optional<std::string> LoadText(std::string_view path) { return LoadBytes(path); }

std::optional<std::string> LoadBytes(std::string_view path) {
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
