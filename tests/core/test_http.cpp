// The web-server save client against a local server on 127.0.0.1: the form posts it sends, the
// replies it reads and refuses, its retries, cookies and dormant default; and the device
// identifier it sends.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/global.h"
#include "core/http.h"
#include "core/localization.h"
#include "core/platform/device_id.h"
#include "core/progress.h"
#include "engine/file_io.h"
#include "engine/paths.h"
#include "harness/hostile_files.h"
#include "harness/ui_harness.h"
#include "test_global_fixture.h"

namespace {

using core::Http;
using Outcome = core::Http::Outcome;

// The whole reply percent-encoded, as the server's scripts send it.
std::string UrlEncoded(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Taken as unsigned char so that c >> 4 stays within 0 to 15: a UTF-8 byte held in a signed char
  // would give a negative index into kHex.
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out += static_cast<char>(c);
    } else {
      // '+' is escaped as well: 0x2B splits into 2 and 11 and comes out as %2B. Sent bare, it
      // would read as a blank and spoil the Base64 in a save.
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// A form body as a server reads it: '&' between fields, '=' after the name, '+' a blank.
std::map<std::string, std::string> FormFields(const std::string& body) {
  auto decode = [](const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '+') {
        // An escape counts when two hex digits follow: in "%41" the last index 2 is below the size
        // 3 and gives 'A', while "%4" is kept as it stands.
        out += ' ';
      } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
        out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += s[i];
      }
    }
    return out;
  };
  std::map<std::string, std::string> fields;
  size_t at = 0;
  // The last field sets at to size + 1, which ends the loop. The test for an empty body keeps it
  // from yielding one field without a name.
  while (at <= body.size() && !body.empty()) {
    size_t end = body.find('&', at);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(at, end - at);
    // The pair is split at the first '=' before anything is decoded, so an escaped '&' or '='
    // cannot cut a value short, and "savedata=ab==" keeps the padding of its value.
    const size_t eq = pair.find('=');
    fields[decode(pair.substr(0, eq))] = eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
    at = end + 1;
  }
  return fields;
}

// A save server of the game's kind: it keeps saves by device, numbers its rows from 7, and
// sets a session cookie on its first answer. A test may take over the answers.
class SaveServer {
 public:
  struct Seen {
    std::string path;
    std::map<std::string, std::string> params;
    std::string contentType;
    std::string cookie;
  };
  using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

  SaveServer() {
    for (const char* script : {Http::kSaveScript, Http::kLoadScript, Http::kLoadIndexScript})
      // Read as a stream: the library's own form reading stops at 8 KB, well below a save.
      server_.Post(std::string("/game/") + script,
                   [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
                     std::string body;
                     read([&](const char* data, size_t len) {
                       body.append(data, len);
                       return true;
                     });
                     Handle(req, body, res);
                   });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~SaveServer() {
    // stop() makes listen_after_bind return, and the join must follow: destroying a thread that is
    // still joinable ends the program. A handler still at work is waited for, so a test that holds
    // one back has to let it go.
    server_.stop();
    thread_.join();
  }

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/game/"; }
  void SetAnswer(Answer a) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(a);
  }
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  void Store(const std::string& uid, int idx, const std::string& blob) {
    std::lock_guard lock(mutex_);
    rows_[uid] = {idx, blob};
  }

 private:
  void Handle(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    Answer answer;
    const auto form = FormFields(body);
    auto field = [&](const char* name) {
      auto it = form.find(name);
      return it == form.end() ? std::string() : it->second;
    };
    {
      // The request is recorded and the answer copied under the lock, which is let go before the
      // answer runs. An answer that sleeps would otherwise block seen(), and with it a test
      // waiting for the request to arrive. A thread cannot lock a std::mutex it already holds
      // either, so the second lock further down needs this scope.
      std::lock_guard lock(mutex_);
      seen_.push_back({req.path, form, req.get_header_value("Content-Type"), req.get_header_value("Cookie")});
      answer = answer_;
    }
    if (answer) return answer(req, res);
    std::lock_guard lock(mutex_);
    // Requests handed to a test's own answer return before this line but still count in seen_. If
    // the first one goes that way, no cookie is set later.
    if (seen_.size() == 1) res.set_header("Set-Cookie", "session=s3cr3t; Path=/");
    nlohmann::json reply = {{"result", "fail"}};
    const std::string script = req.path.substr(req.path.rfind('/') + 1);
    if (script == Http::kSaveScript) {
      // operator[] makes a row with index 0 for a new device, which then takes the next number: 7,
      // then 8. A known device keeps its number and has its blob replaced.
      auto& row = rows_[field("uid")];
      if (row.first == 0) row.first = nextIdx_++;
      row.second = field("savedata");
      reply = {{"result", "ok"}};
    } else if (script == Http::kLoadScript) {
      // find() leaves the table alone when the device is unknown, and the reply stays "fail". A
      // hit sends idx along, which the client needs for loading by index later.
      auto it = rows_.find(field("uid"));
      if (it != rows_.end()) reply = {{"result", "ok"}, {"idx", it->second.first}, {"savedata", it->second.second}};
    } else {
      // Rows are keyed by device, so an index has to be searched for. It is compared as text, so a
      // field that is no number matches nothing.
      for (auto& [uid, row] : rows_)
        if (std::to_string(row.first) == field("idx"))
          reply = {{"result", "ok"}, {"savedata", row.second}};
    }
    res.set_content(UrlEncoded(reply.dump()), "text/html");
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  Answer answer_;
  std::vector<Seen> seen_;
  std::map<std::string, std::pair<int, std::string>> rows_;
  int nextIdx_ = 7;
};

// A port on 127.0.0.1 with nobody listening.
int ClosedPort() {
  // Port 0 has the system pick a free port, which getsockname then reads back. The socket never
  // listens and is closed, so connecting to it is refused. The result stays 0 if a call fails, and
  // the caller checks for that.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(fd);
  return port;
}

constexpr const char* kDevice = "device-under-test";

class HttpTest : public test::GlobalStoreTest {
 protected:
  void SetUp() override {
    // The variable outranks the settings file, so one left in the developer's shell would point
    // these tests at another server.
    unsetenv(Http::kServerEnv);
    GlobalStoreTest::SetUp();
    eng::SetDataDir(dir_);
    core::DeviceId::SetForTests(kDevice);
  }
  void TearDown() override {
    // The override is not tied to the test object; left in place, later tests in the process would
    // get this device instead of one from the data folder.
    core::DeviceId::SetForTests(std::nullopt);
    unsetenv(Http::kServerEnv);
    GlobalStoreTest::TearDown();
    eng::SetDataDir({});
  }

  Http& Client(const std::string& server) {
    Http* h = Http::Instance();
    EXPECT_TRUE(h->SetServer(server));
    h->SetTimeoutMs(5000);
    return *h;
  }
  // Runs an operation to its end through the frame loop, as the game would.
  std::optional<Http::Result> Run(Http& h, bool save) {
    std::optional<Http::Result> result;
    auto done = [&](const Http::Result& r) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread_);  // applied on the main thread
      result = r;
    };
    save ? h.Save(done) : h.Load(done);
    // Once this returns the worker is done, but the callback has not run: results are handed over
    // in the next frame, which Step(1) supplies. Checking result between the two shows that order.
    h.WaitForResults();
    EXPECT_FALSE(result) << "applied before the frame";
    H().Step(1);
    return result;
  }
  // A blob of real progress: 50 diamonds and fighter 1 at level 3.
  std::string Blob() {
    const int dia = G().m_iDia, lv = G().m_iLevel[1];
    G().m_iDia = G().Mask(50);
    G().m_iLevel[1] = G().Mask(3);
    EXPECT_TRUE(G().InitDBSave());
    std::string blob = G().m_szDBSaveData;
    G().m_iDia = dia;
    G().m_iLevel[1] = lv;
    // InitDBSave packs the progress into m_szDBSaveData, so after the numbers are restored it has
    // to run again, or the blob of 50 diamonds would stay behind in G().
    EXPECT_TRUE(G().InitDBSave());
    return blob;
  }
  bool Shown(const std::string& name) {
    eng::GameObject* o = H().Find(name);
    return o && o->activeInHierarchy();
  }
  // A hidden panel gives an empty text, so comparing with a message also proves that the panel is
  // up.
  std::string Message() { return Shown("MsgPanel") ? test::LabelText(H(), "MsgSubject") : ""; }

  std::thread::id mainThread_ = std::this_thread::get_id();
};

TEST_F(HttpTest, DormantByDefault) {
  Http* h = Http::Instance();
  EXPECT_EQ(h->gameObject()->name, "Http");
  EXPECT_EQ(h->gameObject()->sceneId(), eng::kPersistentScene);
  EXPECT_FALSE(h->IsAvailable());
  // Shown beforehand so that the check below proves the dormant path hides it, and not that it was
  // never up.
  core::Progress::Instance()->Show(true);
  for (bool save : {true, false}) {
    std::optional<Http::Result> r;
    save ? h->Save([&](const Http::Result& x) { r = x; }) : h->Load([&](const Http::Result& x) { r = x; });
    ASSERT_TRUE(r);  // at once
    EXPECT_EQ(r->outcome, Outcome::NotAvailable);
    EXPECT_EQ(r->attempts, 0);
  }
  EXPECT_EQ(h->pending(), 0);
  EXPECT_FALSE(core::Progress::Instance()->IsShown());
  EXPECT_FALSE(Shown("MsgPanel"));
  EXPECT_EQ(h->m_pCookieContainer, nullptr);  // nothing of the network was even set up
}

TEST_F(HttpTest, ServerAddressComesFromTheSettingsOrTheEnvironment) {
  {
    std::ofstream(dir_ / "settings.json") << R"({"secret_offset": 2357, "save_server": "http://127.0.0.1:9/game"})";
  }
  EXPECT_EQ(Http::ReadServerSetting(dir_ / "settings.json"), "http://127.0.0.1:9/game");
  // The setting is returned as written; the client adds the closing '/' when it takes it, because
  // script names are appended straight to the address.
  Http* h = Http::Instance();
  EXPECT_EQ(h->server(), "http://127.0.0.1:9/game/");

  setenv(Http::kServerEnv, "https://saves.example.org/b/", 1);
  EXPECT_EQ(Http::ReadServerSetting(dir_ / "settings.json"), "https://saves.example.org/b/");
  setenv(Http::kServerEnv, "", 1);  // set but empty: off
  EXPECT_EQ(Http::ReadServerSetting(dir_ / "settings.json"), "");

  // Accepted are http and https in either letter case, with a host; the scheme comes back in lower
  // case and a missing last '/' is added. A query or fragment would swallow the script name put
  // after it, and a line break could end the request line early.
  struct Case {
    const char* text;
    const char* want;  // null: refused
  } cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/"},
      {"https://saves.example.org/brawler/", "https://saves.example.org/brawler/"},
      {"HTTPS://saves.example.org/x", "https://saves.example.org/x/"},
      {"ftp://saves.example.org/", nullptr},
      {"file:///etc/passwd", nullptr},
      {"saves.example.org/", nullptr},
      {"http://", nullptr},
      {"http://saves.example.org/?uid=1", nullptr},
      {"http://saves.example.org/#x", nullptr},
      {"http://saves.example.org/a b/", nullptr},
      {"http://saves.example.org/\r\nX: y", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto got = Http::NormalizeBaseUrl(c.text);
    if (c.want)
      EXPECT_EQ(got, std::optional<std::string>(c.want));
    else
      EXPECT_FALSE(got);
  }
  // A refused address does not leave the earlier server in place: it switches the client off.
  EXPECT_FALSE(h->SetServer("gopher://x/"));
  EXPECT_FALSE(h->IsAvailable());
  EXPECT_TRUE(H().Logged("web saves are off"));
}

TEST_F(HttpTest, SaveSendsTheFormFieldsUnchanged) {
  SaveServer server;
  Http& h = Client(server.base());
  // Holds the separators of the form itself, a literal %20 and a letter outside ASCII, which would
  // arrive changed if the client escaped too little or twice.
  G().m_szNickName = "A&B=C+D/E %20 é";
  // A blob built for other progress (as the start or the last cloud save left it): the save
  // sends the progress as it is now instead, or older progress would replace the server's copy.
  const std::string stale = Blob();
  G().m_szDBSaveData = stale;
  core::Progress::Instance()->Show(true);
  auto r = Run(h, true);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->outcome, Outcome::Ok) << r->detail;
  EXPECT_EQ(r->attempts, 1);
  EXPECT_FALSE(core::Progress::Instance()->IsShown());
  EXPECT_FALSE(Shown("MsgPanel"));
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, std::string("/game/") + Http::kSaveScript);
  EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].params.size(), 3u);
  EXPECT_EQ(seen[0].params["nickname"], G().m_szNickName);
  EXPECT_EQ(seen[0].params["uid"], kDevice);
  const std::string sent = seen[0].params["savedata"];
  EXPECT_NE(sent, stale);
  ASSERT_TRUE(G().InitDBSave());
  EXPECT_EQ(sent, G().m_szDBSaveData);  // Base64 members: '+', '/' and '=' arrive unchanged
  // Neither the blob nor the cookie reaches the log.
  for (const std::string& line : H().log()) {
    // Searching for 24 characters from inside the blob also catches a line that logs it cut short.
    EXPECT_EQ(line.find(sent.substr(8, 24)), std::string::npos) << line;
    EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
  }

  // Progress made after the blob was last built goes with the next save.
  G().AddCoin(7);
  ASSERT_TRUE(Run(h, true));
  ASSERT_EQ(server.seen().size(), 2u);
  EXPECT_NE(server.seen()[1].params["savedata"], sent);
  // The second body is loaded back to see what it holds: the coins are first returned to 0, so the
  // 7 can come from the blob alone.
  G().m_szDBLoadData = server.seen()[1].params["savedata"];
  G().AddCoin(-7);
  ASSERT_TRUE(G().InitDBLoad());
  EXPECT_EQ(G().GetCoin(), 7);
}

TEST_F(HttpTest, LoadByDeviceThenByIndexWithTheSessionCookie) {
  SaveServer server;
  server.Store(kDevice, 12, Blob());
  Http& h = Client(server.base());
  ASSERT_EQ(G().m_iIndex, 0);
  ASSERT_EQ(G().GetDia(), 0);
  // With m_iIndex at 0 the client asks by device. The reply brings 12, so the second load uses the
  // index script and sends idx alone.
  auto r = Run(h, false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->outcome, Outcome::Ok) << r->detail;
  EXPECT_EQ(G().m_iIndex, 12);
  EXPECT_EQ(G().GetDia(), 50);
  EXPECT_EQ(G().Unmask(G().m_iLevel[1]), 3);
  EXPECT_EQ(OnDiskReal("m_iDia"), 50);  // the loaded progress is kept at once
  EXPECT_FALSE(h.m_szResult.empty());
  EXPECT_FALSE(h.m_pCookies.empty());

  // Cleared in memory so that the 50 below has to come from the second reply.
  G().m_iDia = G().Mask(0);
  r = Run(h, false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->outcome, Outcome::Ok) << r->detail;
  EXPECT_EQ(G().GetDia(), 50);
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, std::string("/game/") + Http::kLoadScript);
  EXPECT_EQ(seen[0].params, (std::map<std::string, std::string>{{"uid", kDevice}}));
  EXPECT_EQ(seen[0].cookie, "");
  EXPECT_EQ(seen[1].path, std::string("/game/") + Http::kLoadIndexScript);
  EXPECT_EQ(seen[1].params, (std::map<std::string, std::string>{{"idx", "12"}}));
  EXPECT_EQ(seen[1].cookie, "session=s3cr3t");
}

TEST_F(HttpTest, AnswersWithoutASaveChangeNothing) {
  SaveServer server;
  Http& h = Client(server.base());
  const std::string blob = Blob();
  struct Case {
    const char* what;
    std::string body;
  } cases[] = {
      {"no save for the device", UrlEncoded(R"({"result":"fail"})")},
      {"garbage", std::string("\x00\xff{{\"result\"\x01", 12) + "%u" + "%"},
      {"an array", "[1,2,3]"},
      {"ok without the blob", UrlEncoded(R"({"result":"ok","idx":3})")},
      {"ok with a blob of the wrong type", UrlEncoded(R"({"result":"ok","idx":3,"savedata":[1]})")},
      // Sent without the escapes: every '+' of the Base64 members reads as a blank.
      {"a bare plus in the blob turns into a blank", nlohmann::json{{"result", "ok"}, {"idx", 3}, {"savedata", blob}}.dump()},
  };
  // 4 is neither the default 0 nor the blob's 50, so a reset shows as clearly as a load.
  G().m_iDia = G().Mask(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.SetAnswer([&](const httplib::Request&, httplib::Response& res) { res.set_content(c.body, "text/html"); });
    auto r = Run(h, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->attempts, 1);  // a reply we refuse is not asked for again
    EXPECT_EQ(G().GetDia(), 4);
    // The branch is picked by the word "plus" in the row's description, so rewording that row
    // moves it to the other expectations.
    if (std::string(c.what).find("plus") != std::string::npos) {
      // The server answered "ok": the blob itself is refused, by the save blob code; the row
      // index it gave is still the player's.
      EXPECT_EQ(r->outcome, Outcome::Refused);
      EXPECT_EQ(G().m_iIndex, 3);
      EXPECT_EQ(Message(), core::Localization::Get("UITexts", "loadfail"));
    } else {
      // Holds for the rows that send idx 3 too: without a usable blob the index is not taken over.
      EXPECT_EQ(G().m_iIndex, 0);
      EXPECT_EQ(r->outcome, Outcome::NoSaveData);
      EXPECT_EQ(Message(), Http::kNoSaveData);
    }
  }
}

TEST_F(HttpTest, TransferFailuresAreRetriedThenReported) {
  SaveServer server;
  Http& h = Client(server.base());
  G().m_iDia = G().Mask(4);
  int attemptsSeen = 0;
  // Takes the place of the code that applies a blob, and fails the test if a reply below gets that
  // far.
  h.SetBlobLoader([](core::Global&) {
    ADD_FAILURE() << "nothing may be applied";
    return false;
  });
  server.SetAnswer([&](const httplib::Request&, httplib::Response& res) {
    // The body alone would pass as an "ok" reply, so the status has to decide before the body is
    // used.
    res.status = 500;
    res.set_content(UrlEncoded(R"({"result":"ok","savedata":"x"})"), "text/html");
  });
  auto r = Run(h, false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->outcome, Outcome::Failed);
  // One first attempt and five repeats make 6. The running count is back at 0 afterwards, so the
  // next operation starts with its full number of tries.
  EXPECT_EQ(r->attempts, 6);
  EXPECT_EQ(server.seen().size(), 6u);
  EXPECT_EQ(h.m_iRequestRepeatCnt, 0);
  EXPECT_TRUE(H().Logged("status 500"));
  EXPECT_EQ(Message(), core::Localization::Get("UITexts", "loadfail"));
  EXPECT_EQ(G().GetDia(), 4);
  attemptsSeen = static_cast<int>(server.seen().size());

  // Too big to be a save: refused while it arrives, and not asked for again.
  server.SetAnswer([&](const httplib::Request&, httplib::Response& res) {
    // 4096 bytes past the limit. This failure ends after one attempt, where a status 500 is
    // repeated.
    res.set_content(std::string(Http::kMaxReplyBytes + 4096, '{'), "text/html");
  });
  r = Run(h, false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->outcome, Outcome::Failed);
  EXPECT_EQ(r->attempts, 1);
  EXPECT_NE(r->detail.find("larger"), std::string::npos) << r->detail;
  EXPECT_EQ(static_cast<int>(server.seen().size()), attemptsSeen + 1);

  // A save that cannot get through says so too.
  G().m_szDBSaveData = Blob();
  server.SetAnswer([&](const httplib::Request&, httplib::Response& res) { res.status = 503; });
  r = Run(h, true);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->outcome, Outcome::Failed);
  EXPECT_EQ(Message(), core::Localization::Get("UITexts", "savefail"));
}

TEST_F(HttpTest, AnUnreachableServerFailsAfterSixAttempts) {
  const int port = ClosedPort();
  ASSERT_GT(port, 0);
  Http& h = Client("http://127.0.0.1:" + std::to_string(port) + "/");
  int failedAttempts = 0;
  std::optional<Http::Result> result;
  h.Load([&](const Http::Result& r) { result = r; });
  h.WaitForResults();
  // The attempts that failed are counted as they are reported, then the count starts again.
  H().Step(1);
  ASSERT_TRUE(result);
  failedAttempts = result->attempts;
  EXPECT_EQ(result->outcome, Outcome::Failed);
  EXPECT_EQ(failedAttempts, 6);
  EXPECT_EQ(h.m_iRequestRepeatCnt, 0);
  EXPECT_TRUE(H().Logged("attempt 5 failed"));
  EXPECT_EQ(G().m_iIndex, 0);
}

TEST_F(HttpTest, ClosingMidTransferAbandonsIt) {
  std::atomic<bool> release{false};  // outlives the server's handler
  SaveServer server;
  server.SetAnswer([&](const httplib::Request&, httplib::Response& res) {
    // Gives up after 500 waits of 10 ms, five seconds, so a failed check cannot leave the server's
    // destructor waiting for good.
    for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    res.set_content("{}", "text/html");
  });
  Http& h = Client(server.base());
  bool called = false;
  h.Load([&](const Http::Result&) { called = true; });
  while (server.seen().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Reached once the server has recorded the request, so the object goes while the reply is still
  // held back.
  H().world().Destroy(h.gameObject());
  H().Step(1);  // joins the worker, which gives the transfer up
  // Set after the step, so the reply cannot finish the load before the object is gone; without it
  // the server's destructor would wait out the handler's loop.
  release = true;
  EXPECT_FALSE(called);
  EXPECT_EQ(Http::SafeInstance(), nullptr);
}

TEST_F(HttpTest, ASecondClientRemovesItself) {
  Http* first = Http::Instance();
  // The handle turns false when its object is destroyed; a plain pointer would dangle after the
  // step.
  eng::Handle<Http> second(H().world().CreateObject("Http2")->AddScript<Http>());
  H().Step(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(Http::Instance(), first);
}

// ---------------------------------------------------------------- reading replies

TEST(HttpReply, UrlDecoding) {
  // %uXXXX carries UTF-16 units, so a pair must be joined: D83D gives 0x3D << 10 = 0xF400, DE00
  // gives 0x200, and with 0x10000 that is U+1F600, four bytes in UTF-8. A half by itself becomes
  // U+FFFD. Broken escapes pass through unchanged.
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {
      {"a%2Bb", "a+b"},
      {"a+b", "a b"},
      {"%7B%22k%22%3A1%7D", "{\"k\":1}"},
      {"%c3%a9", "\xc3\xa9"},
      {"%u0041%u00e9", "A\xc3\xa9"},
      {"%uD83D%uDE00", "\xf0\x9f\x98\x80"},
      {"%uD83Dx", "\xef\xbf\xbdx"},  // a lone half of a pair
      {"%uDE00", "\xef\xbf\xbd"},
      {"%zz%4", "%zz%4"},
      {"%u12G4%", "%u12G4%"},
      {"%00", std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Http::UrlDecode(c.in), c.out);
  }
}

TEST(HttpReply, MembersOfTheWrongKindCountAsMissing) {
  auto r = Http::ParseReply(R"({"result":"ok","idx":"12","savedata":"abc"})");
  EXPECT_TRUE(r.parsed);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.idx, 12);
  EXPECT_EQ(r.savedata, "abc");

  // A bad index is dropped without spoiling the reply: ok still holds. 4294967296 is 2^32 and
  // would turn into 0 if cut to 32 bits, so the range has to be checked before narrowing;
  // 2147483647 below still fits.
  for (const char* idx : {"-1", "3.5", "1e20", "\"12a\"", "\"\"", "true", "4294967296", "null"}) {
    SCOPED_TRACE(idx);
    auto x = Http::ParseReply(std::string(R"({"result":"ok","idx":)") + idx + "}");
    EXPECT_TRUE(x.ok);
    EXPECT_FALSE(x.idx);
  }
  EXPECT_EQ(Http::ParseReply(R"({"idx":2147483647})").idx, 2147483647);
  EXPECT_FALSE(Http::ParseReply(R"({"result":"OK"})").ok);
  EXPECT_FALSE(Http::ParseReply(R"({"result":["ok"]})").ok);
  EXPECT_FALSE(Http::ParseReply(R"({"savedata":""})").savedata);
  // A bare string is valid JSON, yet a reply has to be an object.
  EXPECT_FALSE(Http::ParseReply("\"ok\"").parsed);
  EXPECT_FALSE(Http::ParseReply("").parsed);
  EXPECT_FALSE(Http::ParseReply("{\"result\":\"ok\xff\"}").parsed);  // not UTF-8

  // Deep nesting is neither built nor a crash; the members around it are still read.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  EXPECT_FALSE(Http::ParseReply(deep).parsed);
  // The nested value comes before "result", so the parser has to get past all 200000 levels and
  // then go on reading.
  auto mixed = Http::ParseReply(R"({"x":)" + deep + R"(,"result":"ok"})");
  EXPECT_TRUE(mixed.parsed);
  EXPECT_TRUE(mixed.ok);
}

// ---------------------------------------------------------------- the device identifier

TEST(DeviceId, MadeOnceAndKeptInTheDataFolder) {
  test::Harness h;
  const auto dir = std::filesystem::temp_directory_path() / ("brawler-h7-id-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / core::DeviceId::kFileName;

  const std::string id = core::DeviceId::LoadOrCreate(dir);
  EXPECT_EQ(id.size(), 32u);
  EXPECT_TRUE(core::DeviceId::IsUsable(id));
  // The file ends in a newline that is not part of the identifier, so reading it back has to strip
  // it.
  EXPECT_EQ(eng::ReadFile(file), id + "\n");
  EXPECT_EQ(core::DeviceId::LoadOrCreate(dir), id);
  // A new identifier after the file is gone shows that LoadOrCreate goes by the file and remembers
  // nothing itself.
  std::filesystem::remove(file);
  EXPECT_NE(core::DeviceId::LoadOrCreate(dir), id);  // a new device

  // One from elsewhere is kept as it is; a damaged one is set aside, not lost.
  ASSERT_TRUE(eng::WriteFileAtomic(file, "Legacy-ID_42\r\n"));
  EXPECT_EQ(core::DeviceId::LoadOrCreate(dir), "Legacy-ID_42");
  // Characters such as '/' and '&' make this text unusable as an identifier. It must survive
  // unchanged in exactly one file set aside, while a fresh identifier takes its place.
  ASSERT_TRUE(eng::WriteFileAtomic(file, "../../etc&uid=1"));
  const std::string fresh = core::DeviceId::LoadOrCreate(dir);
  EXPECT_TRUE(core::DeviceId::IsUsable(fresh));
  const auto aside = test::FilesStartingWith(dir, "device_id.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(eng::ReadFile(aside[0]), "../../etc&uid=1");
  EXPECT_TRUE(h.Logged("set aside"));

  // A full disk: the identifier still holds for the run.
  std::filesystem::remove(file);
  eng::SetWriteFaultForTests(eng::WriteFault::OnWrite);
  const std::string unsaved = core::DeviceId::LoadOrCreate(dir);
  // Set back right after the call, since the accessor check below needs to write the file.
  eng::SetWriteFaultForTests(eng::WriteFault::None);
  EXPECT_TRUE(core::DeviceId::IsUsable(unsaved));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(h.Logged("for this run only"));

  // Through the game's accessor: the same for the whole run.
  eng::SetDataDir(dir);
  // The file is missing at this point, so the call has to make an identifier and store it in the
  // data folder just set.
  const std::string a = core::Global::GetUniqueID();
  EXPECT_EQ(core::Global::GetUniqueID(), a);
  EXPECT_EQ(eng::ReadFile(file), a + "\n");
  eng::SetDataDir({});
  std::filesystem::remove_all(dir);

  EXPECT_FALSE(core::DeviceId::IsUsable(""));
  EXPECT_FALSE(core::DeviceId::IsUsable(std::string(129, 'a')));
  EXPECT_FALSE(core::DeviceId::IsUsable("a b"));
}

}  // namespace
