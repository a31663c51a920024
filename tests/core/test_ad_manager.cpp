// The advertisement service: its placements and banner, the rewards with a scripted SDK
// (including the repeated, late and stray reports a real one can send), its life across scenes,
// and the local placeholder service the game uses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ad_manager.h"
#include "core/global.h"
#include "core/localization.h"
#include "core/msg_box.h"
#include "core/platform/ad_service.h"
#include "engine/world.h"
#include "harness/ui_harness.h"
#include "test_global_fixture.h"

namespace {

using core::AdManager;
using core::FakeAdService;
using core::FakeRewardedAd;

class AdManagerTest : public test::GlobalStoreTest {
 protected:
  void SetUp() override {
    GlobalStoreTest::SetUp();
    fake_ = std::make_shared<FakeAdService>();
    H().world().SetService<core::AdService>(fake_);
  }

  // The service made and set up, as the title screen leaves it.
  AdManager& Ads() {
    AdManager* a = AdManager::Instance();
    a->Init();
    return *a;
  }
  FakeRewardedAd* Ad(const char* unit) { return fake_->Last(unit); }
  bool Shown(const std::string& name) {
    eng::GameObject* o = H().Find(name);
    return o && o->activeInHierarchy();
  }
  bool NotReadyShown() {
    return Shown("MsgPanel") && test::LabelText(H(), "MsgSubject") == core::Localization::Get("UITexts", "adsnot");
  }

  std::shared_ptr<FakeAdService> fake_;
};

constexpr const char* kDiaUnit = AdManager::kRewardDia100AdUnitId;
constexpr const char* kContinueUnit = AdManager::kContinueAdUnitId;
constexpr const char* kCoinUnit = AdManager::kDropCoin2xAdUnitId;

TEST_F(AdManagerTest, InitSetsUpPlacementsAndBannerOncePerRun) {
  AdManager* a = AdManager::Instance();
  EXPECT_EQ(a->gameObject()->name, "AdManager");
  EXPECT_EQ(a->gameObject()->sceneId(), eng::kPersistentScene);
  EXPECT_EQ(AdManager::SafeInstance(), a);
  EXPECT_FALSE(a->m_bInit);
  H().Step(1);  // it sets itself up before its first frame
  ASSERT_TRUE(a->m_bInit);
  EXPECT_EQ(fake_->initializeCalls, 1);
  EXPECT_EQ(fake_->appId, AdManager::kAppId);
  ASSERT_EQ(a->m_pRewardSlots.size(), 3u);
  for (const char* unit : {kDiaUnit, kContinueUnit, kCoinUnit}) {
    SCOPED_TRACE(unit);
    EXPECT_EQ(fake_->CreatedCount(unit), 1);
    EXPECT_EQ(Ad(unit)->loadCalls, 1);
  }
  EXPECT_EQ(a->m_pRewardSlots.at("Continue").m_szAdUnitId, kContinueUnit);
  ASSERT_EQ(fake_->bannerCount(), 1);
  EXPECT_EQ(fake_->banner()->loadCalls, 1);
  EXPECT_FALSE(fake_->banner()->shown);  // only ShowBanner shows it

  // The title screen shown again calls Init again: nothing new is made or loaded.
  a->Init();
  EXPECT_EQ(fake_->initializeCalls, 1);
  for (const char* unit : {kDiaUnit, kContinueUnit, kCoinUnit}) {
    EXPECT_EQ(fake_->CreatedCount(unit), 1);
    EXPECT_EQ(Ad(unit)->loadCalls, 1);
  }
  EXPECT_EQ(fake_->bannerCount(), 1);

  a->ShowBanner(true);
  EXPECT_TRUE(fake_->banner()->shown);
  a->ShowBanner(false);
  EXPECT_FALSE(fake_->banner()->shown);
}

TEST_F(AdManagerTest, FreeDiamondsAreTenAndGrantedOncePerAdvertisement) {
  AdManager& a = Ads();
  FakeRewardedAd* first = Ad(kDiaUnit);
  ASSERT_TRUE(a.WatchRewardedAd("Reward_Dia100"));
  EXPECT_EQ(first->showCalls, 1);
  EXPECT_EQ(a.m_szCurrentPlacement, "Reward_Dia100");
  first->Earn({100, "diamonds"});  // the SDK's own amount grants nothing itself
  EXPECT_EQ(G().GetDia(), 10);
  EXPECT_TRUE(H().Logged("HandleRewardedAdRewarded event received for 100 diamonds"));
  EXPECT_EQ(OnDiskReal("m_iDia"), 10);  // stored at once

  first->Earn();  // a repeated report
  EXPECT_EQ(G().GetDia(), 10);
  first->Close();
  EXPECT_TRUE(H().Logged("HandleRewardedAdClosed event received 555"));
  ASSERT_EQ(fake_->CreatedCount(kDiaUnit), 2);  // the next one is loading
  FakeRewardedAd* second = Ad(kDiaUnit);
  EXPECT_EQ(second->loadCalls, 1);
  first->Close();  // a repeated close loads nothing more
  first->Earn();   // nor does a late reward pay again
  EXPECT_EQ(fake_->CreatedCount(kDiaUnit), 2);
  EXPECT_EQ(G().GetDia(), 10);

  ASSERT_TRUE(a.WatchRewardedAd("Reward_Dia100"));
  second->Complete();
  EXPECT_EQ(G().GetDia(), 20);
}

TEST_F(AdManagerTest, ClosedWithoutTheRewardGrantsNothingAndLoadsTheNext) {
  AdManager& a = Ads();
  FakeRewardedAd* ad = Ad(kDiaUnit);
  ASSERT_TRUE(a.WatchRewardedAd("Reward_Dia100"));
  EXPECT_FALSE(a.WatchRewardedAd("Reward_Dia100"));  // already on screen: not loaded any more
  EXPECT_TRUE(NotReadyShown());
  ad->Close();
  EXPECT_EQ(G().GetDia(), 0);
  EXPECT_EQ(fake_->CreatedCount(kDiaUnit), 2);
  EXPECT_TRUE(Ad(kDiaUnit)->IsLoaded());
}

TEST_F(AdManagerTest, ReportsFromAdvertisementsNotShownGrantNothing) {
  AdManager& a = Ads();
  Ad(kDiaUnit)->Earn();  // loaded, never shown
  Ad(kDiaUnit)->Close();
  EXPECT_EQ(G().GetDia(), 0);
  EXPECT_EQ(fake_->CreatedCount(kDiaUnit), 1);
  a.HandleUserEarnedReward({1, "x"});  // nothing has been shown yet
  EXPECT_EQ(G().GetDia(), 0);

  // One that failed to show was never seen: a reward reported for it is not paid.
  ASSERT_TRUE(a.WatchRewardedAd("Reward_Dia100"));
  Ad(kDiaUnit)->FailToShow("no window");
  EXPECT_TRUE(H().Logged("HandleRewardedAdFailedToShow event received with message 444: no window"));
  Ad(kDiaUnit)->Earn();
  EXPECT_EQ(G().GetDia(), 0);
}

TEST_F(AdManagerTest, ALateRewardPaysItsOwnPlacementNotTheOneShownSince) {
  int won = 35, doubled = 0;
  AdManager& a = Ads();
  a.SetDropCoinHandlers([&] { return won; }, [&] { ++doubled; });
  FakeRewardedAd* dia = Ad(kDiaUnit);
  ASSERT_TRUE(a.WatchRewardedAd("Reward_Dia100"));
  dia->Close();  // closed first; its reward comes late
  ASSERT_TRUE(a.WatchRewardedAd("DropCoin2x"));
  EXPECT_EQ(a.m_szCurrentPlacement, "DropCoin2x");
  dia->Earn();
  EXPECT_EQ(G().GetDia(), 10);
  EXPECT_EQ(G().GetCoin(), 0);
  EXPECT_EQ(doubled, 0);

  // The coin drop's own reward: twice what it won, then its next turn.
  Ad(kCoinUnit)->Complete();
  EXPECT_EQ(G().GetCoin(), 70);
  EXPECT_EQ(doubled, 1);
  EXPECT_EQ(G().GetDia(), 10);
}

TEST_F(AdManagerTest, ContinueRevivesOrEndsTheFight) {
  int revived = 0, gameOver = 0;
  eng::GameObject* fight = H().world().CreateObject("PlayManager");
  auto* owner = fight->AddScript<eng::Script>();
  AdManager& a = Ads();
  a.SetContinueHandlers([&] { ++revived; }, [&] { ++gameOver; }, owner);
  ASSERT_TRUE(a.WatchRewardedAd("Continue"));
  Ad(kContinueUnit)->Complete();
  EXPECT_EQ(revived, 1);
  EXPECT_EQ(gameOver, 0);
  EXPECT_FALSE(Shown("MsgPanel"));

  // Nothing loaded: the game over starts and "adsnot" shows, in the same call.
  fake_->SetLoadOutcome(kContinueUnit, FakeAdService::LoadOutcome::Failed);
  ASSERT_TRUE(a.WatchRewardedAd("Continue"));
  Ad(kContinueUnit)->Close();  // skipped, which ends the fight; the reload fails, no retry follows
  EXPECT_EQ(revived, 1);
  EXPECT_EQ(gameOver, 1);
  EXPECT_FALSE(Shown("MsgPanel"));
  EXPECT_FALSE(a.WatchRewardedAd("Continue"));
  EXPECT_EQ(gameOver, 2);
  EXPECT_TRUE(NotReadyShown());
  EXPECT_EQ(fake_->CreatedCount(kContinueUnit), 3);  // the first, the one shown second, the failed reload
}

// A continue advertisement that ends without paying leaves the fighter down: the fight ends,
// once, whatever the SDK reports after.
TEST_F(AdManagerTest, AContinueAdvertisementThatDoesNotPayEndsTheFightOnce) {
  struct Case {
    const char* name;
    void (*script)(FakeRewardedAd&);
  };
  const Case cases[] = {
      {"skipped", [](FakeRewardedAd& ad) { ad.Close(); }},
      {"skipped twice", [](FakeRewardedAd& ad) { ad.Close(); ad.Close(); }},
      {"failed to show, then closed", [](FakeRewardedAd& ad) { ad.FailToShow(); ad.Close(); }},
      {"closed, then a late reward", [](FakeRewardedAd& ad) { ad.Close(); ad.Earn(); }},
  };
  AdManager& a = Ads();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int revived = 0, gameOver = 0;
    a.SetContinueHandlers([&] { ++revived; }, [&] { ++gameOver; });
    FakeRewardedAd* ad = Ad(kContinueUnit);
    ASSERT_TRUE(a.WatchRewardedAd("Continue"));
    c.script(*ad);
    EXPECT_EQ(revived, 0);
    EXPECT_EQ(gameOver, 1);
  }
  // The other placements only reload when skipped.
  int gameOver = 0;
  a.SetContinueHandlers([] {}, [&] { ++gameOver; });
  ASSERT_TRUE(a.WatchRewardedAd("Reward_Dia100"));
  Ad(kDiaUnit)->Close();
  EXPECT_EQ(gameOver, 0);
}

TEST_F(AdManagerTest, RewardsOfAClosedSceneAreDroppedSafely) {
  int revived = 0, coins = 0;
  eng::GameObject* scene = H().world().CreateObject("Scene");
  auto* owner = scene->AddScript<eng::Script>();
  AdManager& a = Ads();
  a.SetContinueHandlers([&] { ++revived; }, [] {}, owner);
  a.SetDropCoinHandlers([&] { return ++coins; }, [] {}, owner);
  ASSERT_TRUE(a.WatchRewardedAd("Continue"));
  H().world().Destroy(scene);
  H().Step(1);
  Ad(kContinueUnit)->Complete();
  ASSERT_TRUE(a.WatchRewardedAd("DropCoin2x"));
  Ad(kCoinUnit)->Complete();
  EXPECT_EQ(revived, 0);
  EXPECT_EQ(coins, 0);
  EXPECT_EQ(G().GetCoin(), 0);
  EXPECT_TRUE(H().Logged("belonged to a closed scene"));
}

TEST_F(AdManagerTest, UnknownPlacementsAndUnreadyOnes) {
  AdManager& a = Ads();
  EXPECT_FALSE(a.WatchRewardedAd("Reward_Dia1000"));
  EXPECT_FALSE(Shown("MsgPanel"));  // a key without a placement says nothing

  // A load still under way: "adsnot" now, the advertisement once it arrives.
  fake_->SetLoadOutcome(kDiaUnit, FakeAdService::LoadOutcome::Pending);
  ASSERT_TRUE(a.WatchRewardedAd("Reward_Dia100"));
  Ad(kDiaUnit)->Close();
  EXPECT_FALSE(a.WatchRewardedAd("Reward_Dia100"));
  EXPECT_TRUE(NotReadyShown());
  Ad(kDiaUnit)->FinishLoad(true);
  EXPECT_TRUE(H().Logged("HandleRewardedAdLoaded event received 111"));
  EXPECT_TRUE(a.WatchRewardedAd("Reward_Dia100"));
  EXPECT_TRUE(H().Logged("HandleRewardedAdOpening event received 333"));
}

TEST_F(AdManagerTest, AskedBeforeItsFirstFrameItSetsItselfUp) {
  EXPECT_TRUE(AdManager::Instance()->WatchRewardedAd("Reward_Dia100"));
  EXPECT_EQ(fake_->initializeCalls, 1);
}

TEST_F(AdManagerTest, SurvivesSceneChangesAndASecondOneRemovesItself) {
  eng::World& w = H().world();
  w.RegisterScene({"Other", [](eng::World& wo) { wo.CreateObject("Thing"); }});
  AdManager& a = Ads();
  a.ShowBanner(true);
  ASSERT_TRUE(w.LoadScene("Other"));
  H().Step(2);
  ASSERT_EQ(AdManager::SafeInstance(), &a);
  EXPECT_TRUE(fake_->banner()->shown);  // a change of scene leaves the banner as it was
  EXPECT_TRUE(a.WatchRewardedAd("Reward_Dia100"));

  eng::GameObject* o = w.CreateObject("AdManager2");
  eng::Handle<AdManager> second(o->AddScript<AdManager>());
  H().Step(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(AdManager::Instance(), &a);
  EXPECT_EQ(fake_->initializeCalls, 1);
}

// ---------------------------------------------------------------- the local placeholder

class LocalAdTest : public test::GlobalStoreTest {};

TEST_F(LocalAdTest, PlaceholderCountsDownInRealTimeAndPaysOnce) {
  AdManager* a = AdManager::Instance();
  H().Step(1);
  ASSERT_NE(a->service(), nullptr);
  EXPECT_EQ(H().world().Service<core::AdService>(), nullptr);  // its own, not the world's
  EXPECT_FALSE(a->WatchRewardedAd("Reward_Dia100"));           // still loading
  H().StepSeconds(core::LocalAdService::kLoadSeconds + 0.1f);
  ASSERT_TRUE(a->WatchRewardedAd("Reward_Dia100"));
  H().Step(1);
  EXPECT_TRUE(H().Find("AdPlaceholder") && H().Find("AdPlaceholder")->activeInHierarchy());
  EXPECT_EQ(test::LabelText(H(), "AdCountdown"), "Your reward in 3");

  // The game may stand still meanwhile (a fight's death effect): the countdown does not.
  H().world().SetTimeScale(0);
  H().StepSeconds(1.5f);
  EXPECT_EQ(test::LabelText(H(), "AdCountdown"), "Your reward in 2");
  EXPECT_EQ(G().GetDia(), 0);
  H().StepSeconds(1.6f);
  EXPECT_EQ(H().Find("AdPlaceholder"), nullptr);
  EXPECT_EQ(G().GetDia(), 10);
  H().StepSeconds(2);
  EXPECT_EQ(G().GetDia(), 10);

  // The next one loaded after the close; skipping it pays nothing.
  ASSERT_TRUE(a->WatchRewardedAd("Reward_Dia100"));
  H().Step(1);
  ASSERT_TRUE(test::ClickButton(H(), "AdSkipButton"));
  H().Step(1);
  EXPECT_EQ(H().Find("AdPlaceholder"), nullptr);
  H().StepSeconds(4);
  EXPECT_EQ(G().GetDia(), 10);
}

TEST_F(LocalAdTest, BannerShowsAtTheTopRightOnlyWhenAsked) {
  AdManager* a = AdManager::Instance();
  a->Init();
  eng::GameObject* banner = H().Find("AdBanner");
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->activeInHierarchy());
  a->ShowBanner(true);
  EXPECT_TRUE(banner->activeInHierarchy());
  eng::GameObject* panel = H().Find("AdBannerPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_GT(panel->position().x, 0);
  EXPECT_GT(panel->position().y, 0);
  a->ShowBanner(false);
  EXPECT_FALSE(banner->activeInHierarchy());
}

}  // namespace
