#pragma once
// Stored preferences: string, int and float values by key, kept in memory and written to one
// file by Save(), atomically, on a writer thread so the game never waits for the disk. A
// damaged file is set aside (renamed, never deleted) and the game starts from defaults with a
// log line.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Prefs {
 public:
  // The file is read at once; a missing file is an empty store.
  explicit Prefs(std::filesystem::path file);
  Prefs();  // in memory only: Save() succeeds and writes nothing (tests, no data folder)
  // Writes what was saved and not yet written, then stops the writer.
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  std::string GetString(const std::string& key, const std::string& def = "") const;
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0) const;
  void SetString(const std::string& key, std::string value);
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Takes a snapshot of every value and returns at once; the writer thread replaces the file
  // atomically, saves made while it is busy folding into one write. A failed write is logged,
  // raises the "savefail" notice, keeps the previous file whole and is retried with the saved
  // values. False only when the file must not be written over (a damaged file that could not
  // be moved aside).
  bool Save();
  // Waits until every save so far was written or failed (a failed one is tried again now);
  // true when the file holds the last saved values. For exit, tests and tools: never in a frame.
  bool Flush();
  // Every save so far is on disk (never waits: for a screen that shows something only once
  // it is stored).
  bool Written() const;
  // Tests whose timing is counted in frames: every Save waits for its write.
  static void SetWriteThroughForTests(bool on);
  // Values changed since the last Save, or the last write failed.
  bool dirty() const;
  // Why the last write failed; empty once one succeeded.
  std::string lastError() const;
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
  // A value and its line of the file, made when first saved and kept until the value changes,
  // so a save reformats only what changed.
  struct Entry {
    Entry(Value v) : value(std::move(v)) {}  // NOLINT: loaded values convert implicitly
    Value value;
    std::shared_ptr<const std::string> line;
    bool hexKey = false;
    size_t slot = 0;  // its place in plainLines_ or hexLines_
  };
  struct Snapshot;
  class Writer;
  static std::string Line(const std::string& key, const Value& v, bool* hexKey);
  void Load();
  bool SetAside(const std::string& why);
  void NoteMistyped(const std::string& key, const Value& v, size_t wanted) const;
  void Set(const std::string& key, Value value);
  std::filesystem::path file_;
  std::map<std::string, Entry> values_;
  // The file's lines in key order as of the last Save, the entries changed since, and whether
  // keys came or went (then the lines are laid out again).
  std::vector<std::shared_ptr<const std::string>> plainLines_, hexLines_;
  std::vector<std::map<std::string, Entry>::iterator> changed_;
  bool layoutChanged_ = true;
  std::string refusal_;  // why the last Save refused to write
  std::filesystem::path setAside_;
  bool dirty_ = false;
  std::unique_ptr<Writer> writer_;  // started by the first Save of a store with a file
  // A damaged file that could not be moved aside is never written over; Save retries the move.
  std::string unmovedDamage_;
  std::string loadedBytes_;  // the file as read, for KeepCopy
  mutable std::filesystem::path keptCopy_;
  mutable std::set<std::string> mistyped_;
};

}  // namespace eng
