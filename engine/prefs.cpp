#include "engine/prefs.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/notices.h"

// File layout (typed, so an int read back is still an int):
//   {"version":1,"values":{"BGM":{"int":1},"vol":{"float":0.5},"nickname":{"string":"..."}}}
// Floats that JSON cannot hold are {"float":"nan"|"inf"|"-inf"}; strings that are not valid
// UTF-8 are {"hex":"..."}, and keys that are not are kept in "hexKeys" by their hex form, so
// every byte comes back as it went in.

namespace eng {

namespace {
// Tests that count frames make each save land before Save returns.
std::atomic<bool> g_writeThroughForTests{false};
}  // namespace
namespace {

using Json = nlohmann::json;
constexpr int kVersion = 1;

std::shared_ptr<Prefs>& SharedSlot() {
  static std::shared_ptr<Prefs> p;
  return p;
}

// Well-formed UTF-8 as RFC 3629 has it (no overlong forms, no surrogates, nothing past
// U+10FFFF): exactly what a JSON reader accepts inside a string.
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  while (i < n) {
    unsigned char c = at(i);
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (n - i < len) return false;
    if (at(i + 1) < lo || at(i + 1) > hi) return false;
    for (size_t k = 2; k < len; ++k)
      if (at(i + k) < 0x80 || at(i + k) > 0xBF) return false;
    i += len;
  }
  return true;
}

// A quoted JSON string; s must be valid UTF-8.
void AppendQuoted(std::string& out, std::string_view s) {
  static const char* digits = "0123456789abcdef";
  out += '"';
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      out += "\\u00";
      out += digits[c >> 4];
      out += digits[c & 15];
    } else {
      out += ch;
    }
  }
  out += '"';
}

std::string ToHex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(s.size() * 2);
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> FromHex(const std::string& s) {
  if (s.size() % 2) return std::nullopt;
  std::string out;
  out.reserve(s.size() / 2);
  for (size_t i = 0; i < s.size(); i += 2) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

// Far above any store the game writes (a few thousand short values), far below what would hurt.
constexpr size_t kMaxFileBytes = 4u << 20;
// A store of wrongly typed values could name thousands; the first few tell the story.
constexpr int kMistypedLogLines = 5;

const char* TypeName(size_t index) {
  static const char* names[] = {"int", "float", "string"};
  return index < 3 ? names[index] : "?";
}

// One stored value, or nullopt (with the reason) when its shape is not one we write.
template <class Value>
std::optional<Value> ParseValue(const Json& v, std::string* why) {
  if (!v.is_object() || v.size() != 1) {
    *why = "a value is not a one-member object";
    return std::nullopt;
  }
  const auto member = v.begin();
  const std::string& kind = member.key();
  const Json& x = member.value();
  if (kind == "int") {
    if (x.is_number_integer() && !x.is_number_unsigned()) {
      auto i = x.get<int64_t>();
      if (i >= INT_MIN && i <= INT_MAX) return Value(static_cast<int>(i));
    } else if (x.is_number_unsigned() && x.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)) {
      return Value(static_cast<int>(x.get<uint64_t>()));
    }
    *why = "an int value is not a 32-bit integer";
    return std::nullopt;
  }
  if (kind == "float") {
    if (x.is_number()) {
      double d = x.get<double>();
      if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) return Value(static_cast<float>(d));
    } else if (x.is_string()) {
      const auto& s = x.get_ref<const std::string&>();
      if (s == "nan") return Value(std::numeric_limits<float>::quiet_NaN());
      if (s == "inf") return Value(std::numeric_limits<float>::infinity());
      if (s == "-inf") return Value(-std::numeric_limits<float>::infinity());
    }
    *why = "a float value is not a float";
    return std::nullopt;
  }
  if (kind == "string" && x.is_string()) return Value(x.get<std::string>());
  if (kind == "hex" && x.is_string()) {
    if (auto s = FromHex(x.get_ref<const std::string&>())) return Value(std::move(*s));
  }
  *why = "a value has an unknown type or a wrong content";
  return std::nullopt;
}

}  // namespace

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) { Load(); }
Prefs::Prefs() = default;

void Prefs::Load() {
  values_.clear();
  std::error_code ec;
  if (std::filesystem::symlink_status(file_, ec).type() == std::filesystem::file_type::not_found) return;  // first run

  std::string why, text;
  const ReadStatus read = ReadRegularFile(file_, kMaxFileBytes, text, &why);
  if (read != ReadStatus::Ok) {
    SetAside(read == ReadStatus::NotAFile ? "not a regular file"
             : read == ReadStatus::TooLarge ? "larger than a preferences file can be"
                                            : "unreadable: " + why);
    return;
  }
  Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    SetAside("not valid JSON");
    return;
  }
  const Json* values = nullptr;
  if (!doc.is_object()) {
    why = "not a JSON object";
  } else if (auto v = doc.find("version"); v == doc.end() || !v->is_number_integer() || v->get<int64_t>() != kVersion) {
    why = "missing or unknown version";
  } else if (auto vs = doc.find("values"); vs == doc.end() || !vs->is_object()) {
    why = "no \"values\" object";
  } else {
    values = &*vs;
  }
  if (!values) {
    SetAside(why);
    return;
  }
  std::map<std::string, Entry> loaded;
  for (const auto& [key, v] : values->items()) {
    auto parsed = ParseValue<Value>(v, &why);
    if (!parsed) {
      SetAside(why + " (key \"" + key + "\")");
      return;
    }
    loaded.emplace(key, std::move(*parsed));
  }
  if (auto hk = doc.find("hexKeys"); hk != doc.end()) {
    if (!hk->is_object()) {
      SetAside("\"hexKeys\" is not an object");
      return;
    }
    for (const auto& [hexKey, v] : hk->items()) {
      auto key = FromHex(hexKey);
      auto parsed = key ? ParseValue<Value>(v, &why) : std::nullopt;
      if (!parsed) {
        SetAside(key ? why : "a hex key is not hex");
        return;
      }
      loaded.insert_or_assign(std::move(*key), std::move(*parsed));
    }
  }
  values_ = std::move(loaded);
  loadedBytes_ = std::move(text);
  layoutChanged_ = true;
}

bool Prefs::SetAside(const std::string& why) {
  std::string error;
  std::optional<std::filesystem::path> aside = SetAsideFile(file_, "damaged", &error);
  if (!aside) {
    unmovedDamage_ = why;
    LogError("preferences file " + file_.string() + " is damaged (" + why + ") and could not be set aside (" + error +
             "); starting from defaults, the file is left as it is and not written over");
    return false;
  }
  unmovedDamage_.clear();
  setAside_ = *aside;
  LogWarning("preferences file " + file_.string() + " is damaged (" + why + "); moved it to " + aside->string() +
             " and started from defaults");
  return true;
}

std::filesystem::path Prefs::KeepCopy() const {
  if (!setAside_.empty()) return setAside_;  // the whole file is kept already
  if (!keptCopy_.empty() || file_.empty() || loadedBytes_.empty()) return keptCopy_;
  // The bytes as loaded: by now a save may have replaced the file itself.
  std::string error;
  if (auto copy = KeepCopyBeside(file_, "kept", loadedBytes_, &error)) {
    keptCopy_ = *copy;
  } else {
    LogError("could not keep a copy of the preferences file " + file_.string() + ": " + error);
  }
  return keptCopy_;
}

void Prefs::NoteMistyped(const std::string& key, const Value& v, size_t wanted) const {
  if (!mistyped_.insert(key).second) return;
  if (mistyped_.size() > static_cast<size_t>(kMistypedLogLines)) {
    if (mistyped_.size() == kMistypedLogLines + 1u)
      LogWarning("preferences file " + file_.string() + ": more values of the wrong type; not logged one by one");
    return;
  }
  const std::filesystem::path copy = KeepCopy();
  LogWarning("preferences value \"" + key + "\" is stored as " + TypeName(v.index()) + ", not as " +
             TypeName(wanted) + "; using its default" +
             (copy.empty() ? std::string() : ", the file as loaded is kept as " + copy.string()));
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* s = std::get_if<std::string>(&it->second.value);
  if (!s) NoteMistyped(key, it->second.value, 2);
  return s ? *s : def;
}

int Prefs::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* i = std::get_if<int>(&it->second.value);
  if (!i) NoteMistyped(key, it->second.value, 0);
  return i ? *i : def;
}

float Prefs::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* f = std::get_if<float>(&it->second.value);
  if (!f) NoteMistyped(key, it->second.value, 1);
  return f ? *f : def;
}

void Prefs::Set(const std::string& key, Value value) {
  dirty_ = true;
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(key, std::move(value));
    layoutChanged_ = true;
    return;
  }
  // The same value again (the game re-stores everything on each save) keeps its line; floats
  // compare by their bits so -0 and NaN stay what they were.
  Value& old = it->second.value;
  if (old.index() == value.index()) {
    const float* a = std::get_if<float>(&old);
    const float* b = std::get_if<float>(&value);
    if (a ? std::memcmp(a, b, sizeof *a) == 0 : old == value) return;
  }
  old = std::move(value);
  if (it->second.line) {
    it->second.line.reset();
    changed_.push_back(it);
  }
}

void Prefs::SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }
void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key)) dirty_ = layoutChanged_ = true;
}

void Prefs::DeleteAll() {
  if (!values_.empty()) dirty_ = true;
  values_.clear();
  layoutChanged_ = true;
}

// One value's line of the file, without the separator before it.
std::string Prefs::Line(const std::string& key, const Value& v, bool* hexKey) {
  // A member name must be valid UTF-8 too; other keys go under their hex form.
  const bool plainKey = IsUtf8(key);
  *hexKey = !plainKey;
  std::string dst;
  dst.reserve(key.size() + 48);
  AppendQuoted(dst, plainKey ? key : ToHex(key));
  if (const int* i = std::get_if<int>(&v)) {
    dst += ": {\"int\": " + std::to_string(*i) + "}";
  } else if (const float* f = std::get_if<float>(&v)) {
    dst += ": {\"float\": ";
    if (std::isnan(*f)) {
      dst += "\"nan\"";
    } else if (std::isinf(*f)) {
      dst += *f > 0 ? "\"inf\"" : "\"-inf\"";
    } else {
      // The float widened to double is exact, and the shortest text of that double reads
      // back to it; a '.' keeps "-0" and "2" from reading back as integers.
      char buf[64];
      auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(*f));
      std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
      dst += text;
      if (text.find_first_of(".e") == std::string_view::npos) dst += ".0";
    }
    dst += "}";
  } else {
    const auto& str = std::get<std::string>(v);
    if (IsUtf8(str)) {
      dst += ": {\"string\": ";
      AppendQuoted(dst, str);
    } else {
      dst += ": {\"hex\": ";
      AppendQuoted(dst, ToHex(str));
    }
    dst += "}";
  }
  return dst;
}

// ---------------------------------------------------------------- the writer thread

// Every value's line at one save, in key order: what the writer turns into the file.
struct Prefs::Snapshot {
  std::vector<std::shared_ptr<const std::string>> plain, hex;

  std::string Text() const {
    size_t size = 64;
    for (const auto* part : {&plain, &hex})
      for (const auto& l : *part) size += l->size() + 4;
    std::string out;
    out.reserve(size);
    out += "{\n \"version\": " + std::to_string(kVersion) + ",\n \"values\": {";
    for (size_t i = 0; i < plain.size(); ++i) {
      out += i ? ",\n  " : "\n  ";
      out += *plain[i];
    }
    out += plain.empty() ? "}" : "\n }";
    if (!hex.empty()) {
      out += ",\n \"hexKeys\": {";
      for (size_t i = 0; i < hex.size(); ++i) {
        out += i ? ",\n  " : "\n  ";
        out += *hex[i];
      }
      out += "\n }";
    }
    out += "\n}\n";
    return out;
  }
};

class Prefs::Writer {
 public:
  explicit Writer(std::filesystem::path file) : file_(std::move(file)), thread_([this] { Run(); }) {}

  ~Writer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  void Post(Snapshot s) {
    auto next = std::make_unique<Snapshot>(std::move(s));
    std::unique_ptr<Snapshot> older;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The save it replaces is let go of by the writer, so thousands of lines are not freed
      // here; a few at most wait for it, should the disk hang.
      if (pending_ && superseded_.size() < 8)
        superseded_.push_back(std::move(pending_));
      else
        older = std::move(pending_);
      pending_ = std::move(next);
    }
    wake_.notify_one();
  }

  bool Flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    // A failed save is tried again now, not at the next retry time; but never while a write
    // is under way, since that one is newer and the old values must not land after it.
    if (failed_ && !pending_ && !busy_) {
      pending_ = std::move(failed_);
      wake_.notify_one();
    }
    done_.wait(lock, [this] { return !pending_ && !busy_; });
    return ok_;
  }

  // Nothing waits to be written or is being written, and the last write succeeded.
  bool idle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !pending_ && !busy_ && !failed_ && ok_;
  }

  // The last write failed and nothing has been written since.
  bool behind() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !ok_;
  }

  std::string lastError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastError_;
  }

 private:
  void Run() {
    RemoveStaleTemps();
    std::unique_lock<std::mutex> lock(mutex_);
    bool lastTry = false;
    for (;;) {
      while (!pending_ && !quit_ && !(failed_ && Clock::now() >= retryAt_)) {
        if (failed_)
          wake_.wait_until(lock, retryAt_);
        else
          wake_.wait(lock);
      }
      if (!pending_ && failed_ && (Clock::now() >= retryAt_ || (quit_ && !lastTry))) {
        lastTry = quit_;
        pending_ = std::move(failed_);
      }
      if (!pending_) {
        if (quit_) return;
        continue;
      }
      std::unique_ptr<Snapshot> s = std::move(pending_);
      std::vector<std::unique_ptr<Snapshot>> superseded = std::move(superseded_);
      superseded_.clear();
      busy_ = true;
      lock.unlock();
      superseded.clear();
      std::string error;
      const bool ok = WriteFileAtomic(file_, s->Text(), &error);
      if (!ok) {
        LogError("could not save preferences to " + file_.string() + ": " + error + " (kept in memory, tried again)");
        RaiseNotice("savefail");
      }
      lock.lock();
      busy_ = false;
      ok_ = ok;
      if (ok) {
        lastError_.clear();
        failures_ = 0;
        failed_.reset();
      } else {
        lastError_ = error;
        if (!pending_) failed_ = std::move(s);  // a newer save replaces it anyway
        // Retried at once for a new save, else after a pause that grows to a minute.
        retryAt_ = Clock::now() + std::chrono::seconds(std::min(60, 1 << std::min(failures_, 6)));
        ++failures_;
      }
      done_.notify_all();
    }
  }

  // Temporary files of runs that were killed mid-write (their process is gone): never read,
  // they would pile up.
  void RemoveStaleTemps() {
    std::error_code ec;
    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
    const std::string prefix = file_.filename().string() + ".tmp-";
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.compare(0, prefix.size(), prefix) != 0) continue;
      long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
      if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
      std::error_code rec;
      std::filesystem::remove(it->path(), rec);
    }
  }

  using Clock = std::chrono::steady_clock;
  const std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::unique_ptr<Snapshot> pending_, failed_;
  std::vector<std::unique_ptr<Snapshot>> superseded_;
  bool busy_ = false, ok_ = true, quit_ = false;
  int failures_ = 0;
  Clock::time_point retryAt_{};
  std::string lastError_;
  std::thread thread_;  // last: starts once everything above is set
};

Prefs::~Prefs() = default;

bool Prefs::Save() {
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  std::error_code ec;
  if (!unmovedDamage_.empty() &&
      std::filesystem::symlink_status(file_, ec).type() == std::filesystem::file_type::not_found)
    unmovedDamage_.clear();  // gone meanwhile: nothing left to protect
  if (!unmovedDamage_.empty() && !SetAside(unmovedDamage_)) {
    refusal_ = "the damaged file " + file_.string() + " could not be moved aside, so it is not written over";
    LogError("could not save preferences: " + refusal_);
    RaiseNotice("savefail");
    return false;
  }
  refusal_.clear();
  // The lines in key order are kept from save to save: only changed values are reformatted
  // in their slots, unless keys came or went.
  if (layoutChanged_) {
    plainLines_.clear();
    hexLines_.clear();
    for (auto& [key, e] : values_) {
      if (!e.line) e.line = std::make_shared<const std::string>(Line(key, e.value, &e.hexKey));
      auto& lines = e.hexKey ? hexLines_ : plainLines_;
      e.slot = lines.size();
      lines.push_back(e.line);
    }
    layoutChanged_ = false;
  } else {
    for (auto it : changed_) {
      Entry& e = it->second;
      if (e.line) continue;
      e.line = std::make_shared<const std::string>(Line(it->first, e.value, &e.hexKey));
      (e.hexKey ? hexLines_ : plainLines_)[e.slot] = e.line;
    }
  }
  changed_.clear();
  Snapshot snap;
  snap.plain = plainLines_;
  snap.hex = hexLines_;
  if (!writer_) writer_ = std::make_unique<Writer>(file_);
  writer_->Post(std::move(snap));
  if (g_writeThroughForTests) writer_->Flush();
  dirty_ = false;
  return true;
}

bool Prefs::Flush() {
  if (!refusal_.empty()) return false;
  return !writer_ || writer_->Flush();
}

void Prefs::SetWriteThroughForTests(bool on) { g_writeThroughForTests = on; }

bool Prefs::Written() const { return !dirty_ && (!writer_ || writer_->idle()); }

bool Prefs::dirty() const { return dirty_ || !refusal_.empty() || (writer_ && writer_->behind()); }

std::string Prefs::lastError() const {
  if (!refusal_.empty()) return refusal_;
  return writer_ ? writer_->lastError() : std::string();
}

Prefs& Prefs::Shared() {
  auto& p = SharedSlot();
  if (!p) p = std::make_shared<Prefs>();
  return *p;
}

void Prefs::SetShared(std::shared_ptr<Prefs> prefs) { SharedSlot() = std::move(prefs); }

}  // namespace eng
