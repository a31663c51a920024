#pragma once
// The cloud save: copies the player's progress, as the save blob, to the games service's one
// saved game "mysave" and back. The title scene holds it; the question popup's OK starts a save
// or a load. A request signs in first when needed, shows the busy overlay until the answer is in
// and ends in a message.
//
// The service answers on the main thread (see games_service.h), so its answers change the
// progress and the UI directly.
#include <string>

#include "core/platform/games_service.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace core {

class PlayCloudDataManager : public eng::Script {
 public:
  static constexpr const char* kSavedGameName = "mysave";

  // The one registered when its scene was created; null when there is none (no title scene).
  static PlayCloudDataManager* Instance();
  // The last configuration passed to SignIn.
  static GamesServiceConfig s_config;

  int m_iLoginState = 0;  // 0 not signed in yet, 1 signed in, 2 the last sign-in failed
  bool m_bBusy = false;   // a request's routine runs; further requests are dropped

  static constexpr int kLoginPending = 0;
  static constexpr int kLoginDone = 1;
  static constexpr int kLoginFailed = 2;

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  void InitCloudSave();
  void InitCloudLoad();
  void Init();
  void SignIn(SignInInteractivity interactivity, const GamesServiceConfig& config);
  void SaveCloud();
  void LoadCloud();
  void DeleteCloud();

 private:
  eng::Routine CloudSaveRoutine();
  eng::Routine CloudLoadRoutine();
  eng::Routine AwaitSignInThen(void (PlayCloudDataManager::*next)());
  void OnSignInResult(GamesStatus status);
  void SaveGame(GamesStatus status, const SavedGameMetadata& game);
  void OnSaveCommitted(GamesStatus status, const SavedGameMetadata& game);
  void OnLoadOpened(GamesStatus status, const SavedGameMetadata& game);
  void OnLoadRead(GamesStatus status, const std::string& bytes);

  GamesService& Service();
  void ShowMsg(const std::string& key);
  void ShowBusy(bool on);

  bool m_bOverlayShown = false;  // the busy overlay is up for one of our requests
};

}  // namespace core
