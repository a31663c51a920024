#pragma once
// Stored preferences: string, int and float values by key, kept in memory and written to one
// file by Save(), atomically. A damaged file is set aside (renamed, never deleted) and the game
// starts from defaults with a log line.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace eng {

class Prefs {
 public:
  // The file is read at once; a missing file is an empty store.
  explicit Prefs(std::filesystem::path file);
  Prefs();  // in memory only: Save() succeeds and writes nothing (tests, no data folder)

  std::string GetString(const std::string& key, const std::string& def = "") const;
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0) const;
  void SetString(const std::string& key, std::string value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes every value; false (with a log line and the reason in lastError()) when the file
  // could not be written, in which case the previous file is left whole.
  bool Save();
  bool dirty() const { return dirty_; }
  const std::string& lastError() const { return lastError_; }
  const std::filesystem::path& file() const { return file_; }
  // The name a damaged file was moved to on load, empty when none was.
  const std::filesystem::path& setAside() const { return setAside_; }
  // Keeps the file as it was loaded beside it ("<file>.kept-<UTC time>"), once per run, before
  // values the game could not use are replaced by its next save. The copy's name (the set-aside
  // file when the whole file was set aside), empty when there is nothing to keep or it failed.
  // Reading a value as another type than it is stored as does this by itself, with a log line.
  std::filesystem::path KeepCopy() const;
  // How many keys were read as another type than the one they hold.
  size_t mistypedCount() const { return mistyped_.size(); }

  // The store the game uses; set by the app (data folder) or by tests.
  static Prefs& Shared();
  static void SetShared(std::shared_ptr<Prefs> prefs);

 private:
  using Value = std::variant<int, float, std::string>;
  void Load();
  bool SetAside(const std::string& why);
  void NoteMistyped(const std::string& key, const Value& v, size_t wanted) const;
  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  std::string lastError_;
  std::filesystem::path setAside_;
  bool dirty_ = false;
  // A damaged file that could not be moved aside is never written over; Save retries the move.
  std::string unmovedDamage_;
  std::string loadedBytes_;  // the file as read, for KeepCopy
  mutable std::filesystem::path keptCopy_;
  mutable std::set<std::string> mistyped_;
};

}  // namespace eng
