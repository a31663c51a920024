/*
 * Carries sign-in and named saved games for a world, which holds one service and gets a
 * file-backed one on first request if none was installed. In the local service, a request passes a
 * shared check of sign-in, configuration and name before it touches the disk, so Initialize with
 * saved games enabled and Authenticate must both come before an open. The metadata an open
 * answers, marked open, is what read, commit and delete need. The fake records each request, takes
 * its answer from scripted statuses and an in-memory map, and either delivers it at once or queues
 * it.
 */
#include "core/platform/games_service.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/file_io.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/world.h"

namespace core {
namespace {

// The platform's own limit on one saved game; a larger file here is not one of ours.
constexpr uintmax_t kMaxSavedGameBytes = 3 * 1024 * 1024;

// The name is joined to the path as it stands, so callers must have passed it through IsValidName
// (by way of Usable) first.
std::filesystem::path SavedGamePath(const std::string& name) {
  return eng::DataDir() / LocalGamesService::kFolder / name;
}

}  // namespace

// ---------------------------------------------------------------- service per world

GamesService& GamesService::Of(eng::World& world) {
  if (GamesService* s = world.Service<GamesService>()) return *s;
  // The returned reference outlives this local pointer only because the world keeps its own share.
  auto local = std::make_shared<LocalGamesService>();
  world.SetService<GamesService>(local);
  return *local;
}

void GamesService::Install(eng::World& world, std::shared_ptr<GamesService> service) {
  world.SetService<GamesService>(std::move(service));
}

// With no dot, slash or backslash accepted, a name can neither leave the saved-games folder nor
// carry an extension. A name of 64 characters passes, one of 65 does not.
bool GamesService::IsValidName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// ---------------------------------------------------------------- local

void LocalGamesService::Debug(const std::string& line) const {
  if (debugLog_) eng::LogInfo("Games service: " + line);
}

void LocalGamesService::Initialize(const GamesServiceConfig& config) {
  config_ = config;
  Debug(std::string("initialised, saved games ") + (config.enableSavedGames ? "on" : "off"));
}

void LocalGamesService::Authenticate(SignInInteractivity, SignInCallback done) {
  // The desktop has no account to sign in to: the player of this machine is always signed in.
  signedIn_ = true;
  Debug("signed in");
  if (done) done(GamesStatus::Success);
}

// Doesn't look at isOpen, because open itself calls this before there is an open game; the other
// requests test that flag themselves. The text in what only words the warning.
bool LocalGamesService::Usable(const SavedGameMetadata& game, const char* what) const {
  if (!signedIn_) {
    eng::LogWarning(std::string("Games service: ") + what + " before sign-in");
    return false;
  }
  if (!config_.enableSavedGames) {
    eng::LogWarning(std::string("Games service: ") + what + " with saved games not enabled");
    return false;
  }
  if (!IsValidName(game.name)) {
    eng::LogWarning(std::string("Games service: ") + what + ": \"" + game.name + "\" is not a saved-game name");
    return false;
  }
  return true;
}

void LocalGamesService::OpenWithAutomaticConflictResolution(const std::string& name, DataSource, ConflictResolution,
                                                            OpenCallback done) {
  // One device, one copy: there is never a conflict to resolve here.
  SavedGameMetadata game;
  game.name = name;
  if (!Usable(game, "open")) {
    // Usable gives only yes or no, so the status is worked out again here: a bad name or disabled
    // saved games after sign-in gives BadInput. The game handed back still has isOpen false.
    if (done) done(signedIn_ ? GamesStatus::BadInput : GamesStatus::NotAuthenticated, game);
    return;
  }
  game.isOpen = true;
  Debug("opened \"" + name + "\"");
  if (done) done(GamesStatus::Success, game);
}

void LocalGamesService::ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) {
  if (!Usable(game, "read") || !game.isOpen) {
    if (done) done(GamesStatus::BadInput, {});
    return;
  }
  const auto path = SavedGamePath(game.name);
  std::string error, bytes;
  const eng::ReadStatus read = eng::ReadRegularFile(path, kMaxSavedGameBytes, bytes, &error);
  if (read == eng::ReadStatus::Missing) {
    // Opened but never written: an empty saved game, as the platform gives it.
    Debug("\"" + game.name + "\" is empty");
    if (done) done(GamesStatus::Success, {});
    return;
  }
  // TooLarge and NotAFile would fail the same way next time, so the file is moved away; a later
  // read then finds it missing and answers Success with no bytes. A plain Failed may pass, so that
  // file stays in place.
  if (read != eng::ReadStatus::Ok) {
    std::string why = read == eng::ReadStatus::TooLarge ? "larger than a saved game can be" : error;
    // Set aside, so the next commit cannot replace what we could not read.
    if (read == eng::ReadStatus::TooLarge || read == eng::ReadStatus::NotAFile) {
      std::string moveError;
      auto aside = eng::SetAsideFile(path, "damaged", &moveError);
      why += aside ? "; set aside as " + aside->filename().string() : "; could not set it aside (" + moveError + ")";
    }
    eng::LogWarning("Games service: could not read saved game \"" + game.name + "\": " + why);
    if (done) done(GamesStatus::InternalError, {});
    return;
  }
  Debug("read \"" + game.name + "\", " + std::to_string(bytes.size()) + " bytes");
  if (done) done(GamesStatus::Success, bytes);
}

void LocalGamesService::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate&,
                                     const std::string& bytes, CommitCallback done) {
  if (!Usable(game, "commit") || !game.isOpen) {
    if (done) done(GamesStatus::BadInput, game);
    return;
  }
  // Exactly 3145728 bytes is still accepted; the read uses the same limit.
  if (bytes.size() > kMaxSavedGameBytes) {
    eng::LogWarning("Games service: saved game \"" + game.name + "\" is too large to commit");
    if (done) done(GamesStatus::BadInput, game);
    return;
  }
  const auto path = SavedGamePath(game.name);
  std::error_code ec;
  // An existing folder is not an error here, so only ec is tested. If ec is set the write is
  // skipped and error stays empty, which is why the message below chooses between the two.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string error;
  if (ec || !eng::WriteFileAtomic(path, bytes, &error)) {
    eng::LogError("Games service: could not write saved game \"" + game.name + "\": " + (ec ? ec.message() : error));
    if (done) done(GamesStatus::InternalError, game);
    return;
  }
  Debug("committed \"" + game.name + "\", " + std::to_string(bytes.size()) + " bytes");
  if (done) done(GamesStatus::Success, game);
}

void LocalGamesService::Delete(const SavedGameMetadata& game) {
  if (!Usable(game, "delete") || !game.isOpen) return;
  std::error_code ec;
  std::filesystem::remove(SavedGamePath(game.name), ec);
  // Removing a file that was never written leaves ec clear, so it counts as deleted.
  if (ec)
    eng::LogWarning("Games service: could not delete saved game \"" + game.name + "\": " + ec.message());
  else
    Debug("deleted \"" + game.name + "\"");
}

// ---------------------------------------------------------------- fake

void FakeGamesService::Answer(std::function<void()> fn) {
  if (holdAnswers)
    pending_.push_back(std::move(fn));
  else
    fn();
}

int FakeGamesService::RunPending() {
  int n = 0;
  // Each answer is taken off the queue before it runs, since it may make requests that queue more.
  // The size is tested afresh each round: two held answers, the first of which causes a third,
  // give 3.
  while (!pending_.empty()) {
    auto fn = std::move(pending_.front());
    pending_.pop_front();
    fn();
    ++n;
  }
  return n;
}

int FakeGamesService::Count(const std::string& prefix) const {
  int n = 0;
  // rfind from position 0 can match only at the start. "Open a" therefore counts "Open ab" too,
  // and an empty prefix counts every request.
  for (const std::string& r : requests) n += r.rfind(prefix, 0) == 0;
  return n;
}

void FakeGamesService::Initialize(const GamesServiceConfig& config) {
  requests.push_back("Initialize");
  lastConfig = config;
}

void FakeGamesService::Activate() { requests.push_back("Activate"); }

void FakeGamesService::Authenticate(SignInInteractivity interactivity, SignInCallback done) {
  requests.push_back("Authenticate");
  lastInteractivity = interactivity;
  // Copied now, so changing signInStatus while the answer is held doesn't alter it.
  GamesStatus status = signInStatus;
  Answer([done = std::move(done), status] {
    if (done) done(status);
  });
}

void FakeGamesService::OpenWithAutomaticConflictResolution(const std::string& name, DataSource source,
                                                           ConflictResolution resolution, OpenCallback done) {
  requests.push_back("Open " + name);
  lastSource = source;
  lastResolution = resolution;
  SavedGameMetadata game;
  game.name = name;
  game.isOpen = openStatus == GamesStatus::Success;
  GamesStatus status = openStatus;
  Answer([done = std::move(done), status, game] {
    if (done) done(status, game);
  });
}

void FakeGamesService::ReadBinaryData(const SavedGameMetadata& game, ReadCallback done) {
  requests.push_back("Read " + game.name);
  // A game that isn't open gets BadInput whatever readStatus says.
  GamesStatus status = game.isOpen ? readStatus : GamesStatus::BadInput;
  std::string bytes;
  if (status == GamesStatus::Success)
    if (auto it = savedGames.find(game.name); it != savedGames.end()) bytes = it->second;
  // The bytes are those stored at the time of the request; a commit made while this answer is held
  // doesn't show in it.
  Answer([done = std::move(done), status, bytes = std::move(bytes)] {
    if (done) done(status, bytes);
  });
}

void FakeGamesService::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate&,
                                    const std::string& bytes, CommitCallback done) {
  requests.push_back("Commit " + game.name);
  GamesStatus status = game.isOpen ? commitStatus : GamesStatus::BadInput;
  // The store changes at once, even if the answer is held; a scripted failure leaves it untouched.
  if (status == GamesStatus::Success) savedGames[game.name] = bytes;
  Answer([done = std::move(done), status, game] {
    if (done) done(status, game);
  });
}

void FakeGamesService::Delete(const SavedGameMetadata& game) {
  requests.push_back("Delete " + game.name);
  if (game.isOpen) savedGames.erase(game.name);
}

}  // namespace core
