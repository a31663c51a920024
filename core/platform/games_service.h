#pragma once
// The games service: sign-in and named saved games, as the cloud save uses them. On a phone this
// is the platform's client; on this desktop build the local implementation keeps each saved game
// as a file in the data folder ("savedgames/<name>") and sign-in always succeeds. Tests install
// the scriptable fake instead.
//
// Every answer arrives on the main thread, through the callback given with the request: the local
// service answers before the request returns, the fake when the test lets it.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class World;
}

namespace core {

// Answers are only ever compared with Success.
enum class GamesStatus { Success, Canceled, NotAuthenticated, Timeout, InternalError, BadInput };

struct GamesServiceConfig {
  bool enableSavedGames = false;
};

enum class SignInInteractivity { CanPromptAlways, CanPromptOnce, NoPrompt };
enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
enum class ConflictResolution { UseLastKnownGood, UseLongestPlaytime };

// A saved game as an open answers it; read, commit and delete take it back.
struct SavedGameMetadata {
  std::string name;
  bool isOpen = false;
  std::string description;
  int64_t totalTimePlayedMs = 0;
};

// What a commit changes beside the bytes; all empty is "leave as it is".
struct SavedGameMetadataUpdate {
  std::string description;
  int64_t totalTimePlayedMs = 0;
};

class GamesService {
 public:
  using SignInCallback = std::function<void(GamesStatus)>;
  using OpenCallback = std::function<void(GamesStatus, const SavedGameMetadata&)>;
  using ReadCallback = std::function<void(GamesStatus, const std::string& bytes)>;
  using CommitCallback = std::function<void(GamesStatus, const SavedGameMetadata&)>;

  virtual ~GamesService() = default;

  virtual void Initialize(const GamesServiceConfig& config) = 0;
  virtual void Activate() = 0;  // becomes the game's social platform
  virtual void SetDebugLog(bool on) = 0;
  virtual void Authenticate(SignInInteractivity interactivity, SignInCallback done) = 0;
  virtual void OpenWithAutomaticConflictResolution(const std::string& name, DataSource source,
                                                   ConflictResolution resolution, OpenCallback done) = 0;
  virtual void ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) = 0;
  virtual void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                            const std::string& bytes, CommitCallback done) = 0;
  virtual void Delete(const SavedGameMetadata& game) = 0;

  // The world's games service; a local one is installed on first use when none was set.
  static GamesService& Of(eng::World& world);
  static void Install(eng::World& world, std::shared_ptr<GamesService> service);

  // Saved-game names are file names on this build, so only these are accepted:
  // letters, digits, '_' and '-', at most 64 of them.
  static bool IsValidName(const std::string& name);
};

// Saved games as files under <data folder>/savedgames, written atomically.
class LocalGamesService : public GamesService {
 public:
  static constexpr const char* kFolder = "savedgames";

  void Initialize(const GamesServiceConfig& config) override;
  void Activate() override {}
  void SetDebugLog(bool on) override { debugLog_ = on; }
  void Authenticate(SignInInteractivity interactivity, SignInCallback done) override;
  void OpenWithAutomaticConflictResolution(const std::string& name, DataSource source, ConflictResolution resolution,
                                           OpenCallback done) override;
  void ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) override;
  void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, const std::string& bytes,
                    CommitCallback done) override;
  void Delete(const SavedGameMetadata& game) override;

  bool signedIn() const { return signedIn_; }

 private:
  void Debug(const std::string& line) const;
  bool Usable(const SavedGameMetadata& game, const char* what) const;

  GamesServiceConfig config_;
  bool signedIn_ = false;
  bool debugLog_ = false;
};

// For tests: answers as scripted, keeps saved games in memory and records every request.
// With holdAnswers set, answers wait in a queue until RunPending().
class FakeGamesService : public GamesService {
 public:
  GamesStatus signInStatus = GamesStatus::Success;
  GamesStatus openStatus = GamesStatus::Success;
  GamesStatus readStatus = GamesStatus::Success;
  GamesStatus commitStatus = GamesStatus::Success;
  bool holdAnswers = false;

  std::map<std::string, std::string> savedGames;  // contents by name; absent: never written
  std::vector<std::string> requests;              // "Authenticate", "Open mysave", ...
  GamesServiceConfig lastConfig;
  bool debugLog = false;
  SignInInteractivity lastInteractivity = SignInInteractivity::NoPrompt;
  ConflictResolution lastResolution = ConflictResolution::UseLastKnownGood;
  DataSource lastSource = DataSource::ReadNetworkOnly;

  void Initialize(const GamesServiceConfig& config) override;
  void Activate() override;
  void SetDebugLog(bool on) override { debugLog = on; }
  void Authenticate(SignInInteractivity interactivity, SignInCallback done) override;
  void OpenWithAutomaticConflictResolution(const std::string& name, DataSource source, ConflictResolution resolution,
                                           OpenCallback done) override;
  void ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) override;
  void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, const std::string& bytes,
                    CommitCallback done) override;
  void Delete(const SavedGameMetadata& game) override;

  // Delivers the held answers in order (and any they cause); returns how many ran.
  int RunPending();
  size_t pending() const { return pending_.size(); }
  // How many requests start with the given text.
  int Count(const std::string& prefix) const;

 private:
  void Answer(std::function<void()> fn);
  std::deque<std::function<void()>> pending_;
};

}  // namespace core
