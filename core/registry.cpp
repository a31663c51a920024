/*
 * Keeps the registry in memory and mirrors it to one JSON file. RegEdit creates its RegistryStore
 * on first use, and that loads the file once; afterwards reads are answered from keys_, while each
 * write updates keys_ and then rewrites the whole file. Load and Write share damage_: while it
 * holds a reason, the file on disk could not be moved away and Write does not replace it.
 */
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

constexpr size_t kMaxFileBytes = 1u << 20;

}  // namespace

RegistryStore::RegistryStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void RegistryStore::Load() {
  std::string error, text;
  switch (eng::ReadRegularFile(file_, kMaxFileBytes, text, &error)) {
    case eng::ReadStatus::Ok:
      break;
    case eng::ReadStatus::Missing:
      // No file yet is a normal first start: the store stays empty and the first successful Write
      // creates the file.
      return;
    case eng::ReadStatus::NotAFile:
      return SetAside("is not a regular file");
    case eng::ReadStatus::TooLarge:
      return SetAside("is larger than a registry file can be");
    case eng::ReadStatus::Failed:
      return SetAside("could not be read (" + error + ")");
  }
  // With exceptions off, a syntax error yields a discarded value, which is not an object, so the
  // check below covers both broken text and a wrong top-level type.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return SetAside("is not a JSON object");
  // What can be read is kept; the file itself goes aside before a write replaces it, so what
  // could not be read is never lost. A hostile file may hold thousands: the first few are named.
  int skipped = 0;
  auto skip = [&](const std::string& what) {
    if (++skipped <= 3) eng::LogWarning("Registry file " + file_.string() + ": " + what + ", ignored");
  };
  // Plain iterators: items() trips a false dangling-pointer warning in g++ 12.
  for (auto sk = doc.begin(); sk != doc.end(); ++sk) {
    const std::string& subkey = sk.key();
    const nlohmann::json& values = sk.value();
    if (!values.is_object()) {
      skip("subkey \"" + subkey + "\" is not a set of values");
      continue;
    }
    auto& dst = keys_[subkey];
    for (auto v = values.begin(); v != values.end(); ++v) {
      if (v->is_string())
        dst[v.key()] = v->get<std::string>();
      else
        skip("value \"" + v.key() + "\" is not text");
    }
  }
  // Done after the loop, when the usable entries are already in keys_; the next successful Write
  // puts them into a fresh file.
  if (skipped) SetAside("holds " + std::to_string(skipped) + " entries it cannot use; the others are kept");
}

void RegistryStore::SetAside(const std::string& why) {
  std::string error;
  // An empty damage_ is what lets Write go ahead, so a successful move clears it. After a failure
  // the reason stays, and the next Write tries the move again.
  if (auto aside = eng::SetAsideFile(file_, "damaged", &error)) {
    damage_.clear();
    eng::LogWarning("Registry file " + file_.string() + " " + why + "; set aside as " + aside->string());
    return;
  }
  damage_ = why;
  eng::LogError("Registry file " + file_.string() + " " + why + " and could not be set aside (" + error +
                "); it is not written over");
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
  // Memory changes before the disk is touched, so Read returns the new value even when this call
  // ends in false, and a later successful Write carries it to the file.
  k->second.insert_or_assign(std::string(name), std::string(value));

  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [sk, values] : keys_) {
    nlohmann::json& dst = doc[sk];
    dst = nlohmann::json::object();
    for (const auto& [n, v] : values) dst[n] = v;
  }
  std::string error;
  if (!damage_.empty()) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as present
    // and is not simply written over.
    if (std::filesystem::symlink_status(file_, ec).type() == std::filesystem::file_type::not_found)
      damage_.clear();  // gone meanwhile: nothing left to protect
    else
      SetAside(damage_);
    if (!damage_.empty()) return false;
  }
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
