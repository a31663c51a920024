// The coin drop: turns and their rewards, the swing, paying for a drop and the coin's fall to a
// slot under the physics, collecting, doubling through the advertisement service, refusals, and
// that a seed repeats a fall exactly.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "core/ad_manager.h"
#include "core/boot/loading.h"
#include "core/global.h"
#include "core/ui_kit.h"
#include "core/localization.h"
#include "core/platform/ad_service.h"
#include "core/test_global_fixture.h"
#include "engine/random.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "frontend/coindrop/coin_drop_scene.h"
#include "frontend/coindrop/coin_object.h"
#include "frontend/coindrop/confetti_effect.h"
#include "frontend/coindrop/flag_animator.h"
#include "frontend/coindrop/game_controller.h"
#include "frontend/coindrop/physics_world_2d.h"
#include "frontend/coindrop/rigidbody_2d.h"
#include "harness/ui_harness.h"

namespace {

using core::AdManager;
using core::FakeAdService;
using eng::AudioRequest;
using frontend::BodyType2D;

constexpr const char* kCoinUnit = AdManager::kDropCoin2xAdUnitId;
constexpr int kMaxFallFrames = 60 * 30;

struct Landing {
  int slot = -1;
  bool won = false;
  int amount = 0;
  eng::Vec3 rest;
  int steps = 0;
  std::array<int, 5> drawn{};  // the turn's amounts per slot
};

class CoinDropTest : public test::GlobalStoreTest {
 protected:
  void SetUp() override {
    GlobalStoreTest::SetUp();
    Open(1234);
  }

  // The scene as the game opens it, with a scripted advertisement SDK and a seeded generator.
  void Open(uint64_t seed) {
    eng::Random::Shared().ClearQueues();
    eng::Random::Shared().Seed(seed);
    G().m_iBGM = 1;  // music and effects on, as the stored defaults have them
    G().m_iSOUND = 1;
    fake_ = std::make_shared<FakeAdService>();
    H().world().SetService<core::AdService>(fake_);
    H().world().RegisterScene({core::kLoadingScene, core::BuildLoadingScene});
    H().world().RegisterScene({frontend::kCoinDropScene, frontend::BuildCoinDropScene});
    ASSERT_TRUE(H().world().LoadScene(frontend::kCoinDropScene));
    H().Step(1);
    ASSERT_NE(GC(), nullptr);
  }

  GameController* GC() { return GameController::ins(); }
  eng::GameObject* Coin() { return GC()->currentCoin.get(); }
  CoinObject* CoinScript() { return Coin() ? Coin()->GetScript<CoinObject>() : nullptr; }
  bool DropEnabled() { return GC()->dropButton && GC()->dropButton->interactable; }
  bool PopupShown() { return GC()->popupPanel && GC()->popupPanel->activeInHierarchy(); }
  void SetCoins(int coins) { G().AddCoin(coins - G().GetCoin()); }

  void WaitForTurn() { ASSERT_TRUE(H().RunUntil([&] { return DropEnabled(); }, 120)); }

  // Drops the current coin and runs the physics until it lands. An empty slot starts the next
  // turn at once, so what the turn held is read before the drop.
  Landing DropAndLand() {
    Landing l;
    CoinObject* coin = CoinScript();
    EXPECT_NE(coin, nullptr);
    if (!coin) return l;
    eng::Handle<CoinObject> h(coin);
    const auto wins = GC()->slotWins;
    const auto amounts = GC()->slotAmounts;
    const int before = frontend::PhysicsWorld2D::For(H().world())->stepCount();
    EXPECT_TRUE(test::ClickButton(H(), "DropButton"));
    eng::Vec3 last;
    EXPECT_TRUE(H().RunUntil(
        [&] {
          if (h) last = h->gameObject()->position();
          return !h || h->isLanded;
        },
        kMaxFallFrames))
        << "the coin never reached a slot";
    l.slot = GC()->CollectedRewardIndex;
    l.won = wins[static_cast<size_t>(l.slot)] == 1;
    l.amount = amounts[static_cast<size_t>(l.slot)];
    l.drawn = amounts;
    EXPECT_EQ(PopupShown(), l.won);
    l.rest = last;
    l.steps = frontend::PhysicsWorld2D::For(H().world())->stepCount() - before;
    return l;
  }

  // Plays turns, paying for each, until the coin lands in a reward slot.
  Landing PlayUntilWin() {
    for (int turn = 0; turn < 40; ++turn) {
      WaitForTurn();
      Landing l = DropAndLand();
      if (l.won) return l;
      // An empty slot: no popup, and the next coin is already swinging.
      EXPECT_FALSE(PopupShown());
      EXPECT_TRUE(DropEnabled());
    }
    ADD_FAILURE() << "no reward slot reached in 40 drops";
    return {};
  }

  std::shared_ptr<FakeAdService> fake_;
};

TEST_F(CoinDropTest, EachTurnHoldsTwoRewardsOfTheRightSizeAndTheDropWaitsForThem) {
  EXPECT_FALSE(DropEnabled());  // the first turn's rewards are still appearing
  EXPECT_EQ(test::LabelText(H(), "DropCostText"), "100");
  EXPECT_EQ(H().audio().Count(AudioRequest::Op::Play, "dropcoin_bgm"), 1);
  SetCoins(100000);
  for (int turn = 0; turn < 6; ++turn) {
    SCOPED_TRACE(turn);
    WaitForTurn();
    H().Step(20);  // the rest of a reset turn's spawns
    int wins = 0;
    for (int i = 0; i < 5; ++i) {
      if (GC()->slotWins[i] == 1) {
        ++wins;
        EXPECT_GE(GC()->slotAmounts[i], 110);
        EXPECT_LE(GC()->slotAmounts[i], 200);
        EXPECT_EQ(GC()->RewardSlots[i].rewardType, RewardType::Gold);
        EXPECT_EQ(GC()->RewardSlots[i].rewardAmount, GC()->slotAmounts[i]);
        EXPECT_EQ(test::LabelText(H(), "RewardSpawn" + std::to_string(i + 1)), std::to_string(GC()->slotAmounts[i]));
      } else {
        EXPECT_EQ(GC()->slotAmounts[i], 0);
        EXPECT_EQ(GC()->RewardSlots[i].rewardType, RewardType::None);
        EXPECT_TRUE(GC()->rewardSpawnPosition[i]->children().empty());
      }
    }
    EXPECT_EQ(wins, 2);
    EXPECT_EQ(eng::Alive(GC()->m_szRewardList).size(), 2u);
    Landing l = DropAndLand();
    if (l.won) test::ClickButton(H(), "ClaimButton");
  }
  EXPECT_EQ(test::LabelText(H(), "TotalGoldText"), "0");
}

TEST_F(CoinDropTest, TheCoinSwingsTenUnitsAFrameBetweenTheLimits) {
  WaitForTurn();
  eng::GameObject* coin = Coin();
  EXPECT_EQ(coin->localPosition.y, 780);
  float last = coin->localPosition.x;
  float lo = last, hi = last;
  bool turnedRight = false;
  for (int f = 0; f < 200; ++f) {
    H().Step(1);
    const float x = coin->localPosition.x;
    EXPECT_LE(std::fabs(x - last), 10.0f);
    lo = std::min(lo, x), hi = std::max(hi, x);
    if (GC()->swingDirection == "Right") turnedRight = true;
    last = x;
  }
  EXPECT_TRUE(turnedRight);
  EXPECT_EQ(hi, 360);
  EXPECT_EQ(lo, -360);
  // The held coin does not fall.
  EXPECT_EQ(coin->localPosition.y, 780);
  EXPECT_EQ(coin->GetScript<frontend::Rigidbody2D>()->GetBodyType(), BodyType2D::Kinematic);
}

TEST_F(CoinDropTest, ADropPaysAHundredFallsIntoASlotAndPaysTheRewardOnce) {
  SetCoins(5000);
  G().ClearUseCoin();
  TakeFlushes();
  WaitForTurn();
  const int paidBefore = G().GetCoin();
  eng::Handle<CoinObject> first(CoinScript());
  ASSERT_TRUE(test::ClickButton(H(), "DropButton"));
  EXPECT_EQ(G().GetCoin(), paidBefore - 100);
  EXPECT_EQ(G().m_iUseCoin, 100);
  // Both reached the disk (two renames in a row may read as one change, so the values tell).
  EXPECT_GE(TakeFlushes(), 1);
  EXPECT_EQ(OnDiskReal("m_iCoin").value_or(-1), paidBefore - 100);
  EXPECT_EQ(OnDisk("m_iUseCoin").value_or(-1), 100);
  EXPECT_EQ(test::LabelText(H(), "CoinText"), core::FormatCount(paidBefore - 100));
  EXPECT_FALSE(DropEnabled());
  EXPECT_FALSE(test::ClickButton(H(), "DropButton"));  // no second charge while it falls
  EXPECT_EQ(G().GetCoin(), paidBefore - 100);
  // The coin falls from where the swing left it.
  H().Step(30);
  ASSERT_TRUE(first);
  EXPECT_LT(first->gameObject()->position().y, frontend::CoinDropLayout::kContainerY + 780 - 50);

  // Turns until a reward slot is hit, then collect it.
  H().RunUntil([&] { return !first || first->isLanded; }, kMaxFallFrames);
  Landing l;
  if (PopupShown()) {
    l.slot = GC()->CollectedRewardIndex;
    l.won = true;
    l.amount = GC()->slotAmounts[static_cast<size_t>(l.slot)];
    l.rest = first->gameObject()->position();
  } else {
    l = PlayUntilWin();
  }
  ASSERT_TRUE(l.won);
  // The coin is in the slot it reported.
  EXPECT_NEAR(l.rest.x, frontend::CoinDropLayout::kSlotX[l.slot], 100);
  EXPECT_LT(l.rest.y, frontend::CoinDropLayout::kDividerTop);
  ASSERT_TRUE(PopupShown());
  EXPECT_FALSE(DropEnabled());
  EXPECT_EQ(test::LabelText(H(), "RewardAmount"), std::to_string(l.amount));
  auto* fly = GC()->rewardSpawnPosition[static_cast<size_t>(l.slot)]->GetScriptInChildren<frontend::FlagAnimator>();
  ASSERT_NE(fly, nullptr);
  EXPECT_TRUE(fly->GetBool("isRewardFly"));

  // A bounce into the neighbouring slot changes nothing.
  eng::GameObject* other = H().Find("SlotTrigger" + std::to_string(l.slot == 4 ? 4 : l.slot + 2));
  CoinScript()->OnTriggerEnter2D(*other->GetScript<frontend::Collider2D>());
  EXPECT_EQ(GC()->CollectedRewardIndex, l.slot);

  const int before = G().GetCoin();
  TakeFlushes();
  ASSERT_TRUE(test::ClickButton(H(), "ClaimButton"));
  EXPECT_EQ(G().GetCoin(), before + l.amount);
  EXPECT_EQ(TakeFlushes(), 1);
  EXPECT_EQ(OnDiskReal("m_iCoin").value_or(-1), before + l.amount);
  EXPECT_FALSE(fly->GetBool("isRewardFly"));
  EXPECT_EQ(GC()->confetiEffect->playCount(), 1);
  EXPECT_TRUE(GC()->confetiEffect->isPlaying());
  // The next turn: popup gone, a new held coin at the start, the drop allowed again.
  EXPECT_FALSE(PopupShown());
  EXPECT_TRUE(DropEnabled());
  EXPECT_EQ(Coin()->localPosition.y, 780);
  EXPECT_LE(std::fabs(Coin()->localPosition.x), 10.0f);  // the new swing has taken its first step
  EXPECT_FALSE(CoinScript()->isLanded);
  GC()->ClaimReward();  // a second collect has nothing to pay
  EXPECT_EQ(G().GetCoin(), before + l.amount);
  H().Step(120);
  EXPECT_FALSE(GC()->confetiEffect->isPlaying());
}

TEST_F(CoinDropTest, TooFewCoinsIsRefusedWithAMessageAndExactlyAHundredIsEnough) {
  WaitForTurn();
  SetCoins(99);
  TakeFlushes();
  const float x = Coin()->localPosition.x;
  ASSERT_TRUE(test::ClickButton(H(), "DropButton"));
  EXPECT_EQ(G().GetCoin(), 99);
  EXPECT_EQ(TakeFlushes(), 0);
  eng::GameObject* msg = H().Find("MsgPanel");
  ASSERT_NE(msg, nullptr);
  EXPECT_TRUE(msg->activeInHierarchy());
  EXPECT_EQ(test::LabelText(H(), "MsgSubject"), core::Localization::Get("UITexts", "enoughcoin"));
  EXPECT_FALSE(GC()->isDropped);
  H().Step(2);
  EXPECT_NE(Coin()->localPosition.x, x);  // still swinging
  EXPECT_EQ(Coin()->GetScript<frontend::Rigidbody2D>()->GetBodyType(), BodyType2D::Kinematic);
  test::ClickButton(H(), "MsgYesButton");

  SetCoins(100);
  GC()->DropCoin();
  EXPECT_EQ(G().GetCoin(), 0);
  EXPECT_TRUE(GC()->isDropped);
  EXPECT_EQ(Coin()->GetScript<frontend::Rigidbody2D>()->GetBodyType(), BodyType2D::Dynamic);
}

TEST_F(CoinDropTest, TheVideoDoublesTheRewardOnceAndAMissingVideoLeavesThePopup) {
  SetCoins(10000);
  Landing l = PlayUntilWin();
  ASSERT_TRUE(l.won);
  const int before = G().GetCoin();

  // No video ready: the service says so; the popup stays and collecting still works.
  fake_->Last(kCoinUnit)->FinishLoad(false);
  ASSERT_FALSE(fake_->Last(kCoinUnit)->IsLoaded());
  ASSERT_TRUE(test::ClickButton(H(), "DoubleButton"));
  EXPECT_EQ(test::LabelText(H(), "MsgSubject"), core::Localization::Get("UITexts", "adsnot"));
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(G().GetCoin(), before);
  test::ClickButton(H(), "MsgYesButton");

  // A loaded one watched to the end: twice the amount, the next turn.
  fake_->Last(kCoinUnit)->FinishLoad(true);
  if (!fake_->Last(kCoinUnit)->IsLoaded()) {
    AdManager::Instance()->HandleRewardedAdFailedToLoad("retry");
  }
  ASSERT_TRUE(test::ClickButton(H(), "DoubleButton"));
  EXPECT_EQ(GC()->m_iGetCoin, l.amount);
  core::FakeRewardedAd* ad = fake_->Last(kCoinUnit);
  ASSERT_EQ(ad->showCalls, 1);
  TakeFlushes();
  ad->Complete();
  EXPECT_EQ(G().GetCoin(), before + 2 * l.amount);
  EXPECT_EQ(test::LabelText(H(), "ResultText"), "+" + core::FormatCount(2 * l.amount) + " COINS\n(DOUBLED)");
  EXPECT_EQ(TakeFlushes(), 1);
  EXPECT_FALSE(PopupShown());
  EXPECT_TRUE(DropEnabled());
  EXPECT_EQ(GC()->confetiEffect->playCount(), 1);
  // A repeated report pays nothing more, and collecting afterwards has nothing to pay.
  ad->Earn();
  GC()->ClaimReward();
  EXPECT_EQ(G().GetCoin(), before + 2 * l.amount);
}

TEST_F(CoinDropTest, TheKeyboardDropsCollectsAndSaysWhatEachDropBrought) {
  SetCoins(10000);
  eng::EventSystem& es = eng::EventSystem::Ensure(H().world());
  auto key = [&](eng::KeyCode k) {
    H().Tap(k);
    H().Step(1);
  };
  auto resultShown = [&] {
    eng::GameObject* o = H().Find("ResultText");
    return o && o->activeInHierarchy();
  };
  bool missed = false, won = false;
  for (int turn = 0; turn < 40 && !(missed && won); ++turn) {
    WaitForTurn();
    ASSERT_EQ(es.selected(), test::FindButton(H(), "DropButton")) << "Return drops the coin";
    const int coins = G().GetCoin();
    const auto wins = GC()->slotWins;
    const auto amounts = GC()->slotAmounts;
    eng::Handle<CoinObject> coin(CoinScript());
    key(eng::KeyCode::Return);
    ASSERT_EQ(G().GetCoin(), coins - 100);
    ASSERT_TRUE(H().RunUntil([&] { return !coin || coin->isLanded; }, kMaxFallFrames));
    const int slot = GC()->CollectedRewardIndex;
    if (wins[static_cast<size_t>(slot)] != 1) {
      missed = true;
      EXPECT_TRUE(resultShown());
      EXPECT_EQ(test::LabelText(H(), "ResultText").rfind("MISS", 0), 0u) << "a miss says so";
      continue;
    }
    if (won) {  // one collect is enough; pay the rest with the mouse
      ASSERT_TRUE(test::ClickButton(H(), "ClaimButton"));
      continue;
    }
    won = true;
    H().Step(1);
    ASSERT_EQ(es.selected(), test::FindButton(H(), "ClaimButton"));
    key(eng::KeyCode::RightArrow);
    EXPECT_EQ(es.selected(), test::FindButton(H(), "DoubleButton"));
    key(eng::KeyCode::LeftArrow);
    ASSERT_EQ(es.selected(), test::FindButton(H(), "ClaimButton"));
    key(eng::KeyCode::Return);
    EXPECT_EQ(G().GetCoin(), coins - 100 + amounts[static_cast<size_t>(slot)]);
    EXPECT_EQ(test::LabelText(H(), "ResultText"),
              "+" + core::FormatCount(amounts[static_cast<size_t>(slot)]) + " COINS");
    EXPECT_EQ(es.selected(), test::FindButton(H(), "DropButton")) << "the next drop is one Return away";
  }
  EXPECT_TRUE(missed && won) << "40 drops gave both a miss and a prize";
  // The result goes away after a while.
  H().StepSeconds(3);
  EXPECT_FALSE(resultShown());
}

TEST_F(CoinDropTest, ALateVideoRewardAfterCollectingPaysNothing) {
  SetCoins(10000);
  Landing l = PlayUntilWin();
  ASSERT_TRUE(l.won);
  const int before = G().GetCoin();
  ASSERT_TRUE(test::ClickButton(H(), "DoubleButton"));
  core::FakeRewardedAd* ad = fake_->Last(kCoinUnit);
  ASSERT_EQ(ad->showCalls, 1);
  GC()->ClaimReward();  // collected while the video was up
  EXPECT_EQ(G().GetCoin(), before + l.amount);
  eng::GameObject* coin = Coin();
  ad->Complete();
  EXPECT_EQ(G().GetCoin(), before + l.amount);
  EXPECT_EQ(Coin(), coin);  // no extra turn either
  EXPECT_TRUE(H().Logged("no reward waiting"));
}

TEST_F(CoinDropTest, OtherTriggersDoNotEndTheFall) {
  SetCoins(1000);
  WaitForTurn();
  // A tagged sensor across the whole board, between the coin and the slots.
  {
    eng::World::BuildScope scope(H().world());
    eng::GameObject* band = H().world().CreateObject("Band");
    band->tag = "Finish";
    band->localPosition = {0, 330, 0};
    auto* c = band->AddScript<frontend::Collider2D>();
    c->isTrigger = true;
    c->size = {1040, 60};
    band->AddScript<frontend::Rigidbody2D>()->bodyType = BodyType2D::Static;
  }
  eng::Handle<CoinObject> coin(CoinScript());
  test::ClickButton(H(), "DropButton");
  ASSERT_TRUE(H().RunUntil([&] { return coin->gameObject()->position().y < 250; }, 200));
  EXPECT_FALSE(coin->isLanded);
  ASSERT_TRUE(H().RunUntil([&] { return !coin || coin->isLanded; }, kMaxFallFrames));
  EXPECT_EQ(CoinObject::SlotOfTag("Finish"), -1);
  EXPECT_EQ(CoinObject::SlotOfTag("Slot05"), 4);
}

TEST_F(CoinDropTest, ASeedRepeatsTheTurnAndTheFallExactly) {
  SetCoins(1000);
  auto play = [&] {
    std::vector<Landing> out;
    for (int turn = 0; turn < 3; ++turn) {
      WaitForTurn();
      H().Step(7 * (turn + 1));  // drop from different points of the swing
      Landing l = DropAndLand();
      out.push_back(l);
      if (l.won) test::ClickButton(H(), "ClaimButton");
    }
    return out;
  };
  std::vector<Landing> a = play();
  Reopen();
  SetCoins(1000);
  Open(1234);
  std::vector<Landing> b = play();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].slot, b[i].slot);
    EXPECT_EQ(a[i].amount, b[i].amount);
    EXPECT_EQ(a[i].drawn, b[i].drawn);
    EXPECT_EQ(a[i].steps, b[i].steps);
    EXPECT_EQ(a[i].rest, b[i].rest);
  }
}

TEST_F(CoinDropTest, BackAsksForTheTitleAndLeavingMidFallIsClean) {
  SetCoins(1000);
  WaitForTurn();
  test::ClickButton(H(), "DropButton");
  H().Step(10);
  ASSERT_TRUE(test::ClickButton(H(), "BackButton"));
  EXPECT_EQ(H().audio().Count(AudioRequest::Op::Play, "select2"), 1);
  EXPECT_EQ(G().m_szNextScene, "title");
  H().world().RegisterScene({"Empty", [](eng::World&) {}});
  H().world().LoadScene("Empty");
  H().Step(5);
  EXPECT_EQ(GameController::ins(), nullptr);
  // The advertisement service no longer reaches the closed scene.
  fake_->Last(kCoinUnit)->Complete();
  EXPECT_EQ(G().GetCoin(), 900);
}

}  // namespace
