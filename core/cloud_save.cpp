#include "core/cloud_save.h"

#include "core/global.h"
#include "core/msg_box.h"
#include "core/progress.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/world.h"

namespace core {

GamesServiceConfig PlayCloudDataManager::s_config;

PlayCloudDataManager* PlayCloudDataManager::Instance() { return eng::Registered<PlayCloudDataManager>(); }

void PlayCloudDataManager::Awake() {
  if (!eng::RegisterInScene(this, "PlayCloudDataManager")) return;
  // The question popup's OK leads here; tied to this script, so a title scene that has closed
  // is never called.
  if (MsgBox* m = MsgBox::Instance())
    m->SetCloudHandlers(
        [] {
          if (PlayCloudDataManager* p = Instance()) p->InitCloudSave();
        },
        [] {
          if (PlayCloudDataManager* p = Instance()) p->InitCloudLoad();
        },
        this);
}

void PlayCloudDataManager::Start() { Service().SetDebugLog(true); }

void PlayCloudDataManager::OnDisable() {
  // The routine ends with the script and an answer still out is dropped with it, so the overlay
  // would otherwise stay over every scene that follows.
  m_bBusy = false;
  if (m_bOverlayShown) ShowBusy(false);
}

GamesService& PlayCloudDataManager::Service() { return GamesService::Of(world()); }

void PlayCloudDataManager::ShowMsg(const std::string& key) {
  std::string text = Global::GetLocalizedString("UITexts", key);
  if (MsgBox* m = MsgBox::Instance())
    m->ShowMsg(text);
  else
    eng::LogInfo("Message: " + text);
}

void PlayCloudDataManager::ShowBusy(bool on) {
  if (on) {
    if (Progress* p = Progress::Instance()) p->Show(true);
    m_bOverlayShown = true;
    return;
  }
  // Only the registered overlay: hiding must not make one, least of all while the world closes.
  if (Progress* p = world().GetInstance<Progress>()) p->Show(false);
  m_bOverlayShown = false;
}

// ---------------------------------------------------------------- requests

void PlayCloudDataManager::InitCloudSave() {
  if (m_bBusy) return;
  m_bBusy = true;
  StartRoutine(CloudSaveRoutine());
}

void PlayCloudDataManager::InitCloudLoad() {
  if (m_bBusy) return;
  m_bBusy = true;
  StartRoutine(CloudLoadRoutine());
}

eng::Routine PlayCloudDataManager::CloudSaveRoutine() {
  // The blob is the progress at the moment of the request.
  Global* g = Global::Instance();
  if (!g || !g->InitDBSave()) {
    ShowMsg("savefail");
    m_bBusy = false;
    co_return;
  }
  ShowBusy(true);
  if (m_iLoginState != kLoginDone) Init();
  co_await AwaitSignInThen(&PlayCloudDataManager::SaveCloud);
}

eng::Routine PlayCloudDataManager::CloudLoadRoutine() {
  ShowBusy(true);
  if (m_iLoginState != kLoginDone) Init();
  co_await AwaitSignInThen(&PlayCloudDataManager::LoadCloud);
}

eng::Routine PlayCloudDataManager::AwaitSignInThen(void (PlayCloudDataManager::*next)()) {
  co_await eng::NextFrame{};
  for (;;) {
    if (m_iLoginState == kLoginFailed) break;
    if (m_iLoginState == kLoginDone) {
      (this->*next)();
      break;
    }
    co_await eng::NextFrame{};
  }
  // Free for the next request once the open is asked for; the overlay stays until the answer.
  m_bBusy = false;
}

// ---------------------------------------------------------------- sign-in

void PlayCloudDataManager::Init() {
  GamesServiceConfig config;
  config.enableSavedGames = true;
  SignIn(SignInInteractivity::CanPromptAlways, config);
}

void PlayCloudDataManager::SignIn(SignInInteractivity interactivity, const GamesServiceConfig& config) {
  s_config = config;
  GamesService& s = Service();
  s.Initialize(config);
  s.Activate();
  m_iLoginState = kLoginPending;
  eng::Handle<PlayCloudDataManager> self(this);
  s.Authenticate(interactivity, [self](GamesStatus status) {
    if (PlayCloudDataManager* p = self.get()) p->OnSignInResult(status);
  });
}

void PlayCloudDataManager::OnSignInResult(GamesStatus status) {
  if (status != GamesStatus::Success) {
    ShowMsg("loginfail");
    ShowBusy(false);
    m_iLoginState = kLoginFailed;
    return;
  }
  m_iLoginState = kLoginDone;
}

// ---------------------------------------------------------------- save

void PlayCloudDataManager::SaveCloud() {
  eng::Handle<PlayCloudDataManager> self(this);
  Service().OpenWithAutomaticConflictResolution(
      kSavedGameName, DataSource::ReadCacheOrNetwork, ConflictResolution::UseLastKnownGood,
      [self](GamesStatus status, const SavedGameMetadata& game) {
        if (PlayCloudDataManager* p = self.get()) p->SaveGame(status, game);
      });
}

void PlayCloudDataManager::SaveGame(GamesStatus status, const SavedGameMetadata& game) {
  Global* g = Global::Instance();
  if (status != GamesStatus::Success || !g) {
    ShowMsg("savefail");
    ShowBusy(false);
    return;
  }
  eng::Handle<PlayCloudDataManager> self(this);
  Service().CommitUpdate(game, SavedGameMetadataUpdate{}, g->m_szDBSaveData,
                         [self](GamesStatus s, const SavedGameMetadata& committed) {
                           if (PlayCloudDataManager* p = self.get()) p->OnSaveCommitted(s, committed);
                         });
}

void PlayCloudDataManager::OnSaveCommitted(GamesStatus status, const SavedGameMetadata&) {
  Global* g = Global::Instance();
  if (status == GamesStatus::Success && g) {
    // Coins staked from here on are counted against this save.
    g->ClearUseCoin();
    ShowMsg("savesuccess");
  } else {
    ShowMsg("savefail");
  }
  ShowBusy(false);
}

// ---------------------------------------------------------------- load

void PlayCloudDataManager::LoadCloud() {
  eng::Handle<PlayCloudDataManager> self(this);
  Service().OpenWithAutomaticConflictResolution(
      kSavedGameName, DataSource::ReadCacheOrNetwork, ConflictResolution::UseLastKnownGood,
      [self](GamesStatus status, const SavedGameMetadata& game) {
        if (PlayCloudDataManager* p = self.get()) p->OnLoadOpened(status, game);
      });
}

void PlayCloudDataManager::OnLoadOpened(GamesStatus status, const SavedGameMetadata& game) {
  if (status != GamesStatus::Success) {
    ShowMsg("loadfail");
    ShowBusy(false);
    return;
  }
  eng::Handle<PlayCloudDataManager> self(this);
  Service().ReadBinaryData(game, [self](GamesStatus s, const std::string& bytes) {
    if (PlayCloudDataManager* p = self.get()) p->OnLoadRead(s, bytes);
  });
}

void PlayCloudDataManager::OnLoadRead(GamesStatus status, const std::string& bytes) {
  Global* g = Global::Instance();
  if (status == GamesStatus::Success && !bytes.empty() && g) {
    g->m_szDBLoadData = bytes;
    // A refused blob has said so itself and changed nothing.
    if (g->InitDBLoad()) {
      // Kept at once: otherwise the loaded progress lasts only until the next saving operation
      // happens to store it, or is lost with the application.
      g->SaveAllOption();
      ShowMsg("loadsuccess");
    }
  } else {
    // Also a saved game that was never written.
    ShowMsg("loadfail");
  }
  ShowBusy(false);
}

// ---------------------------------------------------------------- delete

void PlayCloudDataManager::DeleteCloud() {
  eng::Handle<PlayCloudDataManager> self(this);
  Service().OpenWithAutomaticConflictResolution(
      kSavedGameName, DataSource::ReadCacheOrNetwork, ConflictResolution::UseLongestPlaytime,
      [self](GamesStatus status, const SavedGameMetadata& game) {
        PlayCloudDataManager* p = self.get();
        if (p && status == GamesStatus::Success) p->Service().Delete(game);
      });
}

}  // namespace core
