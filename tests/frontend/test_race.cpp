// The dog race driven frame by frame on the manual clock: bets and refusals, the scripted race
// to its finish with the payout stored, the finish freeze on real time, the way back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/global.h"
#include "core/ui_kit.h"
#include "core/msg_box.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "frontend/race/race_bg.h"
#include "frontend/race/race_scene.h"
#include "harness/harness.h"
#include "harness/ui_harness.h"

namespace {

namespace fs = std::filesystem;
using Op = eng::AudioRequest::Op;

class RaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> seq{0};
    dir_ = fs::temp_directory_path() / ("brawler-race-" + std::to_string(getpid()) + "-" + std::to_string(seq++));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    NewRun();
  }
  // A new run of the game over the same stored file.
  void NewRun() {
    h_.reset();
    eng::Prefs::Shared().Flush();  // the last run's saves are on disk before this one reads
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>(dir_ / "prefs.json"));
    h_ = std::make_unique<test::Harness>();
    h().world().RegisterScene({frontend::kRaceScene, frontend::BuildRaceScene});
    h().world().RegisterScene({"Loading", [](eng::World& w) { w.CreateObject("LoadingRoot"); }});
    G().m_iSOUND = 1;
    G().m_iBGM = 1;
  }
  void TearDown() override {
    h_.reset();
    eng::Prefs::SetShared(nullptr);
    eng::Random::Shared().ClearQueues();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  test::Harness& h() { return *h_; }
  static core::Global& G() { return *core::Global::Instance(); }

  RaceBg& OpenRace(int coins) {
    G().AddCoin(coins - G().GetCoin());
    h().world().LoadScene(frontend::kRaceScene);
    h().Step(1);
    RaceBg* r = h().world().FindScript<RaceBg>();
    EXPECT_NE(r, nullptr);
    return *r;
  }

  // Coins as a new run of the game reads them from the disk; ends this world.
  int StoredCoins() {
    NewRun();
    return G().GetCoin();
  }

  float DogX(const RaceBg& r, int i) { return r.m_pDog[i]->gameObject()->localPosition.x; }
  bool BetsShown(const RaceBg& r) {
    return std::all_of(r.m_pBet.begin(), r.m_pBet.end(), [](auto& b) { return b->activeInHierarchy(); });
  }
  std::string Message() { return test::LabelText(h(), "MsgSubject"); }
  bool MessageShown() {
    eng::GameObject* p = h().Find("MsgPanel");
    return p && p->activeInHierarchy();
  }
  int Played(std::string_view clip) { return h().audio().Count(Op::Play, clip); }

  fs::path dir_;
  std::unique_ptr<test::Harness> h_;
};

// What one race looked like from outside, frame by frame.
struct RaceLog {
  int frames = 0;
  int wrapsSeen = 0;
  float finishX[RaceBg::kDogs]{};  // dog positions when the freeze began
  bool finishTileShown = false;
  bool betsHiddenThroughout = true;
  bool jostledBack = false;    // some dog ran backwards before the finish runs
  bool jostleInBounds = true;  // and every dog kept within -145..15 meanwhile
};

RaceLog RunRace(test::Harness& h, RaceBg& r) {
  RaceLog log;
  bool frozenSeen = false;
  float last[RaceBg::kDogs];
  for (int i = 0; i < RaceBg::kDogs; ++i) last[i] = r.m_pDog[i]->gameObject()->localPosition.x;
  for (; log.frames < 4000 && r.racing(); ++log.frames) {
    h.Step(1);
    for (int i = 0; i < RaceBg::kDogs; ++i) {
      const float x = r.m_pDog[i]->gameObject()->localPosition.x;
      if (r.m_iBgCount >= 1 && r.m_iBgCount < RaceBg::kFinishRunWrap) {
        if (x < last[i]) log.jostledBack = true;
        if (x < dog::kBackLimit || x > dog::kFrontLimit) log.jostleInBounds = false;
      }
      last[i] = x;
    }
    log.wrapsSeen = std::max(log.wrapsSeen, r.m_iBgCount);
    if (r.racing() && r.m_pBet[0]->activeSelf()) log.betsHiddenThroughout = false;
    if (!frozenSeen && h.time().timeScale == 0) {
      frozenSeen = true;
      for (int i = 0; i < RaceBg::kDogs; ++i) log.finishX[i] = r.m_pDog[i]->gameObject()->localPosition.x;
      log.finishTileShown = r.m_pBg[2]->spriteName() == "race_2";
    }
  }
  return log;
}

void ExpectMultipliersAreAPermutation(const RaceBg& r) {
  std::multiset<int> seen(r.m_iBetX.begin(), r.m_iBetX.end());
  EXPECT_EQ(seen, (std::multiset<int>{2, 4, 8, 16, 32}));
  for (int i = 0; i < RaceBg::kDogs; ++i)
    EXPECT_EQ(r.m_pBetX[i]->GetText(), "x " + std::to_string(r.m_iBetX[i]));
}

TEST_F(RaceTest, OpeningShowsCoinsShuffledMultipliersPromptAndMusic) {
  eng::Random::Shared().Seed(7);
  RaceBg& r = OpenRace(450);
  EXPECT_EQ(test::LabelText(h(), "CoinText"), "450");
  ExpectMultipliersAreAPermutation(r);
  EXPECT_TRUE(r.m_pSelectPubbyMsg->activeInHierarchy());
  EXPECT_TRUE(BetsShown(r));
  EXPECT_EQ(r.m_pBg[0]->spriteName(), "race_0");
  EXPECT_EQ(r.m_pBg[2]->spriteName(), "race_1");
  EXPECT_EQ(h().audio().Count(Op::Play, "race_bg"), 1);
  for (int i = 0; i < RaceBg::kDogs; ++i) EXPECT_FLOAT_EQ(DogX(r, i), RaceBg::kResetX);
}

// A seeded draw, played to its end: the winner leads at the finish, the stake is gone and the
// payout (if any) is added and stored.
TEST_F(RaceTest, SeededRaceRunsFrameByFrameToItsFinishAndSettlesTheBet) {
  eng::Random::Shared().Seed(20240611);
  RaceBg& r = OpenRace(300);
  ASSERT_TRUE(test::ClickButton(h(), "Bet2"));
  EXPECT_EQ(Played("select2"), 1);
  EXPECT_EQ(G().GetCoin(), 200);
  EXPECT_EQ(G().m_iUseCoin, 100);
  EXPECT_EQ(test::LabelText(h(), "CoinText"), "200");
  EXPECT_EQ(r.m_iSelect, 2);
  ASSERT_GE(r.m_iFinishSelect, 0);
  ASSERT_LT(r.m_iFinishSelect, RaceBg::kDogs);
  const int winner = r.m_iFinishSelect;
  const int multiplier = r.m_iBetX[2];
  // Only the chosen dog's arrow; no bet controls, so no second stake.
  for (int i = 0; i < RaceBg::kDogs; ++i) EXPECT_EQ(r.m_pArrow[i]->activeSelf(), i == 2);
  EXPECT_FALSE(test::ClickButton(h(), "Bet1"));

  RaceLog log = RunRace(h(), r);
  ASSERT_FALSE(r.racing()) << "the race never ended";
  EXPECT_EQ(log.wrapsSeen, RaceBg::kFinishWraps);
  EXPECT_TRUE(log.finishTileShown);
  EXPECT_TRUE(log.betsHiddenThroughout);
  EXPECT_TRUE(log.jostledBack);
  EXPECT_TRUE(log.jostleInBounds);
  EXPECT_FLOAT_EQ(log.finishX[winner], dog::kWinnerMark);
  for (int i = 0; i < RaceBg::kDogs; ++i) {
    if (i != winner) {
      EXPECT_LT(log.finishX[i], log.finishX[winner]) << "dog " << i;
    }
  }
  EXPECT_EQ(Played("race_go"), 1);
  // Every picture the race shows is in the generated art.
  EXPECT_FALSE(h().Logged("sprite")) << h().log().front();

  const bool won = winner == 2;
  const int expected = 200 + (won ? multiplier * 100 : 0);
  EXPECT_EQ(Played(won ? "race_win" : "race_lose"), 1);
  EXPECT_EQ(Played(won ? "race_lose" : "race_win"), 0);
  EXPECT_TRUE(MessageShown());
  EXPECT_EQ(Message(), won ? "Your dog won! Coins: " + std::to_string(multiplier * 100)
                           : "Your dog lost. Better luck next time!");
  EXPECT_EQ(G().GetCoin(), expected);
  // Reset for the next bet.
  EXPECT_TRUE(BetsShown(r));
  EXPECT_TRUE(r.m_pSelectPubbyMsg->activeInHierarchy());
  EXPECT_EQ(r.m_pBg[2]->spriteName(), "race_1");
  EXPECT_FLOAT_EQ(r.m_pBg[0]->gameObject()->localPosition.x, 0);
  for (int i = 0; i < RaceBg::kDogs; ++i) EXPECT_FLOAT_EQ(DogX(r, i), RaceBg::kResetX);
  ExpectMultipliersAreAPermutation(r);
  EXPECT_EQ(test::LabelText(h(), "CoinText"), core::FormatCount(expected));
  EXPECT_EQ(StoredCoins(), expected);
}

// The draw forced through the shared generator: the winner with each multiplier, and a loser.
TEST_F(RaceTest, PaysTheMultiplierTimesTheStakeOnlyToTheDrawnDog) {
  struct Case {
    int bet, winner;
  };
  for (Case c : {Case{4, 4}, Case{0, 3}, Case{1, 1}}) {
    SCOPED_TRACE("bet " + std::to_string(c.bet) + " winner " + std::to_string(c.winner));
    RaceBg& r = OpenRace(100);
    eng::Random::Shared().QueueInt(c.winner);  // the next int drawn is the winner
    r.OnClickSelect(c.bet);
    ASSERT_EQ(r.m_iFinishSelect, c.winner);
    const int payout = c.bet == c.winner ? r.m_iBetX[c.bet] * 100 : 0;
    EXPECT_EQ(G().GetCoin(), 0);
    RunRace(h(), r);
    ASSERT_FALSE(r.racing());
    EXPECT_EQ(G().GetCoin(), payout);  // no stake returned on top
  }
}

TEST_F(RaceTest, WinningWithThirtyTwoAddsThreeThousandTwoHundred) {
  RaceBg& r = OpenRace(100);
  const int dog32 = static_cast<int>(std::find(r.m_iBetX.begin(), r.m_iBetX.end(), 32) - r.m_iBetX.begin());
  ASSERT_LT(dog32, RaceBg::kDogs);
  eng::Random::Shared().QueueInt(dog32);
  r.OnClickSelect(dog32);
  RunRace(h(), r);
  EXPECT_EQ(G().GetCoin(), 3200);
  EXPECT_EQ(StoredCoins(), 3200);
}

TEST_F(RaceTest, ABetNeedsOneHundredCoins) {
  {
    RaceBg& r = OpenRace(99);
    ASSERT_TRUE(test::ClickButton(h(), "Bet0"));
    EXPECT_EQ(Played("select2"), 1);
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(Message(), "You need at least 100 coins to play.");
    EXPECT_FALSE(r.racing());
    EXPECT_EQ(G().GetCoin(), 99);
    EXPECT_EQ(G().m_iUseCoin, 0);
    h().Step(120);  // nothing starts later either
    EXPECT_TRUE(BetsShown(r));
    EXPECT_TRUE(r.m_pSelectPubbyMsg->activeInHierarchy());
    for (int i = 0; i < RaceBg::kDogs; ++i) EXPECT_FLOAT_EQ(DogX(r, i), RaceBg::kResetX);
  }
  EXPECT_EQ(StoredCoins(), 99);

  RaceBg& r = OpenRace(100);
  ASSERT_TRUE(test::ClickButton(h(), "Bet3"));
  EXPECT_TRUE(r.racing());
  EXPECT_EQ(G().GetCoin(), 0);
  EXPECT_EQ(StoredCoins(), 0);  // the stake is stored the moment it is taken
}

TEST_F(RaceTest, ABetOnNoSuchDogIsRefused) {
  RaceBg& r = OpenRace(500);
  r.OnClickSelect(5);
  r.OnClickSelect(-1);
  EXPECT_FALSE(r.racing());
  EXPECT_EQ(G().GetCoin(), 500);
  EXPECT_TRUE(h().Logged("no dog 5"));
}

TEST_F(RaceTest, FinishFreezesGameTimeForOneAndAHalfRealSecondsThenRestoresIt) {
  RaceBg& r = OpenRace(100);
  r.OnClickSelect(1);
  ASSERT_TRUE(h().RunUntil([&] { return h().time().timeScale == 0; }, 4000));
  const double realStart = h().time().realtimeSinceStartup;
  const double gameStart = h().time().time;
  float x[RaceBg::kDogs];
  for (int i = 0; i < RaceBg::kDogs; ++i) x[i] = DogX(r, i);
  const int64_t fixedStart = h().time().fixedStepCount;
  int frames = 0;
  while (h().time().timeScale == 0 && frames < 1000) {
    h().Step(1);
    ++frames;
    if (h().time().timeScale != 0) break;
    for (int i = 0; i < RaceBg::kDogs; ++i) {
      ASSERT_FLOAT_EQ(DogX(r, i), x[i]) << "dog " << i << " moved";
    }
  }
  const double held = h().time().realtimeSinceStartup - realStart;
  EXPECT_GE(held, 1.5 - 1e-6);
  EXPECT_LE(held, 1.5 + h().frameTime() + 1e-6);
  EXPECT_FLOAT_EQ(h().time().timeScale, 1);
  EXPECT_EQ(h().time().time, gameStart);  // no game time passed meanwhile
  EXPECT_EQ(h().time().fixedStepCount, fixedStart);
  EXPECT_TRUE(r.racing());
  h().Step(3);
  EXPECT_NEAR(h().time().time - gameStart, 3 * h().frameTime(), 1e-5);
  EXPECT_GT(DogX(r, 0), x[0]);  // the run-off is under way
}

TEST_F(RaceTest, BackButtonAsksForTheTitle) {
  RaceBg& r = OpenRace(100);
  (void)r;
  ASSERT_TRUE(test::ClickButton(h(), "BackButton"));
  EXPECT_EQ(Played("select2"), 1);
  EXPECT_EQ(G().m_szNextScene, "Title");
  h().Step(3);
  EXPECT_EQ(h().world().activeSceneName(), "Loading");
}

TEST_F(RaceTest, TheKeyboardPicksADogBetsAndGoesBack) {
  RaceBg& r = OpenRace(300);
  eng::EventSystem& es = eng::EventSystem::Ensure(h().world());
  auto key = [&](eng::KeyCode k) {
    h().Tap(k);
    h().Step(1);
  };
  ASSERT_EQ(es.selected(), test::FindButton(h(), "Bet0")) << "the first dog's bet is selected at the start";
  key(eng::KeyCode::DownArrow);
  ASSERT_EQ(es.selected(), test::FindButton(h(), "Bet1"));
  key(eng::KeyCode::Return);
  EXPECT_EQ(r.m_iSelect, 1);
  EXPECT_EQ(G().GetCoin(), 200);
  RunRace(h(), r);
  ASSERT_TRUE(BetsShown(r));
  if (MessageShown()) key(eng::KeyCode::Return);  // the result's OK
  h().Step(1);
  EXPECT_FALSE(MessageShown());
  EXPECT_EQ(es.selected(), test::FindButton(h(), "Bet1")) << "the selection comes back to the dog bet on";
  key(eng::KeyCode::UpArrow);
  key(eng::KeyCode::UpArrow);
  ASSERT_EQ(es.selected(), test::FindButton(h(), "BackButton"));
  key(eng::KeyCode::Return);
  EXPECT_EQ(G().m_szNextScene, "Title");
}

// Leaving during the freeze forfeits the stake and must not leave the next scene frozen.
TEST_F(RaceTest, LeavingDuringTheFreezeLeavesTheNextSceneRunning) {
  RaceBg& r = OpenRace(100);
  r.OnClickSelect(0);
  ASSERT_TRUE(h().RunUntil([&] { return h().time().timeScale == 0; }, 4000));
  ASSERT_TRUE(test::ClickButton(h(), "BackButton"));
  ASSERT_TRUE(h().RunUntil([&] { return h().world().activeSceneName() == "Loading"; }, 30));
  EXPECT_FLOAT_EQ(h().time().timeScale, 1);
  EXPECT_EQ(G().GetCoin(), 0);
}

TEST_F(RaceTest, ReplayWithoutABetUsesTheLastSelectionAndWinner) {
  RaceBg& r = OpenRace(100);
  ASSERT_EQ(r.m_iSelect, 0);
  ASSERT_EQ(r.m_iFinishSelect, 0);
  const int payout = r.m_iBetX[0] * 100;
  r.InitRaceStart();
  EXPECT_EQ(G().GetCoin(), 100);  // no stake
  r.InitRaceStart();              // a second replay while one runs is ignored
  RunRace(h(), r);
  ASSERT_FALSE(r.racing());
  EXPECT_EQ(G().GetCoin(), 100 + payout);
}

}  // namespace
