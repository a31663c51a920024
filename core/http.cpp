/*
 * Sends the player's save blob to a web server and fetches it back without holding up the frame.
 * Save and Load check that a request makes sense, then Send records it as pending and posts a job
 * to a worker thread. That thread does the transfer with libcurl, repeats it after network
 * trouble, parses the reply and queues messages. Update takes those messages on the caller's side,
 * matches them to the pending entry by id and applies the reply, so the player state is not
 * touched by the worker. Each request that is answered or turned down ends in Finish, which logs,
 * tells the player where needed, and calls the callback.
 */
#include "core/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/game_settings.h"
#include "core/global.h"
#include "core/msg_box.h"
#include "core/progress.h"
#include "engine/file_io.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/world.h"

namespace core {
namespace {

// Replies nest no deeper than this; anything deeper is not read (and not built in memory).
constexpr int kMaxReplyDepth = 16;

// Global set-up must come before other libcurl use, and several entry points may be the first one;
// call_once lets them all ask. A failure is logged once and not tried again.
void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) eng::LogError("Http: libcurl could not be set up");
  });
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Returns 0 to 15, or -1 for a character that is no hex digit; 'b' gives 11.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of n hex digits at text[at], or -1.
long HexAt(std::string_view text, size_t at, size_t n) {
  // Too few characters left counts as malformed, so a cut-off escape at the end of the text reads
  // nothing past it.
  if (at + n > text.size()) return -1;
  long v = 0;
  for (size_t i = 0; i < n; ++i) {
    int d = HexDigit(text[at + i]);
    if (d < 0) return -1;
    // Each digit moves the earlier ones up four bits: "2F" gives 2, then 2 * 16 + 15 = 47.
    v = v * 16 + d;
  }
  return v;
}

// Writes one code point as one to four bytes. It does not check for surrogates; UrlDecode replaces
// lone ones before calling. Example: 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Accepts a whole number or its text form, from 0 to INT_MAX; fractions, other types and
// out-of-range values give nullopt.
std::optional<int> IndexValue(const nlohmann::json& v) {
  int64_t n = -1;
  // Tested first because is_number_integer is also true for unsigned values, and one above the
  // int64_t range would not survive that conversion.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT_MAX)) return std::nullopt;
    n = static_cast<int64_t>(u);
  } else if (v.is_number_integer()) {
    n = v.get<int64_t>();
  } else if (v.is_string()) {
    // Servers written in scripting languages often send numbers as text.
    const std::string& s = v.get_ref<const std::string&>();
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole string must be the number: "12" gives 12, while "12a", " 12" and an empty string
    // are refused.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (n < 0 || n > INT_MAX) return std::nullopt;
  return static_cast<int>(n);
}

}  // namespace

// ------------------------------------------------------------------ cookies

class CookieContainer {
 public:
  // If the share handle cannot be made, share_ stays null and requests run without shared cookies;
  // users of handle() test for that.
  CookieContainer() {
    EnsureCurl();
    share_ = curl_share_init();
    if (!share_) return;
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CookieContainer::Lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CookieContainer::Unlock);
    // libcurl hands this pointer back to Lock and Unlock, so the object must keep its address;
    // that is why copying is deleted.
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  }
  ~CookieContainer() {
    // A share may be released only after every easy handle using it is gone. The worker holds a
    // shared_ptr to this object, and its thread is joined before that pointer is dropped.
    if (share_) curl_share_cleanup(share_);
  }
  CookieContainer(const CookieContainer&) = delete;
  CookieContainer& operator=(const CookieContainer&) = delete;

  CURLSH* handle() const { return share_; }

 private:
  // One lock per kind of shared data: libcurl may hold one while taking another.
  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<CookieContainer*>(self)->locks_[Slot(data)].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<CookieContainer*>(self)->locks_[Slot(data)].unlock();
  }
  // Maps a kind of data to its mutex; a value beyond the known range shares the last slot instead
  // of indexing outside the array.
  static size_t Slot(curl_lock_data d) {
    size_t i = static_cast<size_t>(d);
    return i < kSlots ? i : kSlots - 1;
  }
  static constexpr size_t kSlots = CURL_LOCK_DATA_LAST + 1;

  CURLSH* share_ = nullptr;
  std::array<std::mutex, kSlots> locks_;
};

// ------------------------------------------------------------------ worker

namespace {

// Decides about another try: WebError may be repeated, the other two end the job.
enum class PostKind { Ok, WebError, OtherError };

// Starts as OtherError, so an early return from RequestPost counts as a failure that is not
// repeated.
struct PostResult {
  PostKind kind = PostKind::OtherError;
  long status = 0;
  std::string text;   // the decoded reply
  std::string error;  // for the log
};

// Carries its own copies of all the worker needs, so the thread does not reach into Http or
// Global.
struct Job {
  uint64_t id = 0;
  std::string url;
  std::vector<std::pair<std::string, std::string>> fields;
  long timeoutMs = Http::kTimeoutMs;
};

// What the worker reports back. The reply is filled only for a final message whose post succeeded,
// and the cookies only for a final one.
struct Message {
  uint64_t id = 0;
  bool final = false;  // false: one attempt failed and another follows
  PostResult post;
  Http::Reply reply;
  std::vector<std::string> cookies;
  int attempts = 0;
};

struct Sink {
  std::string data;
  bool tooBig = false;
};

// libcurl calls this for each piece of the body. The total is checked before appending, so the
// buffer stays within kMaxReplyBytes even if the server does not announce a length.
size_t WriteReply(char* p, size_t size, size_t n, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t len = size * n;
  if (sink->data.size() + len > Http::kMaxReplyBytes) {
    sink->tooBig = true;
    // Returning fewer bytes than were offered makes libcurl stop with CURLE_WRITE_ERROR; tooBig
    // tells RequestPost the cause.
    return 0;  // ends the transfer
  }
  sink->data.append(p, len);
  return len;
}

// libcurl calls this during a transfer; a non-zero result aborts it, so shutdown need not wait for
// the time-out.
int KeepGoing(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

}  // namespace

// One thread that works through the jobs in the order posted. mutex_ guards both queues and both
// counters; it is not held during a transfer, so Post and Take do not wait for the network.
class HttpWorker {
 public:
  explicit HttpWorker(std::shared_ptr<CookieContainer> cookies) : cookies_(std::move(cookies)) {
    EnsureCurl();
    thread_ = std::thread([this] { Run(); });
  }
  ~HttpWorker() {
    {
      std::lock_guard lock(mutex_);
      // Set under the mutex although it is atomic: otherwise the worker could test the flag, miss
      // the notification and then sleep for good, leaving join waiting.
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void Post(Job job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      // Counted together with the push, so WaitForFinals cannot see the job without its count.
      ++posted_;
    }
    wake_.notify_one();
  }

  // Until every job posted so far has its final message queued.
  void WaitForFinals() {
    std::unique_lock lock(mutex_);
    // Both counters only grow, so messages already taken still count: with two jobs posted and one
    // finished, 1 >= 2 fails and the wait goes on.
    delivered_.wait(lock, [this] { return finals_ >= posted_; });
  }

  std::vector<Message> Take() {
    std::lock_guard lock(mutex_);
    std::vector<Message> out = std::move(out_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly before the
    // worker appends again.
    out_.clear();
    return out;
  }

 private:
  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        // Stopping goes before waiting jobs: those still queued are dropped without a message.
        if (stop_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      int repeat = 0;
      int attempts = 0;
      for (;;) {
        ++attempts;
        PostResult r = RequestPost(job);
        // Only trouble on the way (no connection, a time-out, an error status) is worth
        // another try; a reply we refuse would be refused again.
        if (r.kind == PostKind::WebError && repeat <= Http::kMaxRepeat && !stop_) {
          // The condition tests repeat before it is raised, so a job that keeps failing gets
          // kMaxRepeat + 1 further tries after the first. They follow at once, with no pause, and
          // each failure is announced by a non-final message.
          ++repeat;
          Message m;
          m.id = job.id;
          m.attempts = attempts;
          m.post = std::move(r);
          Push(std::move(m));
          continue;
        }
        Message m;
        m.id = job.id;
        m.final = true;
        m.attempts = attempts;
        // Parsing here keeps that work off the frame. It must come before the move on the next
        // line, which takes r.text away.
        if (r.kind == PostKind::Ok) m.reply = Http::ParseReply(r.text);
        m.post = std::move(r);
        m.cookies = CookieLines();
        Push(std::move(m));
        break;
      }
    }
  }

  void Push(Message m) {
    {
      std::lock_guard lock(mutex_);
      // Raised in the same locked step as the push, so whoever WaitForFinals wakes will find the
      // message in the queue.
      if (m.final) ++finals_;
      out_.push_back(std::move(m));
    }
    delivered_.notify_all();
  }

  // One form post. The values are percent-encoded by libcurl; the reply is read as the
  // server's text, decoded, and returned.
  PostResult RequestPost(const Job& job) {
    PostResult r;
    CURL* c = curl_easy_init();
    if (!c) {
      r.error = "libcurl could not make a request";
      return r;
    }
    std::string body;
    for (const auto& [name, value] : job.fields) {
      // Encoding keeps a value from breaking up the form: "a b&c" becomes a%20b%26c. The field
      // names are appended as they are, so they must need no encoding.
      char* escaped = curl_easy_escape(c, value.data(), static_cast<int>(value.size()));
      if (!escaped) {
        curl_easy_cleanup(c);
        r.error = "a form value could not be encoded";
        return r;
      }
      if (!body.empty()) body += '&';
      body += name;
      body += '=';
      body += escaped;
      curl_free(escaped);
    }

    // The sink and the error buffer are handed over by address and must outlive the transfer.
    Sink sink;
    char errbuf[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps this pointer and does not copy the text, so body must stay unchanged until the
    // request is done.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
    // Passing the size spares libcurl from measuring the body as a C string.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "brawler");
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, job.timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, job.timeoutMs);
    // Without this, libcurl may use signals for time-outs, which does not suit a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(Http::kMaxReplyBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteReply);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    // Progress callbacks are off by default; KeepGoing is not called unless this is cleared.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &KeepGoing);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &stop_);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    if (cookies_ && cookies_->handle()) curl_easy_setopt(c, CURLOPT_SHARE, cookies_->handle());
    curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");  // the cookie engine, in memory only

    const CURLcode code = curl_easy_perform(c);
    // Read before the handle is released. It stays 0 if no response arrived.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(c);
    // The request refers to this list without copying it, so it is freed after the handle.
    curl_slist_free_all(headers);

    // Joins libcurl's general text for the code with the details in errbuf, when there are any.
    auto reason = [&](const char* what) {
      std::string s = what;
      if (errbuf[0]) s += std::string(" (") + errbuf + ")";
      return s;
    };
    switch (code) {
      case CURLE_OK:
        // libcurl reports CURLE_OK for a completed exchange even if the server answered with 404
        // or 500, so the status is judged here.
        if (r.status >= 400) {
          r.kind = PostKind::WebError;
          r.error = "the server answered with status " + std::to_string(r.status);
        } else {
          r.kind = PostKind::Ok;
          r.text = Http::UrlDecode(sink.data);
        }
        break;
      // A write error also stands for trouble other than size, so tooBig picks the message.
      case CURLE_WRITE_ERROR:
      case CURLE_FILESIZE_EXCEEDED:
        r.kind = PostKind::OtherError;
        r.error = sink.tooBig || code == CURLE_FILESIZE_EXCEEDED
                      ? "the reply is larger than " + std::to_string(Http::kMaxReplyBytes) + " bytes"
                      : reason(curl_easy_strerror(code));
        break;
      // KeepGoing asked for the abort because the worker is stopping.
      case CURLE_ABORTED_BY_CALLBACK:
        r.kind = PostKind::OtherError;
        r.error = "abandoned";
        break;
      // These come from the address, the library or the local machine, so the same request would
      // most likely fail again; they are not repeated.
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_URL_MALFORMAT:
      case CURLE_OUT_OF_MEMORY:
      case CURLE_BAD_FUNCTION_ARGUMENT:
      case CURLE_NOT_BUILT_IN:
      case CURLE_FAILED_INIT:
        r.kind = PostKind::OtherError;
        r.error = reason(curl_easy_strerror(code));
        break;
      default:  // no connection, time-out, the connection broke, TLS trouble
        r.kind = PostKind::WebError;
        r.error = reason(curl_easy_strerror(code));
        break;
    }
    return r;
  }

  // Every cookie the container holds, as libcurl lists them.
  std::vector<std::string> CookieLines() {
    std::vector<std::string> out;
    if (!cookies_ || !cookies_->handle()) return out;
    // The cookies live in the share, not in the finished request, so a fresh handle is attached
    // just to list them; it makes no transfer.
    CURL* c = curl_easy_init();
    if (!c) return out;
    curl_easy_setopt(c, CURLOPT_SHARE, cookies_->handle());
    curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");
    curl_slist* list = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_COOKIELIST, &list) == CURLE_OK)
      for (curl_slist* e = list; e; e = e->next) out.emplace_back(e->data);
    // The list belongs to the caller. An empty container gives a null list, which this call
    // accepts.
    curl_slist_free_all(list);
    curl_easy_cleanup(c);
    return out;
  }

  // Shared with Http, so the cookies outlast a worker that is shut down.
  std::shared_ptr<CookieContainer> cookies_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable delivered_;
  uint64_t posted_ = 0;
  uint64_t finals_ = 0;
  std::deque<Job> jobs_;
  std::vector<Message> out_;
  // Atomic because KeepGoing and the retry test read it without the mutex.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// ------------------------------------------------------------------ the script

struct Http::Pending {
  // Links the messages of a job to this entry. Requests that end before being sent use 0 and are
  // not put in the list.
  uint64_t id = 0;
  Op op = Op::Save;
  int index = 0;  // Global::m_iIndex when asked
  Done done;
};

Http* Http::Instance() { return eng::FoundOrCreated<Http>("Http", eng::Lifetime::Surviving); }

Http* Http::SafeInstance() { return eng::Registered<Http>(); }

// The step that applies a loaded blob is held in a function member. ApplyLoad stores the blob in
// m_szDBLoadData first and reports a false result as Refused.
Http::Http()
    : m_fnLoadBlob([](Global& g) {
        // A refused blob has said so itself and changed nothing.
        if (!g.InitDBLoad()) return false;
        // Kept at once, or the loaded progress would last only until some later save.
        g.SaveAllOption();
        return true;
      }) {}

// Defined here because the owned types are complete only in this place; destroying a unique_ptr
// needs the full type.
Http::~Http() = default;

void Http::Awake() {
  if (!eng::RegisterSurviving(this)) return;
  const std::string setting = ReadServerSetting(eng::DataDir() / "settings.json");
  if (!setting.empty()) SetServer(setting);
}

void Http::OnDestroy() {
  // Joins the worker; a transfer under way is abandoned within a moment.
  m_pWorker.reset();
  // Requests still open are dropped and their callbacks are not called. With the worker gone, no
  // message can refer to them any more.
  m_pending.clear();
  m_iPending = 0;
}

// An empty address turns web saves off and counts as success. A refused one also clears the
// earlier server, so saves do not go on to an address that was meant to be replaced.
bool Http::SetServer(std::string_view baseUrl) {
  if (baseUrl.empty()) {
    m_szServer.clear();
    return true;
  }
  auto url = NormalizeBaseUrl(baseUrl);
  if (!url) {
    // The address may carry credentials: it is not repeated here.
    eng::LogWarning("Http: the save server address is not an http or https address with a host; web saves are off");
    m_szServer.clear();
    return false;
  }
  m_szServer = *url;
  return true;
}

// Returns the address in libcurl's form with a closing slash, or nullopt. A path ending in
// "/saves" comes back ending in "/saves/".
std::optional<std::string> Http::NormalizeBaseUrl(std::string_view text) {
  if (text.empty() || text.size() > 2048) return std::nullopt;
  for (char c : text)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
  EnsureCurl();
  CURLU* u = curl_url();
  if (!u) return std::nullopt;
  std::optional<std::string> out;
  const std::string s(text);
  // With no flags set, libcurl does not guess a scheme, so an address without one is refused.
  if (curl_url_set(u, CURLUPART_URL, s.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* query = nullptr;
    char* fragment = nullptr;
    char* full = nullptr;
    curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
    curl_url_get(u, CURLUPART_HOST, &host, 0);
    // The script name is added at the very end, where a query or fragment would swallow it, so an
    // address with either is refused.
    const bool hasQuery = curl_url_get(u, CURLUPART_QUERY, &query, 0) == CURLUE_OK;
    const bool hasFragment = curl_url_get(u, CURLUPART_FRAGMENT, &fragment, 0) == CURLUE_OK;
    const std::string sch = scheme ? Lower(scheme) : "";
    if ((sch == "http" || sch == "https") && host && *host && !hasQuery && !hasFragment &&
        curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK && full) {
      std::string f = full;
      if (f.back() != '/') f += '/';  // the script names are appended
      out = std::move(f);
    }
    // These strings are the caller's to free; the ones not fetched are still null, which curl_free
    // accepts.
    curl_free(scheme);
    curl_free(host);
    curl_free(query);
    curl_free(fragment);
    curl_free(full);
  }
  curl_url_cleanup(u);
  return out;
}

// Looks in the settings file first, then lets the environment override it. A missing file is
// normal and passes silently; one that cannot be read is logged.
std::string Http::ReadServerSetting(const std::filesystem::path& settingsFile) {
  std::string value, error, text;
  const eng::ReadStatus read = eng::ReadRegularFile(settingsFile, GameSettings::kMaxFileBytes, text, &error);
  if (read != eng::ReadStatus::Missing) {
    if (read == eng::ReadStatus::Ok) {
      // Parsing without exceptions turns damaged text into a discarded value, which fails the
      // is_object test.
      nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
      if (j.is_object()) {
        if (auto it = j.find(kServerSetting); it != j.end()) {
          if (it->is_string())
            value = it->get<std::string>();
          else
            eng::LogWarning(std::string(kServerSetting) + " in " + settingsFile.filename().string() +
                            " is not a string; ignored");
        }
      }
      // A damaged settings file is reported by the game's settings reader.
    } else {
      eng::LogWarning("Http: cannot read " + settingsFile.string() + " (" + error + ")");
    }
  }
  // A variable that is set but empty also replaces the value from the file.
  if (const char* env = std::getenv(kServerEnv)) value = env;
  return value;
}

// ---------------------------------------------------------------- replies

std::string Http::UrlDecode(std::string_view text) {
  // Handles '+', %XX and the %uXXXX form. A malformed escape is kept as it stands, so "100%" comes
  // through unchanged.
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
      continue;
    }
    if (c != '%') {
      out += c;
      continue;
    }
    if (i + 1 < text.size() && (text[i + 1] == 'u' || text[i + 1] == 'U')) {
      const long unit = HexAt(text, i + 2, 4);
      if (unit < 0) {
        // Only the percent sign is copied; the characters after it go through the loop as ordinary
        // text.
        out += c;
        continue;
      }
      uint32_t cp = static_cast<uint32_t>(unit);
      // Length of one escape: the percent sign, the letter u and four digits.
      size_t used = 6;
      if (cp >= 0xD800 && cp <= 0xDBFF) {
        // A high surrogate joins the low one escaped right after it.
        long low = -1;
        if (i + 7 < text.size() && text[i + 6] == '%' && (text[i + 7] == 'u' || text[i + 7] == 'U'))
          low = HexAt(text, i + 8, 4);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          // Each half gives ten bits: %uD83D%uDE00 yields 0x10000 + (0x3D << 10) + 0x200 =
          // 0x1F600.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
          used = 12;
        } else {
          // A high surrogate without its partner has no UTF-8 form and becomes the replacement
          // character. used stays 6, so whatever follows is decoded by itself.
          cp = 0xFFFD;
        }
      } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
        cp = 0xFFFD;
      }
      AppendUtf8(out, cp);
      // One less than the length, because the loop adds the last step.
      i += used - 1;
      continue;
    }
    const long byte = HexAt(text, i + 1, 2);
    if (byte < 0) {
      out += c;
      continue;
    }
    // Adds the raw byte, so a UTF-8 character sent as %C3%A9 is put together from two rounds.
    out += static_cast<char>(byte);
    i += 2;
  }
  return out;
}

// Needs no Http state, so the worker thread can call it. Text that is too large, invalid or not a
// JSON object returns before parsed is set, which lets the callers tell a broken reply from a
// refusal.
Http::Reply Http::ParseReply(std::string_view decoded) {
  Reply out;
  if (decoded.size() > kMaxReplyBytes) return out;
  nlohmann::json j;
  try {
    const nlohmann::json::parser_callback_t depthLimit = [](int depth, nlohmann::json::parse_event_t,
                                                            nlohmann::json&) { return depth <= kMaxReplyDepth; };
    j = nlohmann::json::parse(decoded.begin(), decoded.end(), depthLimit, /*allow_exceptions=*/false);
  } catch (const std::exception&) {
    return out;
  }
  if (!j.is_object()) return out;
  out.parsed = true;
  // The match is exact: "OK", true or a missing field do not count as success.
  if (auto it = j.find("result"); it != j.end() && it->is_string()) out.ok = it->get_ref<const std::string&>() == "ok";
  if (auto it = j.find("idx"); it != j.end()) out.idx = IndexValue(*it);
  if (auto it = j.find("savedata"); it != j.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
    out.savedata = it->get<std::string>();
  return out;
}

// ---------------------------------------------------------------- operations

void Http::Save(Done done) {
  Global* g = Global::Instance();
  if (!g) {
    // A request that is not sent still goes through Finish with a temporary entry, so its callback
    // runs before Save returns.
    Finish({0, Op::Save, 0, std::move(done)}, {Op::Save, Outcome::Refused, 0, "no player state"});
    return;
  }
  if (!IsAvailable()) {
    Finish({0, Op::Save, 0, std::move(done)}, {Op::Save, Outcome::NotAvailable, 0, "no save server is set"});
    return;
  }
  // Built now: the blob of the last cloud save (or of the start) could put older progress over a
  // newer copy on the server. Never send an empty or stale one when building fails.
  if (!g->InitDBSave() || g->m_szDBSaveData.empty()) {
    Finish({0, Op::Save, 0, std::move(done)}, {Op::Save, Outcome::Refused, 0, "the save blob could not be built"});
    return;
  }
  Send(Op::Save, kSaveScript,
       {{"nickname", g->m_szNickName}, {"uid", Global::GetUniqueID()}, {"savedata", g->m_szDBSaveData}}, g->m_iIndex,
       std::move(done));
}

void Http::Load(Done done) {
  Global* g = Global::Instance();
  if (!g) {
    Finish({0, Op::Load, 0, std::move(done)}, {Op::Load, Outcome::Refused, 0, "no player state"});
    return;
  }
  if (!IsAvailable()) {
    Finish({0, Op::Load, 0, std::move(done)}, {Op::Load, Outcome::NotAvailable, 0, "no save server is set"});
    return;
  }
  // Without a positive row index the player is looked up by unique id, and ApplyLoad then takes
  // over the index from the reply. With one, the row is asked for directly.
  if (g->m_iIndex <= 0)
    Send(Op::Load, kLoadScript, {{"uid", Global::GetUniqueID()}}, g->m_iIndex, std::move(done));
  else
    Send(Op::Load, kLoadIndexScript, {{"idx", std::to_string(g->m_iIndex)}}, g->m_iIndex, std::move(done));
}

void Http::Send(Op op, std::string script, std::vector<std::pair<std::string, std::string>> fields, int index,
                Done done) {
  // The cookie store and the worker are made on the first request, so a game that does not use web
  // saves starts no thread.
  if (!m_pCookieContainer) m_pCookieContainer = std::make_shared<CookieContainer>();
  if (!m_pWorker) m_pWorker = std::make_unique<HttpWorker>(m_pCookieContainer);
  auto p = std::make_unique<Pending>();
  p->id = m_iNextJob++;
  p->op = op;
  p->index = index;
  p->done = std::move(done);
  Job job;
  job.id = p->id;
  // NormalizeBaseUrl made the address end in a slash, so the script name can follow directly.
  job.url = m_szServer + script;
  job.fields = std::move(fields);
  job.timeoutMs = m_iTimeoutMs;
  m_pending.push_back(std::move(p));
  m_iPending = static_cast<int>(m_pending.size());
  m_iRequestRepeatCnt = 0;
  m_pWorker->Post(std::move(job));
}

// Waits until the final messages are queued but does not apply them; Update must run afterwards
// for results to take effect.
void Http::WaitForResults() {
  if (m_pWorker) m_pWorker->WaitForFinals();
}

void Http::Update() {
  if (!m_pWorker) return;
  for (Message& m : m_pWorker->Take()) {
    auto it = std::find_if(m_pending.begin(), m_pending.end(), [&](const auto& p) { return p->id == m.id; });
    // A message whose entry is no longer pending is ignored.
    if (it == m_pending.end()) continue;
    if (!m.final) {
      ++m_iRequestRepeatCnt;
      eng::LogInfo("Http: attempt " + std::to_string(m.attempts) + " failed (" + m.post.error + "); trying again");
      continue;
    }
    // The entry leaves the list before Finish runs its callback: that callback may start another
    // Save or Load, and growing m_pending would invalidate the iterator.
    std::unique_ptr<Pending> p = std::move(*it);
    m_pending.erase(it);
    m_iPending = static_cast<int>(m_pending.size());
    m_pCookies = std::move(m.cookies);
    Result r;
    r.op = p->op;
    r.attempts = m.attempts;
    if (m.post.kind != PostKind::Ok) {
      r.outcome = Outcome::Failed;
      r.detail = m.post.error;
      Finish(*p, std::move(r));
      continue;
    }
    // Holds the decoded text of the last exchange that succeeded; a failed one leaves the earlier
    // text in place.
    m_szResult = std::move(m.post.text);
    if (p->op == Op::Save)
      ApplySave(*p, std::move(r), m.reply);
    else
      ApplyLoad(*p, std::move(r), m.reply);
  }
}

void Http::ApplySave(const Pending& p, Result r, const Reply& reply) {
  // As the server's scripts go, a save is not confirmed to the player; a refusal is logged.
  if (reply.ok) {
    r.outcome = Outcome::Ok;
  } else {
    // Finish logs this outcome without a message box; for a save, only Failed and Refused show
    // one.
    r.outcome = Outcome::NoSaveData;
    r.detail = reply.parsed ? "the server did not confirm the save" : "the server's reply is not a JSON object";
  }
  Finish(p, std::move(r));
}

void Http::ApplyLoad(const Pending& p, Result r, const Reply& reply) {
  Global* g = Global::Instance();
  if (!reply.ok || !reply.savedata || !g) {
    r.outcome = Outcome::NoSaveData;
    r.detail = !reply.parsed ? "the server's reply is not a JSON object"
               : !reply.ok   ? "the server has no save for this player"
                             : "the server's reply holds no save data";
    if (MsgBox* box = MsgBox::Instance()) box->ShowMsg(kNoSaveData);
    Finish(p, std::move(r));
    return;
  }
  // Tests the index from when the request was made, not the present one: a row index is taken over
  // only if the lookup went by unique id.
  if (p.index <= 0) {
    if (reply.idx)
      g->m_iIndex = *reply.idx;
    else
      eng::LogWarning("Http: the server's reply holds no usable row index; the index stays " +
                      std::to_string(g->m_iIndex));
  }
  // Must be set before m_fnLoadBlob runs, as the blob reaches the loading step through this member
  // and not as an argument.
  g->m_szDBLoadData = *reply.savedata;
  const bool applied = m_fnLoadBlob && m_fnLoadBlob(*g);
  r.outcome = applied ? Outcome::Ok : Outcome::Refused;
  if (!applied) r.detail = "the save blob was not applied";
  Finish(p, std::move(r));
}

// The common end of both operations, sent or not. It resets the retry counter, reports by outcome,
// hides the busy display and calls the callback last.
void Http::Finish(const Pending& p, Result r) {
  m_iRequestRepeatCnt = 0;
  static const char* kOps[] = {"save", "load"};
  const char* op = kOps[r.op == Op::Save ? 0 : 1];
  switch (r.outcome) {
    case Outcome::Ok:
      eng::LogInfo(std::string("Web ") + op + " done");
      break;
    // No server is an ordinary state, so it is logged as information and the player sees no
    // message.
    case Outcome::NotAvailable:
      eng::LogInfo(std::string("Web ") + op + " not available: " + r.detail);
      break;
    case Outcome::Failed:
      eng::LogWarning(std::string("Web ") + op + " failed after " + std::to_string(r.attempts) + " attempt" +
                      (r.attempts == 1 ? "" : "s") + ": " + r.detail);
      // Not silent: the player asked for this and waited.
      if (MsgBox* box = MsgBox::Instance())
        box->ShowMsg(Global::GetLocalizedString("UITexts", r.op == Op::Save ? "savefail" : "loadfail"));
      break;
    // Covers Refused and NoSaveData; for a load without data, ApplyLoad has already shown its
    // message.
    default:
      eng::LogWarning(std::string("Web ") + op + ": " + r.detail);
      // A save not sent is a failed save; a refused load blob has already said so.
      if (r.op == Op::Save && r.outcome == Outcome::Refused)
        if (MsgBox* box = MsgBox::Instance()) box->ShowMsg(Global::GetLocalizedString("UITexts", "savefail"));
      break;
  }
  // Hidden before the callback runs, so a callback that starts a new request can show it again
  // without it being switched off here.
  if (Progress* busy = Progress::Instance()) busy->Show(false);
  if (p.done) p.done(r);
}

}  // namespace core
