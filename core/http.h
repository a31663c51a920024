#pragma once
// The web-server save: the save blob posted to the game's own server and fetched back, by form
// posts ("nickname", "uid", "savedata" to the save script; "uid" or "idx" to the two load
// scripts). It survives scene changes; a second Http removes itself.
//
// The server's base address is a setting: "save_server" in settings.json in the data folder,
// or the environment variable BRAWLER_SAVE_SERVER (which wins). It is empty by default, and
// then the client stays dormant: every Save or Load reports NotAvailable at once and nothing
// touches the network. Only http and https addresses are taken.
//
// Transfers run on a worker thread, one at a time in the order asked; their results come back
// to the main thread through a queue that Update empties each frame, and are applied there.
// A reply is outside input: its size is bounded, it is read defensively, and anything that is
// not a proper answer is a failure. The save data and the cookies are never logged.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"

namespace core {

class Global;
class CookieContainer;  // the cookies of every request of this client, in memory only
class HttpWorker;

class Http : public eng::Script {
 public:
  static constexpr const char* kSaveScript = "quillbrandersave.php";
  static constexpr const char* kLoadScript = "quillbranderload.php";
  static constexpr const char* kLoadIndexScript = "quillbranderloadindex.php";
  static constexpr const char* kServerSetting = "save_server";
  static constexpr const char* kServerEnv = "BRAWLER_SAVE_SERVER";
  static constexpr const char* kNoSaveData = "NO SAVE DATA";
  static constexpr long kTimeoutMs = 10000;
  static constexpr size_t kMaxReplyBytes = 1 << 20;  // a save blob is some tens of kilobytes
  static constexpr int kMaxRepeat = 4;                // retries while the count is at most this: six attempts

  enum class Op { Save, Load };
  enum class Outcome {
    Ok,            // saved, or loaded and applied
    NotAvailable,  // no server set
    NoSaveData,    // the server answered, but without a save (or not in a form we read)
    Refused,       // not sent: nothing to save, or the blob was not applied
    Failed,        // the transfer failed (after the retries where they apply)
  };
  struct Result {
    Op op = Op::Save;
    Outcome outcome = Outcome::Failed;
    int attempts = 0;
    std::string detail;  // why, for the log; never holds the save data
  };
  using Done = std::function<void(const Result&)>;

  // What a reply says, read defensively. Members of the wrong type count as missing.
  struct Reply {
    bool parsed = false;  // a JSON object
    bool ok = false;      // "result" is "ok"
    std::optional<int> idx;
    std::optional<std::string> savedata;
  };

  // The registered one, else one found in the loaded scenes, else a new object "Http".
  static Http* Instance();
  static Http* SafeInstance();

  Http();
  ~Http() override;

  // ---- fields
  std::vector<std::string> m_pCookies;  // the cookies known after the last reply (never logged)
  std::shared_ptr<CookieContainer> m_pCookieContainer;
  int m_iRequestRepeatCnt = 0;  // failed attempts of the operation under way
  std::string m_szResult;       // the decoded text of the last reply

  void Awake() override;      // reads the server setting
  void Update() override;     // applies the results that have arrived
  void OnDestroy() override;  // abandons transfers under way

  // Both hide the busy overlay when they end; done (optional) hears the outcome on the main thread.
  void Save(Done done = {});
  void Load(Done done = {});

  // ---- server
  // "" makes the client dormant. False (logged, client dormant) when the address is refused.
  bool SetServer(std::string_view baseUrl);
  bool IsAvailable() const { return !m_szServer.empty(); }
  const std::string& server() const { return m_szServer; }
  // The base address from the settings file, then the environment; "" when neither has one.
  static std::string ReadServerSetting(const std::filesystem::path& settingsFile);
  // An http or https address with a host and no query or fragment, ending with '/'; nullopt
  // otherwise.
  static std::optional<std::string> NormalizeBaseUrl(std::string_view text);

  // ---- replies
  // Percent escapes of UTF-8 bytes, "%uXXXX" for one UTF-16 unit (pairs joined), '+' as a blank;
  // a malformed escape stays as it is.
  static std::string UrlDecode(std::string_view text);
  static Reply ParseReply(std::string_view decoded);
  // The raw bytes of a reply as the client reads them: decoded, then parsed.
  static Reply ReadReply(std::string_view raw) { return ParseReply(UrlDecode(raw)); }

  // ---- hooks
  // Applies Global::m_szDBLoadData to the progress; the save blob code unless replaced.
  using BlobLoader = std::function<bool(Global&)>;
  void SetBlobLoader(BlobLoader loader) { m_fnLoadBlob = std::move(loader); }
  void SetTimeoutMs(long ms) { m_iTimeoutMs = ms; }
  // Operations sent and not yet applied.
  int pending() const { return m_iPending; }
  // Blocks until every operation sent so far has its result queued for the next Update (tools
  // and tests; the game itself never waits on the network). Transfers end by their time-out.
  void WaitForResults();

 private:
  struct Pending;
  void Send(Op op, std::string script, std::vector<std::pair<std::string, std::string>> fields, int index, Done done);
  void Finish(const Pending& p, Result r);
  void ApplySave(const Pending& p, Result r, const Reply& reply);
  void ApplyLoad(const Pending& p, Result r, const Reply& reply);

  std::string m_szServer;
  long m_iTimeoutMs = kTimeoutMs;
  BlobLoader m_fnLoadBlob;
  std::unique_ptr<HttpWorker> m_pWorker;
  std::vector<std::unique_ptr<Pending>> m_pending;
  int m_iPending = 0;
  uint64_t m_iNextJob = 1;
};

}  // namespace core
