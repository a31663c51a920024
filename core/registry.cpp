#include "core/registry.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/file_io.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/world.h"

namespace core {
namespace {

// A free name beside the damaged file, so nothing is ever overwritten.
std::filesystem::path SetAsideName(const std::filesystem::path& file) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::filesystem::path p = file;
    p += ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
    if (!std::filesystem::exists(p, ec)) return p;
  }
}

}  // namespace

RegistryStore::RegistryStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void RegistryStore::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::string error;
  std::optional<std::string> text = eng::ReadFile(file_, &error);
  if (!text) {
    eng::LogWarning("Registry file " + file_.string() + " could not be read: " + error);
    return;
  }
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    std::filesystem::path aside = SetAsideName(file_);
    std::filesystem::rename(file_, aside, ec);
    eng::LogWarning("Registry file " + file_.string() + " is damaged; set aside as " + aside.string() +
                    (ec ? " failed (" + ec.message() + ")" : "") + ", starting empty");
    return;
  }
  // Plain iterators: items() trips a false dangling-pointer warning in g++ 12.
  for (auto sk = doc.begin(); sk != doc.end(); ++sk) {
    const std::string& subkey = sk.key();
    const nlohmann::json& values = sk.value();
    if (!values.is_object()) {
      eng::LogWarning("Registry file " + file_.string() + ": subkey \"" + subkey + "\" is not a set of values, ignored");
      continue;
    }
    auto& dst = keys_[subkey];
    for (auto v = values.begin(); v != values.end(); ++v) {
      if (v->is_string())
        dst[v.key()] = v->get<std::string>();
      else
        eng::LogWarning("Registry file " + file_.string() + ": value \"" + v.key() + "\" is not text, ignored");
    }
  }
}

std::string RegistryStore::Read(std::string_view subkey, std::string_view name) const {
  auto k = keys_.find(subkey);
  if (k == keys_.end()) return {};
  auto v = k->second.find(name);
  return v == k->second.end() ? std::string() : v->second;
}

bool RegistryStore::Write(std::string_view subkey, std::string_view name, std::string_view value) {
  auto k = keys_.find(subkey);
  if (k == keys_.end()) k = keys_.emplace(std::string(subkey), std::map<std::string, std::string, std::less<>>{}).first;
  k->second.insert_or_assign(std::string(name), std::string(value));

  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [sk, values] : keys_) {
    nlohmann::json& dst = doc[sk];
    dst = nlohmann::json::object();
    for (const auto& [n, v] : values) dst[n] = v;
  }
  std::string error;
  // Values come from the game and may hold any bytes; replace what is not UTF-8 rather than throw.
  std::string bytes = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (!eng::WriteFileAtomic(file_, bytes, &error)) {
    eng::LogError("Registry file " + file_.string() + " could not be written: " + error);
    return false;
  }
  return true;
}

RegEdit* RegEdit::Instance() { return eng::FoundOrCreated<RegEdit>("RegEdit"); }

void RegEdit::Awake() { eng::RegisterSurviving(this); }

RegistryStore& RegEdit::Store() {
  if (!store_) store_ = std::make_unique<RegistryStore>(eng::DataDir() / kFileName);
  return *store_;
}

void RegEdit::WriteRegistry(const std::string& name, const std::string& value) {
  Store().Write(m_szSubKey, name, value);
}

std::string RegEdit::ReadRegistry(const std::string& name) { return Store().Read(m_szSubKey, name); }

}  // namespace core
