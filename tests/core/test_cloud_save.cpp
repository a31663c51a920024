// The cloud save through the harness: sign-in, the save and load sequences with the fake games
// service (success, failures, dropped requests, a saved game never written), what reaches the
// disk, and the local service whose saved games are files in the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/cloud_save.h"
#include "core/global.h"
#include "core/msg_box.h"
#include "core/platform/games_service.h"
#include "core/pref_cipher.h"
#include "core/progress.h"
#include "engine/file_io.h"
#include "engine/paths.h"
#include "harness/ui_harness.h"
#include "test_global_fixture.h"

namespace {

using core::FakeGamesService;
using core::GamesStatus;
using core::Global;
using core::PlayCloudDataManager;

class CloudSaveTest : public test::GlobalStoreTest {
 protected:
  void SetUp() override {
    GlobalStoreTest::SetUp();
    eng::SetDataDir(dir_);
    Enter();
  }
  void TearDown() override {
    eng::SetDataDir({});
    GlobalStoreTest::TearDown();
  }

  // A title scene: the manager, and the fake service unless the local one is wanted.
  void Enter(bool local = false) {
    if (!local) {
      fake_ = std::make_shared<FakeGamesService>();
      core::GamesService::Install(H().world(), fake_);
    }
    mgr_ = H().world().CreateObject("Cloud")->AddScript<PlayCloudDataManager>();
    H().Step(1);  // its first frame
  }
  // A new run of the game (store read back from disk) with a new title scene.
  void Restart(bool local = false) {
    Reopen();
    Enter(local);
  }

  PlayCloudDataManager& M() { return *mgr_; }
  FakeGamesService& F() { return *fake_; }
  bool Busy() { return core::Progress::Instance()->IsShown(); }
  std::string Message() { return test::LabelText(H(), "MsgSubject"); }
  static std::string Text(const char* key) { return Global::GetLocalizedString("UITexts", key); }
  void Dismiss() { core::MsgBox::Instance()->OnClickYesButton(); }

  // The coins inside a blob (masked number, as the blob holds it).
  static int BlobCoins(const std::string& blob) {
    auto doc = nlohmann::json::parse(blob);
    auto plain = core::PrefCipher::Decrypt(doc["coindia"].get<std::string>(), core::GameSettings::kDefaultSecretKey);
    return std::stoi(plain.value());
  }

  std::shared_ptr<FakeGamesService> fake_;
  PlayCloudDataManager* mgr_ = nullptr;
};

TEST_F(CloudSaveTest, RegistersItselfAndTurnsTheDebugLogOn) {
  EXPECT_EQ(PlayCloudDataManager::Instance(), &M());
  EXPECT_EQ(M().gameObject()->name, "PlayCloudDataManager");
  EXPECT_EQ(M().m_iLoginState, 0);
  EXPECT_TRUE(F().debugLog);
  EXPECT_TRUE(F().requests.empty());  // no sign-in until a request

  // A second one in the same scene is not the instance.
  auto* other = H().world().CreateObject("Other")->AddScript<PlayCloudDataManager>();
  EXPECT_EQ(PlayCloudDataManager::Instance(), &M());
  EXPECT_EQ(other->gameObject()->name, "Other");
}

TEST_F(CloudSaveTest, FirstSaveSignsInAndSavesInTheSameRequest) {
  Global& g = G();
  g.AddCoin(500);
  g.AddUseCoin(120);
  const int maskedAtRequest = g.m_iCoin;

  M().InitCloudSave();
  EXPECT_TRUE(M().m_bBusy);
  EXPECT_TRUE(Busy());
  EXPECT_EQ(M().m_iLoginState, 1);  // the local answer is in at once
  EXPECT_EQ(F().Count("Open"), 0);  // the open waits a frame
  g.AddCoin(7);                     // after the request: not in this save

  H().Step(1);
  EXPECT_EQ(F().requests, (std::vector<std::string>{"Initialize", "Activate", "Authenticate", "Open mysave", "Commit mysave"}));
  EXPECT_TRUE(F().lastConfig.enableSavedGames);
  EXPECT_TRUE(PlayCloudDataManager::s_config.enableSavedGames);
  EXPECT_EQ(F().lastInteractivity, core::SignInInteractivity::CanPromptAlways);
  EXPECT_EQ(F().lastSource, core::DataSource::ReadCacheOrNetwork);
  EXPECT_EQ(F().lastResolution, core::ConflictResolution::UseLastKnownGood);
  ASSERT_EQ(F().savedGames.count("mysave"), 1u);
  EXPECT_EQ(BlobCoins(F().savedGames["mysave"]), maskedAtRequest);
  EXPECT_EQ(Message(), Text("savesuccess"));
  EXPECT_FALSE(Busy());
  EXPECT_FALSE(M().m_bBusy);
  // The staked coins count again from this save, in memory and on disk.
  EXPECT_EQ(g.m_iUseCoin, 0);
  EXPECT_EQ(OnDisk("m_iUseCoin"), 0);

  // Signed in now: the next save opens one frame after the request, without signing in.
  M().InitCloudSave();
  EXPECT_EQ(F().Count("Open"), 1);
  H().Step(1);
  EXPECT_EQ(F().Count("Open"), 2);
  EXPECT_EQ(F().Count("Authenticate"), 1);
  EXPECT_EQ(BlobCoins(F().savedGames["mysave"]), maskedAtRequest + 7);
}

TEST_F(CloudSaveTest, FailedSignInTellsOnceAndTheNextRequestSignsInAgain) {
  G().AddUseCoin(40);
  F().signInStatus = GamesStatus::Canceled;
  M().InitCloudSave();
  EXPECT_EQ(M().m_iLoginState, 2);
  EXPECT_EQ(Message(), Text("loginfail"));
  EXPECT_FALSE(Busy());
  Dismiss();
  H().Step(3);
  EXPECT_EQ(Message(), "");  // told once
  EXPECT_FALSE(M().m_bBusy);
  EXPECT_EQ(F().Count("Open"), 0);
  EXPECT_EQ(G().m_iUseCoin, 40);

  F().signInStatus = GamesStatus::Success;
  M().InitCloudSave();
  EXPECT_EQ(F().Count("Authenticate"), 2);
  H().Step(1);
  EXPECT_EQ(Message(), Text("savesuccess"));
  EXPECT_EQ(F().savedGames.count("mysave"), 1u);
}

TEST_F(CloudSaveTest, RequestsWhileBusyAreDropped) {
  F().holdAnswers = true;  // the sign-in screen is up
  M().InitCloudSave();
  M().InitCloudSave();
  M().InitCloudLoad();
  H().Step(5);
  EXPECT_EQ(M().m_iLoginState, 0);
  EXPECT_TRUE(M().m_bBusy);
  EXPECT_TRUE(Busy());
  EXPECT_EQ(F().Count("Authenticate"), 1);

  F().RunPending();  // signed in
  EXPECT_EQ(M().m_iLoginState, 1);
  H().Step(1);
  EXPECT_EQ(F().Count("Open"), 1);
  // The open is asked for: free for requests again, the overlay up until the answer.
  EXPECT_FALSE(M().m_bBusy);
  EXPECT_TRUE(Busy());
  F().RunPending();  // opened, then committed
  EXPECT_EQ(F().Count("Commit"), 1);
  EXPECT_FALSE(Busy());
  EXPECT_EQ(Message(), Text("savesuccess"));
  EXPECT_EQ(F().Count("Read"), 0);  // the dropped load never ran
}

TEST_F(CloudSaveTest, LoadReplacesTheProgressStoresItInOneFlushAndKeepsStakesOff) {
  // Saved on this device with 1,000 coins, then 100 staked in a mini-game.
  Global* g = &G();
  g->m_iSelectCharacter = 1;
  g->AddExp(3);
  g->SetUnlockFlag(2);
  g->m_iSkin[1][2] = 1;
  g->SetSkinEquip(1, 2);
  g->AddCoin(1000);
  M().InitCloudSave();
  H().Step(1);
  ASSERT_EQ(Message(), Text("savesuccess"));
  g->AddCoin(-100);
  g->AddUseCoin(100);
  // Then progress that the load must replace.
  g->AddDia(9);
  g->SetSkinEquip(1, -1);
  g->m_iClearArea = 1;
  g->SaveClearArea();

  TakeFlushes();
  M().InitCloudLoad();
  EXPECT_TRUE(Busy());
  H().Step(1);
  EXPECT_EQ(F().requests.back(), "Read mysave");
  EXPECT_EQ(Message(), Text("loadsuccess"));
  EXPECT_FALSE(Busy());
  EXPECT_EQ(g->GetCoin(), 900);  // the 100 staked are not given back
  EXPECT_EQ(g->GetDia(), 0);
  EXPECT_EQ(g->IsSkinEquip(1), 2);
  EXPECT_EQ(g->m_iClearArea, 0);
  EXPECT_EQ(g->m_iUseCoin, 100);
  EXPECT_EQ(TakeFlushes(), 1);

  // It is on disk: the next run has it.
  Restart();
  g = &G();
  EXPECT_EQ(g->GetCoin(), 900);
  EXPECT_EQ(g->GetDia(), 0);
  EXPECT_EQ(g->IsSkinEquip(1), 2);
  EXPECT_EQ(g->GetCharSkin(1, 2), 1);
  EXPECT_EQ(g->GetUnlockFlag(2), 1);
  EXPECT_EQ(g->m_iClearArea, 0);
  g->m_iSelectCharacter = 1;
  EXPECT_EQ(g->GetLevel(), 1);
}

// Loads that must leave the progress alone, each with "loadfail".
TEST_F(CloudSaveTest, FailedLoadsChangeNothing) {
  struct Case {
    const char* what;
    GamesStatus open, read;
    const char* content;  // null: never written
  } cases[] = {
      {"a saved game never written", GamesStatus::Success, GamesStatus::Success, nullptr},
      {"an empty saved game", GamesStatus::Success, GamesStatus::Success, ""},
      {"the open fails", GamesStatus::Timeout, GamesStatus::Success, "x"},
      {"the read fails", GamesStatus::Success, GamesStatus::InternalError, "x"},
      {"a damaged saved game", GamesStatus::Success, GamesStatus::Success, "{\"lv\":\"not ours\"}"},
  };
  Global& g = G();
  g.AddCoin(321);
  g.SetUnlockFlag(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    F().savedGames.clear();
    if (c.content) F().savedGames["mysave"] = c.content;
    F().openStatus = c.open;
    F().readStatus = c.read;
    Dismiss();
    TakeFlushes();
    M().InitCloudLoad();
    H().Step(1);
    EXPECT_EQ(Message(), Text("loadfail"));
    EXPECT_FALSE(Busy());
    EXPECT_FALSE(M().m_bBusy);
    EXPECT_EQ(g.GetCoin(), 321);
    EXPECT_EQ(g.GetUnlockFlag(1), 1);
    EXPECT_EQ(TakeFlushes(), 0);
  }
}

TEST_F(CloudSaveTest, FailedSavesKeepTheStakeCount) {
  G().AddUseCoin(60);
  for (bool openFails : {true, false}) {
    SCOPED_TRACE(openFails ? "open fails" : "commit fails");
    F().openStatus = openFails ? GamesStatus::Timeout : GamesStatus::Success;
    F().commitStatus = GamesStatus::InternalError;
    Dismiss();
    M().InitCloudSave();
    H().Step(1);
    EXPECT_EQ(Message(), Text("savefail"));
    EXPECT_FALSE(Busy());
    EXPECT_EQ(F().Count("Commit"), openFails ? 0 : 1);
    EXPECT_EQ(G().m_iUseCoin, 60);
    EXPECT_EQ(F().savedGames.count("mysave"), 0u);
  }
}

TEST_F(CloudSaveTest, QuestionPopupLeadsHere) {
  core::MsgBox& box = *core::MsgBox::Instance();
  box.ShowQuestionPopup("save?", core::MsgBox::kQuestionCloudSave);
  box.OnClickQuestionOkButton();
  EXPECT_TRUE(M().m_bBusy);
  H().Step(1);
  EXPECT_EQ(Message(), Text("savesuccess"));
  box.ShowQuestionPopup("load?", core::MsgBox::kQuestionCloudLoad);
  box.OnClickQuestionOkButton();
  H().Step(1);
  EXPECT_EQ(F().Count("Read"), 1);
  EXPECT_EQ(Message(), Text("loadsuccess"));
}

// Leaving the title scene while an answer is out: the overlay does not stay over the next
// scene, and the late answer goes nowhere.
TEST_F(CloudSaveTest, LeavingTheSceneWhileWaitingTakesTheOverlayDown) {
  F().holdAnswers = true;
  M().InitCloudLoad();
  H().Step(1);
  ASSERT_TRUE(Busy());
  H().world().Destroy(M().gameObject());
  H().Step(1);
  EXPECT_FALSE(Busy());
  EXPECT_EQ(PlayCloudDataManager::Instance(), nullptr);
  F().RunPending();
  H().Step(1);
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(F().Count("Open"), 0);
}

TEST_F(CloudSaveTest, DeleteTakesTheLongestPlayedCopyWithoutAWord) {
  M().InitCloudSave();
  H().Step(1);
  Dismiss();
  M().DeleteCloud();
  EXPECT_EQ(F().requests.back(), "Delete mysave");
  EXPECT_EQ(F().lastResolution, core::ConflictResolution::UseLongestPlaytime);
  EXPECT_EQ(F().savedGames.count("mysave"), 0u);
  EXPECT_EQ(Message(), "");
  EXPECT_FALSE(Busy());
}

// ---------------------------------------------------------------- the local service

TEST_F(CloudSaveTest, LocalServiceKeepsTheSavedGameAsAFile) {
  Restart(/*local=*/true);
  const auto file = dir_ / "savedgames" / "mysave";
  M().InitCloudLoad();
  H().Step(1);
  EXPECT_EQ(Message(), Text("loadfail"));  // never written
  EXPECT_FALSE(std::filesystem::exists(file));

  G().AddCoin(250);
  M().InitCloudSave();
  H().Step(1);
  EXPECT_EQ(Message(), Text("savesuccess"));
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(eng::ReadFile(file).value_or(""), G().m_szDBSaveData);

  // A full disk: the save fails and the file keeps the last one whole.
  const std::string before = eng::ReadFile(file).value_or("");
  G().AddCoin(1);
  eng::SetWriteFaultForTests(eng::WriteFault::BeforeRename);
  M().InitCloudSave();
  H().Step(1);
  eng::SetWriteFaultForTests(eng::WriteFault::None);
  EXPECT_EQ(Message(), Text("savefail"));
  EXPECT_EQ(eng::ReadFile(file).value_or(""), before);

  // Another run spends the coins, then loads the file back.
  Restart(/*local=*/true);
  G().AddCoin(-250);
  M().InitCloudLoad();
  H().Step(1);
  EXPECT_EQ(Message(), Text("loadsuccess"));
  EXPECT_EQ(G().GetCoin(), 250);
}

TEST(GamesServiceNames, OnlyPlainNamesAreSavedGames) {
  for (const char* ok : {"mysave", "slot_2", "A-b"}) EXPECT_TRUE(core::GamesService::IsValidName(ok)) << ok;
  for (const char* bad : {"", "../prefs.json", "a/b", "a b", "..", ".hidden", "name\\x"})
    EXPECT_FALSE(core::GamesService::IsValidName(bad)) << bad;
  EXPECT_FALSE(core::GamesService::IsValidName(std::string(65, 'a')));
}

}  // namespace
