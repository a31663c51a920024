#include "core/platform/device_id.h"

#include <openssl/rand.h>

#include <mutex>
#include <random>
#include <system_error>

#include "core/global.h"
#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/paths.h"

namespace core {
namespace {

std::mutex g_mutex;
std::optional<std::string> g_override;
std::optional<std::string> g_cached;
std::filesystem::path g_cachedFolder;

std::string NewId() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    // The system generator is unusable; the kernel's entropy through the library still beats
    // a fixed id shared by every such device.
    eng::LogWarning("DeviceId: the system random generator failed; using std::random_device");
    std::random_device rd;
    for (auto& b : bytes) b = static_cast<unsigned char>(rd());
  }
  static const char* kHex = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

}  // namespace

bool DeviceId::IsUsable(std::string_view id) {
  if (id.empty() || id.size() > kMaxLength) return false;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string DeviceId::LoadOrCreate(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kFileName;
  std::string error, text;
  const eng::ReadStatus read = eng::ReadRegularFile(file, kMaxFileBytes, text, &error);
  if (read == eng::ReadStatus::Failed) {
    // Unreadable now is not the same as lost: leave the file alone and use a new id this run only.
    eng::LogWarning("DeviceId: cannot read " + file.string() + " (" + error + "); a new identifier for this run");
    return NewId();
  }
  if (read == eng::ReadStatus::Ok) {
    std::string id = Trimmed(std::move(text));
    if (IsUsable(id)) return id;
  }
  if (read != eng::ReadStatus::Missing) {
    const std::string what = read == eng::ReadStatus::Ok ? "holds no usable identifier"
                             : read == eng::ReadStatus::NotAFile ? "is not a regular file"
                                                                 : "is larger than an identifier can be";
    // Kept for whoever wants to look at it; a new identifier takes its place.
    auto aside = eng::SetAsideFile(file, "damaged", &error);
    if (!aside) {
      eng::LogWarning("DeviceId: " + file.string() + " " + what + " and could not be set aside (" + error +
                      "); a new identifier for this run");
      return NewId();
    }
    eng::LogWarning("DeviceId: " + file.string() + " " + what + "; set aside as " + aside->filename().string() +
                    " and a new one made");
  }
  std::string id = NewId();
  if (!eng::WriteFileAtomic(file, id + "\n", &error))
    eng::LogWarning("DeviceId: cannot store the identifier in " + file.string() + " (" + error +
                    "); it holds for this run only");
  return id;
}

std::string DeviceId::Get() {
  std::lock_guard lock(g_mutex);
  if (g_override) return *g_override;
  const std::filesystem::path folder = eng::DataDir();
  if (!g_cached || g_cachedFolder != folder) {
    g_cached = LoadOrCreate(folder);
    g_cachedFolder = folder;
  }
  return *g_cached;
}

void DeviceId::SetForTests(std::optional<std::string> id) {
  std::lock_guard lock(g_mutex);
  g_override = std::move(id);
  g_cached.reset();
}

// The persistent state's view of it: the web-server save sends it as the player's "uid".
std::string Global::GetUniqueID() { return DeviceId::Get(); }

}  // namespace core
