// The battle loop in the arcade scene: its per-frame order, the freeze-and-slow effect against
// the pause, the projectile registry and its pool, fighter creation with skins, and the HP,
// death, stand and reset operations.
#include <algorithm>
#include <string>
#include <vector>

#include "core/msg_box.h"
#include "engine/pool.h"
#include "fight/enemy/enemy.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/jang/jang.h"
#include "fight/pool/p_manager.h"
#include "test_play_fixture.h"

namespace {

using namespace playtest;
using fight::Jang;

// Every test starts in the arcade scene with play already live, since Open waits for the black
// overlay to go. Tests of the opening itself, or of another scene, use FightTest directly.
class PlayManagerTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    Open();
  }
  // An enemy of the scene's list standing on the ground line -100 at x.
  fight::Enemy* EnemyAt(float x) {
    return fight::EnemyManager::Instance()->AddEnemy(0, static_cast<int>(x), -100, 100, 1, 0, 2, 0);
  }
  // Counts the pool's projectiles in use, which can differ from JangList if an object is dropped
  // from the list without being given back.
  int ActiveJangs() const { return fight::PManager::Instance()->m_pPool->activeCount(fight::PManager::kPoolJang); }
};

TEST_F(PlayManagerTest, EveryFrameRunsTheFiveStepsInOrder) {
  std::vector<std::string> order;
  // Wraps a step so that it records its name and then runs the real one, so the frame does its
  // normal work. The real step is captured by value, because m_steps is overwritten with the
  // wrappers built from it.
  auto spy = [&](const char* name, std::function<void()> real) {
    return [&order, name, real] {
      order.emplace_back(name);
      real();
    };
  };
  PlayManager::FrameSteps& s = pm->m_steps;
  s = {spy("time effect", s.slowMotion), spy("projectile clean-up", s.jang), spy("input", s.key),
       spy("runner step", s.stage), spy("face timeout", s.face)};
  // Two frames show that the order repeats and that no step runs twice or is skipped in the
  // second.
  h->Step(2);
  const std::vector<std::string> frame{"time effect", "projectile clean-up", "input", "runner step", "face timeout"};
  std::vector<std::string> two = frame;
  two.insert(two.end(), frame.begin(), frame.end());
  EXPECT_EQ(order, two);
}

TEST_F(PlayManagerTest, TheStepsDoTheirWorkInThatFrame) {
  // A spent projectile goes, a held key walks, the camera follows and the face times out, all
  // within one frame of the battle loop.
  pm->AddJang(1, 0, 0, -65, 6, 0, -105, 0.01f, 1);
  // One fixed step uses up the 0.01 s of life. It only marks the projectile as spent; the entry
  // stays in the list until a frame of the battle loop removes it.
  h->StepFixed(1);
  ASSERT_FALSE(pm->JangList.front()->m_bJangLife);
  pm->m_bFaceShow = true;
  // One frame past the limit, so the very next face step has to hide it.
  pm->m_iFaceTime = PlayManager::kFaceShowFrames + 1;
  h->Press(eng::KeyCode::RightArrow);
  // With fixed steps held the fighter does not travel, but frames still route the key, so m_iMove
  // turns to 2.
  HoldSteps(true);
  h->Step(1);
  EXPECT_TRUE(pm->JangList.empty());
  EXPECT_EQ(u->m_iMove, 2);
  EXPECT_FALSE(pm->m_bFaceShow);
}

TEST_F(PlayManagerTest, FreezeThenSlowMotionOnRealTimeAndThePauseOutlastsIt) {
  pm->InitSlowMotion();
  EXPECT_FLOAT_EQ(h->time().timeScale, 0);
  h->StepSeconds(0.25f);
  pm->InitSlowMotion();  // a second start neither restarts nor prolongs it
  // 0.55 s have passed since the first start, and the freeze has given way to the slow phase at
  // 0.6.
  h->StepSeconds(0.3f);
  EXPECT_EQ(pm->m_iSlowMotion, 2);
  EXPECT_FLOAT_EQ(h->time().timeScale, 0.6f);
  gm->OnClickPauseButton();
  EXPECT_FLOAT_EQ(h->time().timeScale, 0);
  // The effect counts real time, so it runs out even while the pause holds game time at 0. When it
  // ends it gives up only its own hold on the time scale, and the pause stays until the play
  // button.
  h->StepSeconds(2.2f);
  EXPECT_EQ(pm->m_iSlowMotion, 0);
  EXPECT_FLOAT_EQ(h->time().timeScale, 0) << "the end of the slow motion must not un-pause";
  gm->OnClickPlayButton();
  EXPECT_FLOAT_EQ(h->time().timeScale, 1);

  // Resuming during the slow motion keeps it going.
  pm->InitSlowMotion();
  h->StepSeconds(0.6f);
  gm->OnClickPauseButton();
  gm->OnClickPlayButton();
  // The pause and the effect keep separate claims on the time scale, so ending the pause brings
  // back 0.6 and not 1.
  EXPECT_FLOAT_EQ(h->time().timeScale, 0.6f);
}

TEST_F(PlayManagerTest, DeathStopsPlayOnceAndStartsTheEffect) {
  pm->SetDeath(1);
  EXPECT_TRUE(u->m_bDeathFlag);
  EXPECT_FLOAT_EQ(u->m_fHP, 0);
  EXPECT_FALSE(gm->m_bPlayGame);
  EXPECT_EQ(pm->m_iSlowMotion, 1);
  h->StepSeconds(0.6f);
  pm->SetDeath(1);  // already dead: nothing, the effect goes on
  // Phase 2 is the slow part. Had the second call started the effect again, it would be back in
  // phase 1, the freeze.
  EXPECT_EQ(pm->m_iSlowMotion, 2);

  pm->InitContinue();
  EXPECT_TRUE(gm->m_bPlayGame);
  EXPECT_FALSE(u->m_bDeathFlag);
  EXPECT_FLOAT_EQ(u->m_fHP, PlayManager::FullHP());
  // A continue fills the special meter as well as the HP, unlike InitArcadeReset(true), which
  // empties the meter.
  EXPECT_FLOAT_EQ(u->m_iSpecialKi, PlayManager::FullKi());
  EXPECT_TRUE(u->m_bFlashFlag);
}

TEST_F(PlayManagerTest, TheContinuePopupRevivesAndItsRefusalEndsTheGame) {
  pm->SetDeath(1);
  core::MsgBox::Instance()->OnClickContinueButton();
  EXPECT_TRUE(gm->m_bPlayGame);
  EXPECT_FALSE(u->m_bDeathFlag);
  EXPECT_EQ(g->m_iContinueCount, 1);
  core::MsgBox::Instance()->OnClickContinueCancelButton();
  // Real time runs ahead of game time during the freeze and the 0.6 phase, so more than 5 real
  // seconds are needed.
  h->StepSeconds(7);  // 5 s of game time, the slow motion of the death included
  EXPECT_EQ(g->m_szNextScene, core::kTitleScene) << "the refused continue leads through GAME OVER to the title";
}

TEST_F(PlayManagerTest, ProjectilesGoBackToTheirPoolOnePerFrame) {
  for (int i = 0; i < 3; ++i) pm->AddJang(1, 0, 0, -65, 6, 0, -105, 1, 1);
  pm->AddJang(1, 1, 0, -65, 6, 0, -105, 1, 1);  // fighters 1 and 2 throw nothing
  pm->AddJang(2, 2, 0, -65, 6, 0, -105, 1, 1);
  ASSERT_EQ(pm->JangList.size(), 3u);
  EXPECT_FALSE(pm->IsJang(2));
  std::vector<eng::GameObject*> objects;
  for (auto& j : pm->JangList) {
    // All three are spent at once, so the counts of 2, 1 and 0 after each frame show that the
    // clean-up takes one entry per frame.
    j->m_bJangLife = false;
    objects.push_back(j->gameObject());
  }
  EXPECT_EQ(ActiveJangs(), 3);
  h->Step(1);
  EXPECT_EQ(pm->JangList.size(), 2u);
  h->Step(1);
  EXPECT_EQ(pm->JangList.size(), 1u);
  h->Step(1);
  EXPECT_TRUE(pm->JangList.empty());
  EXPECT_FALSE(pm->IsJang(1));
  EXPECT_EQ(ActiveJangs(), 0);
  // Returned, not destroyed: the next throw reuses one of them.
  pm->AddJang(1, 0, 0, -65, 6, 0, -105, 1, 1);
  EXPECT_NE(std::find(objects.begin(), objects.end(), pm->JangList.front()->gameObject()), objects.end());
}

TEST_F(PlayManagerTest, ProjectileFliesHitsOnceAndItsDamageFollowsTheThrowersPower) {
  u->m_fJangPower = 7;
  fight::Enemy* first = EnemyAt(92);
  ASSERT_NE(first, nullptr);
  const int hp = first->m_iHP;  // the table's, for the difficulty
  pm->AddJang(1, 0, 100, -65, 8, 0, -100, 1, 2);
  Jang* j = pm->JangList.front().get();
  EXPECT_EQ(j->gameObject()->GetScriptInChildren<eng::SpriteRenderer>(true)->sortingOrder, 100);
  // The throw starts at x 100 and moves 8, landing on the enemy at 92 in its first step. The
  // damage of 7 comes from m_fJangPower.
  h->StepFixed(1);
  EXPECT_FLOAT_EQ(j->m_fPX, 92);  // 8 a step toward -x
  EXPECT_EQ(first->m_iHP, hp - 7);
  EXPECT_FALSE(j->m_bJangLife);
  // Spent: it may still fly until the loop takes it back, but never hits again.
  j->m_bJangLife = false;
  HoldSteps(false);
  fight::Enemy* next = EnemyAt(76);
  ASSERT_NE(next, nullptr);
  // Stepping by hand takes it from 92 through 84 and 76 to 68, right across the second enemy at
  // 76. Both enemies are of the same kind, so hp is the starting value for each.
  for (int i = 0; i < 3; ++i) j->FixedUpdate();
  EXPECT_EQ(next->m_iHP, hp);
}

TEST_F(PlayManagerTest, TheStepItsTimeRunsOutStillTests) {
  // 200 a step from 0 toward +x, 0.03 s to live: the second step runs it out.
  struct Case {
    float enemyX;
    int damage;
  };
  // The projectile stands at 200 after the first step and at 400 after the second, when its time
  // ends. An enemy at 400 must still be hit; one at 600 would need a third step, which is called
  // below but must do nothing.
  for (const Case c : {Case{400, Jang::kDefaultDamage}, Case{600, 0}}) {
    SCOPED_TRACE(c.enemyX);
    // Removes the enemy of the previous case, which would otherwise stand in the line of flight.
    fight::EnemyManager::Instance()->Release();
    fight::Enemy* e = EnemyAt(c.enemyX);
    ASSERT_NE(e, nullptr);
    const int hp = e->m_iHP;
    u->m_fJangPower = 0;  // no projectile power: the default damage
    pm->AddJang(1, 0, 0, -65, 200, 0, -100, 0.03f, 1);
    // The newest entry is taken from the back, because no frame runs between the cases and the
    // spent projectile of the first one may still be in the list.
    Jang* j = pm->JangList.back().get();
    for (int i = 0; i < 3; ++i) j->FixedUpdate();
    EXPECT_FALSE(j->m_bJangLife);
    EXPECT_EQ(hp - e->m_iHP, c.damage);
  }
}

TEST_F(PlayManagerTest, SkinTemplatesAndTheirFallback) {
  struct Case {
    int fighter, skin;
    const char* path;
    bool logged;
  };
  // A skin of -1 means none and gives the plain template. A skin the fighter does not have also
  // gives the plain template, but logs it: fighter 2 has no skin 0, and fighter 0 has no skin 5.
  const Case cases[] = {
      {0, -1, "CharPrefabs/Brask", false},   {0, 0, "CharPrefabs/BraskSkin0", false},
      {1, 1, "CharPrefabs/TolvekSkin1", false}, {2, -1, "CharPrefabs/Halvo", false},
      {2, 0, "CharPrefabs/Halvo", true},     {0, 5, "CharPrefabs/Brask", true},
      {1, 2, "CharPrefabs/Tolvek", true},
  };
  for (const Case& c : cases) {
    g->m_iSkinEquip[c.fighter] = c.skin;
    // The log is emptied for each case, or a message from an earlier fallback would count for the
    // later ones.
    h->ClearLog();
    EXPECT_EQ(pm->CharPath(c.fighter), c.path) << c.fighter << "/" << c.skin;
    EXPECT_EQ(h->Logged("has no skin"), c.logged) << c.fighter << "/" << c.skin;
    g->m_iSkinEquip[c.fighter] = -1;
  }
  // An index past the three fighters gives an empty path, not another fighter's template.
  EXPECT_EQ(pm->CharPath(3), "");
}

TEST_F(PlayManagerTest, AddUserReplacesTheFighterOfThatIndexAndItsProjectile) {
  pm->AddJang(1, 0, 0, -65, 6, 0, -105, 1, 1);
  eng::GameObject* old = u->gameObject();
  User* again = pm->AddUser(0, -105, -2, 1, 1, 1, 0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->m_iCharacterType, 1);
  // After this u points to the destroyed fighter, so the remaining checks use again and the
  // manager's own entry.
  EXPECT_TRUE(old->IsDestroyed());
  EXPECT_TRUE(pm->JangList.empty());
  // The projectile is given back within AddUser, with no frame needed. It would otherwise outlive
  // the fighter that threw it.
  EXPECT_EQ(ActiveJangs(), 0);
  EXPECT_EQ(pm->m_sMyUser.get(), again);
  h->Step(1);
  EXPECT_EQ(pm->UserList.size(), 1u);
  EXPECT_TRUE(pm->IsStandOrDie());
}

TEST_F(PlayManagerTest, IsStandOrDieCountsOnlyLiveFighters) {
  User* second = pm->AddUser(50, -105, -2, 2, 1, 1, 0);
  ASSERT_NE(second, nullptr);
  // Fixed steps are held so that the fighters' own step cannot change the walking state set next.
  HoldSteps(true);
  second->SetMove(2);
  EXPECT_FALSE(pm->IsStandOrDie());
  h->world().Destroy(second->gameObject());
  h->Step(1);
  EXPECT_TRUE(pm->IsStandOrDie()) << "a destroyed fighter's entry must not count against the rest";
}

TEST_F(PlayManagerTest, HPCapResetAndStand) {
  u->m_fHP = 150;
  pm->AddHP(500);
  EXPECT_FLOAT_EQ(pm->GetHP(), PlayManager::FullHP());

  u->m_fHP = 40;
  u->m_iSpecialKi = 30;
  u->gameObject()->localPosition = {300, -140, -2};
  // Both forms are the same call with a different flag. With false the fighter goes back to the
  // start at -137, -105 and keeps its HP and meter; with true the HP is filled and the meter drops
  // to 0.
  pm->InitArcadeReset(false);
  EXPECT_FLOAT_EQ(u->gameObject()->localPosition.x, -137);
  EXPECT_FLOAT_EQ(u->gameObject()->localPosition.y, -105);
  EXPECT_FLOAT_EQ(u->m_fHP, 40);
  EXPECT_FLOAT_EQ(u->m_iSpecialKi, 30);
  pm->InitArcadeReset(true);
  EXPECT_FLOAT_EQ(u->m_fHP, PlayManager::FullHP());
  EXPECT_FLOAT_EQ(u->m_iSpecialKi, 0);

  HoldSteps(true);
  u->SetMove(2);
  // The black overlay stops play and puts a walking fighter back to standing, so it does not walk
  // on behind the black.
  gm->InitBlackShow();
  EXPECT_EQ(u->m_iMove, 0);
  EXPECT_FALSE(gm->m_bPlayGame);
  u->SetMove(5);
  pm->InitStand();
  EXPECT_EQ(u->m_iMove, 5) << "a jump finishes by itself";
}

TEST_F(PlayManagerTest, TheBlackOverlayNeverStandsAFighterWithNoHP) {
  HoldSteps(true);
  // Both values are tried with HP at 0, so a lack of HP alone has to keep the fighter down, even
  // when the death flag is not set.
  for (bool dead : {true, false}) {
    // The state is written directly instead of through SetMove, so the fighter is lying without
    // any other effect of a state change.
    u->m_iMove = 9;  // lying
    u->m_cDamageType = core::Global::_DAMAGE_TYPE_3;
    u->m_bDeathFlag = dead;
    u->m_fHP = 0;
    gm->InitBlackShow();
    EXPECT_EQ(u->m_iMove, 9) << dead;
  }
}

}  // namespace

namespace {

using namespace playtest;

TEST_F(FightTest, SurvivalStartsAtTwoHundredWithFixedCameraLimits) {
  // The fixture sets arcade mode, so survival has to come from opening this scene.
  Open("Survival");
  EXPECT_TRUE(g->m_bSurvivalMode);
  EXPECT_FLOAT_EQ(u->gameObject()->localPosition.x, 200);
  fight::BackGround* bg = fight::BackGround::Instance();
  EXPECT_TRUE(bg->m_bGameOver);
  EXPECT_FLOAT_EQ(bg->m_fLimitX1, 0);
  EXPECT_FLOAT_EQ(bg->m_fLimitX2, 400);
  EXPECT_EQ(gm->m_iWave, 1);
  eng::GameObject* piece = h->Find("StageBg0");
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->activeSelf()) << "the survival street shows the first stage's scenery";
  // Walking left from 200 for four seconds pushes the view toward its lower limit of 0, where a
  // missing clamp would show.
  h->Press(eng::KeyCode::LeftArrow);
  h->StepSeconds(4);
  EXPECT_GE(bg->m_pCamera->position().x, 0) << "the view never leaves the survival street";
  EXPECT_LE(bg->m_pCamera->position().y, fight::BackGround::kLimitY);
}

TEST_F(FightTest, TheFightStartsBehindBlackForOneSecondWithInputOff) {
  // Open is not used, because it waits until play is live and would run past the black second
  // under test.
  ASSERT_TRUE(h->world().LoadScene("Game"));
  h->Step(1);
  gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_FALSE(gm->m_bPlayGame);
  EXPECT_TRUE(gm->m_pBlack->gameObject()->activeSelf());
  // 0.9 s is just short of the full second, so play must still be off. The wait after it allows
  // 120 frames for the overlay to go.
  h->StepSeconds(0.9f);
  EXPECT_FALSE(gm->m_bPlayGame);
  ASSERT_TRUE(h->RunUntil([&] { return gm->m_bPlayGame; }, 120));
  EXPECT_FALSE(gm->m_pBlack->gameObject()->activeSelf());
  EXPECT_TRUE(gm->m_pGameUI->activeSelf());
}

}  // namespace

namespace {

using namespace playtest;

TEST_F(FightTest, BrasksFirstSkillThrowsOneProjectileThatFliesAndGoesBack) {
  // Written before Open, because the scene creates the fighter with the level it finds. The field
  // holds a masked value, so a plain 2 must not be stored.
  g->m_iLevel[0] = g->Mask(2);
  Open();
  ASSERT_EQ(u->m_iCharacterType, 0);
  u->m_iSpecialKi = PlayManager::FullKi();
  gm->ButtonS(0);
  EXPECT_EQ(u->m_iAttackType, core::Global::_ATTACK_SKILL1_1);
  EXPECT_LT(u->m_iSpecialKi, PlayManager::FullKi()) << "the skill costs meter";
  // The skill starts at once, but the projectile leaves later in the move, so the meter is already
  // paid when the list is still empty.
  ASSERT_TRUE(h->RunUntil([&] { return !pm->JangList.empty(); }, 120)) << "no projectile thrown";
  fight::Jang* j = pm->JangList.front().get();
  const float x0 = j->gameObject()->localPosition.x;
  const float ki = u->m_iSpecialKi;
  gm->ButtonS(0);  // one in flight: the button does nothing
  // The meter must not change, which shows that the refused press costs nothing as well as
  // throwing nothing.
  EXPECT_FLOAT_EQ(u->m_iSpecialKi, ki);
  h->StepFixed(5);
  // Five fixed steps at 6 units each carry it 30 units toward +x.
  EXPECT_FLOAT_EQ(j->gameObject()->localPosition.x, x0 + 5 * 6);
  ASSERT_TRUE(h->RunUntil([&] { return pm->JangList.empty(); }, 600)) << "the projectile never ran out";
  // The object is switched off and kept by the pool, which is why j can still be read after its
  // list entry is gone.
  EXPECT_FALSE(j->gameObject()->activeSelf());
  EXPECT_FALSE(j->gameObject()->IsDestroyed());
}

}  // namespace
