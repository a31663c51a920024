// Whole fights, headless, on the game's fighter and enemy art: a scripted fighter beats
// one enemy of every kind; enemies beat an idle fighter, who is offered a continue once per
// death, gets up with full HP after taking it, and reaches the game over and the title after
// declining it or with no continue left. The popup's advertisement button, with a scripted
// advertising SDK: the reward revives once, no advertisement or a skipped one ends the fight.
// Every wait has a frame limit, so a soft lock fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/ad_manager.h"
#include "core/global.h"
#include "core/localization.h"
#include "core/msg_box.h"
#include "core/platform/ad_service.h"
#include "core/scene_names.h"
#include "engine/file_io.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "fight/anim/anim_writer.h"
#include "fight/enemy/enemy.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/hud/game_manager.h"
#include "fight/play/play_manager.h"
#include "fight/stage/back_ground.h"
#include "fight/test_enemy_fixture.h"
#include "fight/test_user_fixture.h"
#include "fight/user/user.h"
#include "frontend/repro/report.h"
#include "frontend/repro/repro_options.h"
#include "frontend/scenes.h"
#include "harness/harness.h"
#include "harness/scratch_data_dir.h"
#include "harness/ui_harness.h"

namespace {

namespace fs = std::filesystem;
using fight::Enemy;
using fight::EnemyManager;
using fight::User;

class ContinueRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = eng::Resources::Root();
    root_ = data.path() / "res";
    fs::copy(previousRoot_, root_, fs::copy_options::recursive);
    // Fighter 0 and every enemy kind on the game's own art; a resource not there yet stands in
    // as the small fixture of the fight tests.
    Write("Character/0.Brask/brask", fight::WriteFrameAni(usertest::Ani()));
    Write("Character/0.Brask/brask_col", fight::WriteColTable(usertest::Col()));
    for (int k = 0; k < Enemy::kKindCount; ++k) {
      Write(Enemy::AniPath(k), fight::WriteFrameAni(enemytest::Ani()));
      Write(Enemy::AniPath(k) + "_col", fight::WriteColTable(enemytest::Col()));
    }
    eng::Resources::SetRoot(root_);
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>(data.path() / "prefs.json"));
    // Runs are counted in frames: each save lands before the frame goes on, as a one-time popup
    // waits for its flag to be on disk.
    eng::Prefs::SetWriteThroughForTests(true);
    // The level-up popups have been seen: a kill's level-up must not stop these fights.
    for (const char* key : {"LV1VIEW", "LV2VIEW", "LV3VIEW", "LV4VIEW"}) eng::Prefs::Shared().SetInt(key, 1);
    h = std::make_unique<test::Harness>();
    frontend::RegisterGameScenes(h->world());

    frontend::ReproOptions o;
    o.fighter = 0;
    o.seed = 11;
    o.hasSeed = true;
    std::string error;
    ASSERT_TRUE(frontend::PrepareRun(h->world(), o, "Game", error)) << error;
    ASSERT_TRUE(h->world().LoadScene("Game"));
    ASSERT_TRUE(h->RunUntil([&] { return Live(); }, 1200)) << "the fight never became live";
    em = EnemyManager::Instance();
    pm = fight::PlayManager::Instance();
    u = pm->m_sMyUser.get();
    g = core::Global::Instance();
    ASSERT_TRUE(em && u && g);
    em->Release();  // the stage's own enemies; each test brings its own
  }
  void TearDown() override {
    h.reset();
    eng::Prefs::SetWriteThroughForTests(false);
    eng::Prefs::SetShared(nullptr);
    eng::Resources::ClearTemplates();
    eng::Resources::SetRoot(previousRoot_);
  }
  // Only where the game has no such resource.
  void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (fs::exists(root_ / path)) return;
    ASSERT_TRUE(eng::WriteFileAtomic(root_ / path, std::string(bytes.begin(), bytes.end())));
  }
  bool Live() const {
    fight::GameManager* gm = fight::GameManager::Instance();
    return h->world().activeSceneName() == core::kGameScene && gm && gm->m_bPlayGame &&
           fight::PlayManager::Instance() && fight::PlayManager::Instance()->m_sMyUser;
  }
  bool PopupShown() {
    eng::GameObject* o = h->Find("ContinuePopup");
    return o && o->activeInHierarchy();
  }
  // Steps until `done`, counting each time the continue popup opens; false after `limit` frames.
  template <class F>
  bool Run(F done, int limit) {
    for (int i = 0; i < limit; ++i) {
      h->Step(1);
      const bool shown = PopupShown();
      if (shown && !popupWasShown_) ++popupOpens;
      popupWasShown_ = shown;
      if (done()) return true;
    }
    return false;
  }
  // Enemies that beat an idle fighter: three of the strongest common kind around it.
  void Attackers() {
    const int x = static_cast<int>(u->gameObject()->localPosition.x);
    for (int dx : {40, 45, -40}) em->AddEnemy(4, x + dx, -105, 500, 1, 0, 2, 0);
  }

  test::ScratchDataDir data;
  fs::path root_, previousRoot_;
  std::unique_ptr<test::Harness> h;
  EnemyManager* em = nullptr;
  fight::PlayManager* pm = nullptr;
  User* u = nullptr;
  core::Global* g = nullptr;
  int popupOpens = 0;
  bool popupWasShown_ = false;
};

TEST_F(ContinueRunTest, AScriptedFighterBeatsOneEnemyOfEachKind) {
  const int coins = g->GetCoin();
  for (int kind = 0; kind < Enemy::kKindCount; ++kind) {
    SCOPED_TRACE(kind);
    const int x = static_cast<int>(u->gameObject()->localPosition.x) + 60;
    Enemy* e = em->AddEnemy(kind, x, -105, 8, 1, 0, 2, 0);
    ASSERT_TRUE(e);
    const int kills = em->m_iKillCount;
    int frame = 0;
    // The fighter keeps out of harm, stands just left of the enemy on its line and punches.
    const bool beaten = Run(
        [&] {
          u->m_iLifeTime = 1;
          // The stage's stops send their own enemies as the fighter moves on: they leave the
          // list unrewarded, so the only kill is this kind's.
          for (const auto& other : em->EnemyList)
            if (Enemy* o = other.get(); o && o != e && o->m_cLife != 0) o->m_cLife = 0;
          // Nor do their stops hold the view, which would keep the fighter from its enemy.
          if (fight::BackGround* bg = fight::BackGround::Instance()) {
            bg->m_bScrollStop = false;
            bg->m_fLimitX1 = -100000;
            bg->m_fLimitX2 = 100000;
          }
          if ((u->m_iMove == User::kStand || u->m_iMove == User::kAttack) && e->m_cLife == 1) {
            eng::Vec3& p = u->gameObject()->localPosition;
            if (u->m_iMove == User::kStand) {
              p.x = e->m_iX - 30;
              p.y = e->m_iBADAKY;
              u->m_iBADAKY = e->m_iBADAKY;
              u->m_iDir = 1;
            }
          }
          if (++frame % 4 == 0)
            h->Press(eng::KeyCode::Z);
          else
            h->Release(eng::KeyCode::Z);
          return em->m_iKillCount > kills;
        },
        6000);
    ASSERT_TRUE(beaten) << "kind " << kind << " still in action " << e->m_iAction << " with " << e->m_iHP
                        << " HP, life " << e->m_cLife;
    h->Release(eng::KeyCode::Z);
    EXPECT_TRUE(h->RunUntil([&] { return em->EnemyList.empty(); }, 5)) << "taken off the list";
  }
  EXPECT_EQ(em->m_iKillCount, Enemy::kKindCount);
  EXPECT_EQ(g->GetCoin(), coins + 10 * Enemy::kKindCount);
  EXPECT_EQ(popupOpens, 0);
  const nlohmann::json j = nlohmann::json::parse(frontend::BuildRunReport(h->world()));
  EXPECT_EQ(j["kills"], Enemy::kKindCount);
  EXPECT_TRUE(j["enemies"].empty());
}

TEST_F(ContinueRunTest, DeathOffersOneContinueThatRevivesThenGivingUpEndsAtTheTitle) {
  g->m_iContinueCount = 0;
  g->m_iContinueCountMax = 10;
  u->m_fHP = 20;
  Attackers();
  // The report lists the live enemies.
  const nlohmann::json j = nlohmann::json::parse(frontend::BuildRunReport(h->world()));
  ASSERT_EQ(j["enemies"].size(), 3u);
  EXPECT_EQ(j["enemies"][0]["kind"], 4);
  EXPECT_EQ(j["enemies"][0]["hp"], em->EnemyList[0]->m_iHP);
  for (const char* key : {"x", "y", "action"}) EXPECT_TRUE(j["enemies"][0].contains(key)) << key;

  ASSERT_TRUE(Run([&] { return PopupShown(); }, 6000)) << "the fighter never fell: move " << u->m_iMove;
  EXPECT_TRUE(u->m_bDeathFlag);
  EXPECT_EQ(u->m_cDamageType, 10) << "lying";
  eng::Image* hpBar = fight::GameManager::Instance()->m_pHPBar.get();
  ASSERT_TRUE(hpBar);
  EXPECT_FLOAT_EQ(hpBar->fillAmount(), 0);
  Run([] { return false; }, 300);  // it lies on: the offer is not repeated
  EXPECT_EQ(popupOpens, 1) << "offered once while it lies";

  // Continue: back with full HP, up on its feet, blinking.
  em->Release();
  ASSERT_TRUE(test::ClickButton(*h, "ContinueButton"));
  EXPECT_EQ(g->m_iContinueCount, 1);
  EXPECT_FALSE(u->m_bDeathFlag);
  EXPECT_FLOAT_EQ(u->m_fHP, fight::PlayManager::FullHP());
  EXPECT_FLOAT_EQ(hpBar->fillAmount(), 1);
  ASSERT_TRUE(Run([&] { return u->m_iMove == User::kStand; }, 600)) << "never got up";
  EXPECT_TRUE(Live());

  // A live fighter cannot ask for another continue, by advertisement or otherwise.
  EXPECT_FALSE(pm->WatchContinueAd());
  pm->InitContinue();
  EXPECT_EQ(g->m_iContinueCount, 1);

  // Second death, declined: the game over, once, then the title.
  u->m_fHP = 20;
  Attackers();
  ASSERT_TRUE(Run([&] { return PopupShown(); }, 6000)) << "the fighter never fell again";
  EXPECT_EQ(popupOpens, 2);
  ASSERT_TRUE(test::ClickButton(*h, "ContinueCancelButton"));
  ASSERT_TRUE(Run([&] { return h->world().activeSceneName() == core::kTitleScene; }, 1200))
      << "the game over never reached the title";
  EXPECT_EQ(popupOpens, 2) << "no offer after giving up";
}

TEST_F(ContinueRunTest, NoContinueLeftGoesStraightToTheGameOver) {
  g->m_iContinueCount = 10;
  g->m_iContinueCountMax = 10;
  u->m_fHP = 20;
  Attackers();
  ASSERT_TRUE(Run([&] { return h->world().activeSceneName() == core::kTitleScene; }, 8000))
      << "stuck in move " << u->m_iMove;
  EXPECT_EQ(popupOpens, 0);
}

TEST_F(ContinueRunTest, TheContinueAdvertisementCountsAsAContinue) {
  core::AdManager::Instance()->Init();  // as the title leaves it; it loads while the fight runs
  g->m_iContinueCount = 0;
  g->m_iContinueCountMax = 10;
  u->m_fHP = 20;
  Attackers();
  ASSERT_TRUE(Run([&] { return PopupShown(); }, 6000));
  em->Release();
  // The local placeholder advertisement plays in real time and then pays.
  ASSERT_TRUE(pm->WatchContinueAd());
  ASSERT_TRUE(Run([&] { return !u->m_bDeathFlag; }, 2000)) << "the reward never came";
  EXPECT_EQ(g->m_iContinueCount, 1);
  EXPECT_FLOAT_EQ(u->m_fHP, fight::PlayManager::FullHP());
  EXPECT_FALSE(PopupShown());
  ASSERT_TRUE(Run([&] { return u->m_iMove == User::kStand; }, 600));
}

// The fight with the scripted SDK in place of the local placeholder; each test sets up the
// advertisements (Ads) once it has scripted their loads.
class ContinueAdRunTest : public ContinueRunTest {
 protected:
  void SetUp() override {
    ContinueRunTest::SetUp();
    if (HasFatalFailure()) return;
    h->world().SetService<core::AdService>(ads);
    g->m_iContinueCount = 0;
    g->m_iContinueCountMax = 10;
  }
  void Ads() {
    core::AdManager::Instance()->Init();
    ASSERT_EQ(ads->initializeCalls, 1) << "the placeholder service was set up before the scripted one";
  }
  // Beaten down by the attackers, who then leave; the continue popup is open.
  void Fall() {
    u->m_fHP = 20;
    Attackers();
    ASSERT_TRUE(Run([&] { return PopupShown(); }, 6000)) << "the fighter never fell: move " << u->m_iMove;
    em->Release();
  }
  bool Shown(const char* name) {
    eng::GameObject* o = h->Find(name);
    return o && o->activeInHierarchy();
  }
  core::FakeRewardedAd* ContinueAd() const { return ads->Last(core::AdManager::kContinueAdUnitId); }

  std::shared_ptr<core::FakeAdService> ads = std::make_shared<core::FakeAdService>();
};

TEST_F(ContinueAdRunTest, WatchingToTheEndRevivesTheFighterAsOneContinue) {
  Ads();
  Fall();
  ASSERT_TRUE(Shown("ContinueAdButton")) << "offered beside CONTINUE and GIVE UP";
  core::FakeRewardedAd* ad = ContinueAd();
  ASSERT_TRUE(test::ClickButton(*h, "ContinueAdButton"));
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(ad->showCalls, 1);
  EXPECT_FALSE(test::ClickButton(*h, "ContinueAdButton")) << "gone with the popup";
  core::MsgBox::Instance()->OnClickContinueAdButton();
  EXPECT_EQ(ad->showCalls, 1) << "one advertisement per offer";
  Run([] { return false; }, 30);  // the advertisement plays; the fighter lies on meanwhile
  EXPECT_TRUE(u->m_bDeathFlag);
  EXPECT_EQ(g->m_iContinueCount, 0);

  ad->Complete();
  EXPECT_FALSE(u->m_bDeathFlag);
  EXPECT_FLOAT_EQ(u->m_fHP, fight::PlayManager::FullHP());
  EXPECT_EQ(g->m_iContinueCount, 1);
  ad->Earn();  // a repeated report
  EXPECT_EQ(g->m_iContinueCount, 1);
  ASSERT_TRUE(Run([&] { return u->m_iMove == User::kStand; }, 600)) << "never got up";
  EXPECT_TRUE(Live());
  EXPECT_EQ(popupOpens, 1);
}

// No advertisement to show, or one the player skips: the fight ends as if the continue had
// been declined, at the title, without a revival or a second offer.
class ContinueAdUnpaidTest : public ContinueAdRunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ContinueAdUnpaidTest, EndsTheFightWithoutAContinue) {
  const bool notReady = GetParam();
  if (notReady) ads->SetLoadOutcome(core::AdManager::kContinueAdUnitId, core::FakeAdService::LoadOutcome::Failed);
  Ads();
  Fall();
  ASSERT_TRUE(test::ClickButton(*h, "ContinueAdButton"));
  EXPECT_FALSE(PopupShown());
  const std::string adsnot = core::Localization::Get("UITexts", "adsnot");
  if (notReady) {
    EXPECT_TRUE(Shown("MsgPanel"));
    EXPECT_EQ(test::LabelText(*h, "MsgSubject"), adsnot);
  } else {
    EXPECT_FALSE(Shown("MsgPanel"));
    core::FakeRewardedAd* ad = ContinueAd();
    ad->Close();  // SKIP
    ad->Earn();   // a stray report after it ended pays nothing
  }
  EXPECT_TRUE(u->m_bDeathFlag);
  ASSERT_TRUE(Run([&] { return h->world().activeSceneName() == core::kTitleScene; }, 1200))
      << "the game over never reached the title";
  EXPECT_EQ(g->m_iContinueCount, 0);
  EXPECT_EQ(popupOpens, 1);
}

INSTANTIATE_TEST_SUITE_P(NotReadyOrSkipped, ContinueAdUnpaidTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "NotReady" : "Skipped"; });

}  // namespace
