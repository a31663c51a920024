#pragma once
// The per-user registry: named string values under a subkey. This platform has no system
// registry, so the values live in one small JSON file in the data folder.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/object.h"

namespace core {

// The file behind the registry: {"<subkey>": {"<name>": "<value>", ...}, ...}. Read once; each
// write replaces the whole file atomically. A file that is damaged in any part is set aside
// (renamed, with the UTC time) and reported, never overwritten.
class RegistryStore {
 public:
  explicit RegistryStore(std::filesystem::path file);

  // The empty string when the subkey or the value does not exist.
  std::string Read(std::string_view subkey, std::string_view name) const;
  // False (logged) when the file could not be written; the value is kept in memory either way.
  bool Write(std::string_view subkey, std::string_view name, std::string_view value);

  const std::filesystem::path& file() const { return file_; }

 private:
  void Load();
  void SetAside(const std::string& why);
  std::filesystem::path file_;
  // Why the file could not be set aside; while it stays, it is never written over.
  std::string damage_;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> keys_;
};

class RegEdit : public eng::Script {
 public:
  // Every value of the game's registry lives under this subkey.
  static constexpr std::string_view m_szSubKey = "Printers\\";
  static constexpr const char* kFileName = "registry.json";

  // The registered utility; else one found in the loaded scenes; else a new scene object
  // "RegEdit". Null when there is no world.
  static RegEdit* Instance();

  void Awake() override;

  void WriteRegistry(const std::string& name, const std::string& value);
  std::string ReadRegistry(const std::string& name);

 private:
  RegistryStore& Store();
  std::unique_ptr<RegistryStore> store_;
};

}  // namespace core
