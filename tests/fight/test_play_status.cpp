// The player's status panel: level text and experience fill at the ends of the level table,
// the bars' fills, the special-move button's three looks, and the enemy face's grant and timeout.
#include "engine/ui/image.h"
#include "test_play_fixture.h"

namespace {

using namespace playtest;

TEST(PlayStatus, LevelTextAndExperienceFill) {
  // A level's fill is its share of the way from the previous entry to its own: level 1 with 5
  // points gives (5 - 3) / (10 - 3) = 2/7, and level 9 with 450 gives (450 - 300) / (600 - 300) =
  // 0.5. Level 0 counts from zero.
  const std::array<int, 10> t{3, 10, 20, 30, 40, 60, 90, 150, 300, 600};
  EXPECT_EQ(fight::LevelText(0), "Lv.0");
  EXPECT_EQ(fight::LevelText(9), "Lv.9") << "level 9 is not the top: the top is 10";
  EXPECT_EQ(fight::LevelText(10), "Lv.MAX");
  EXPECT_FLOAT_EQ(fight::ExpFill(0, 0, t), 0);
  EXPECT_FLOAT_EQ(fight::ExpFill(0, 3, t), 1);
  EXPECT_FLOAT_EQ(fight::ExpFill(1, 5, t), 2.0f / 7);
  EXPECT_FLOAT_EQ(fight::ExpFill(9, 450, t), 0.5f);  // the last entry of the table
  EXPECT_FLOAT_EQ(fight::ExpFill(10, 9999, t), 1);   // never reads past it
  EXPECT_FLOAT_EQ(fight::ExpFill(11, 0, t), 1);
}

class StatusTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    Open();
  }
  bool Shown(const eng::Handle<eng::GameObject>& o) { return o->activeSelf(); }
};

TEST_F(StatusTest, SpecialButtonLooksByMeterHPAndDifficulty) {
  struct Case {
    float ki, hp;
    int difficult;
    bool overlay, button, flash;
  };
  const float full = PlayManager::FullKi();
  // The overlay follows the meter alone, while the flash also needs enough HP: at difficulty 4 a
  // full meter with 3.9 HP shows the overlay but neither button, and 4 HP brings the flash.
  const Case cases[] = {
      {0, 100, 4, false, true, false},         {full, 100, 4, true, false, true},
      {full + 50, 100, 4, true, false, true},  {full, 3.9f, 4, true, false, false},
      {full, 4, 4, true, false, true},         {10, 15, 1, false, false, false},
      {10, 16, 1, false, true, false},
  };
  // The same panel serves every case, so ShowPlayerHP has to switch looks off as well as on; the
  // step from a full meter to 10 checks that.
  for (const Case& c : cases) {
    main->m_iDifficult = c.difficult;
    u->m_iSpecialKi = c.ki;
    u->m_fHP = c.hp;
    pm->ShowPlayerHP();
    EXPECT_EQ(Shown(pm->m_pPlayerSkillBarFlash), c.overlay) << c.ki << " " << c.hp;
    EXPECT_EQ(Shown(pm->m_pSkillButton), c.button) << c.ki << " " << c.hp;
    EXPECT_EQ(Shown(pm->m_pSkillButtonFlash), c.flash) << c.ki << " " << c.hp;
  }
  // Out-of-range values must be clamped: twice the full meter still fills to 1, and negative HP to
  // 0.
  u->m_iSpecialKi = full * 2;
  u->m_fHP = -5;
  pm->ShowPlayerHP();
  EXPECT_FLOAT_EQ(pm->m_pPlayerSkillBar->fillAmount(), 1);
  EXPECT_FLOAT_EQ(pm->m_pPlayerHPBar->fillAmount(), 0);
}

TEST_F(StatusTest, TheTopLevelShowsMaxAndAFullBar) {
  const size_t f = static_cast<size_t>(g->m_iSelectCharacter);
  // Levels and experience are stored masked, so a test writes them through Mask.
  g->m_iLevel[f] = g->Mask(core::Global::kTopLevel);
  pm->ShowPlayerHP();
  EXPECT_EQ(pm->m_pLevel->text, "Lv.MAX");
  EXPECT_FLOAT_EQ(pm->m_pPlayerExpBar->fillAmount(), 1);
  g->m_iLevel[f] = g->Mask(9);
  g->m_iExp[f] = g->Mask(450);
  pm->ShowPlayerHP();
  EXPECT_EQ(pm->m_pLevel->text, "Lv.9");
  EXPECT_FLOAT_EQ(pm->m_pPlayerExpBar->fillAmount(), 0.5f);
}

TEST_F(StatusTest, EnemyFaceGrantedOnTheTwelfthRequestAndGoneAfter142Frames) {
  // Eleven requests are refused; the twelfth is granted and sets the count back to 0. The bar then
  // shows 30 of 60, or 0.5.
  for (int i = 0; i < 11; ++i) EXPECT_FALSE(pm->SetFace(3, 30, 60)) << i;
  EXPECT_TRUE(pm->SetFace(3, 30, 60));
  EXPECT_EQ(pm->m_iFaceRequest, 0);
  EXPECT_TRUE(pm->m_pEnemyFace->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(pm->m_pEnemyHPBar->fillAmount(), 0.5f);
  pm->m_steps.face = {};  // count the calls by hand
  // Call 141 still shows the face and call 142 hides it, which pins the limit from both sides.
  for (int i = 0; i < 141; ++i) pm->ProcFace();
  EXPECT_TRUE(pm->m_bFaceShow);
  pm->ProcFace();
  EXPECT_FALSE(pm->m_bFaceShow);
  EXPECT_FALSE(pm->m_pEnemyFace->gameObject()->activeSelf());
}

TEST_F(StatusTest, SetHPFillsTheHudBar) {
  gm->SetHP(0, 0);
  EXPECT_FLOAT_EQ(pm->m_pPlayerHPBar->fillAmount(), 0);
  gm->SetHP(0, PlayManager::FullHP());
  EXPECT_FLOAT_EQ(pm->m_pPlayerHPBar->fillAmount(), 1);
}

}  // namespace
