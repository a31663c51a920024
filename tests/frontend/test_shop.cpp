// Shop entries, stat panels, skin buttons and the small title-screen labels, driven through their
// buttons as a player would, against a real preferences store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_main.h"
#include "core/global.h"
#include "core/msg_box.h"
#include "core/test_global_fixture.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "frontend/shop/buy_item.h"
#include "frontend/shop/char_stat.h"
#include "frontend/shop/equip_item.h"
#include "frontend/shop/select_character.h"
#include "frontend/shop/shop_widgets.h"
#include "frontend/shop/status_labels.h"
#include "harness/ui_harness.h"

namespace {

using namespace frontend;

// These are the literal texts a player reads, so a change of wording fails the tests that compare
// them with Message.
constexpr const char* kPurchased = "Purchase complete!";
constexpr const char* kNotEnough = "Not enough coins or diamonds.";
constexpr const char* kCantBuy = "You can't buy this.";

class ShopTest : public test::GlobalStoreTest {
 protected:
  void SetUp() override {
    // The base class has to be set up first, because MakeCanvas needs the world that H() gives.
    GlobalStoreTest::SetUp();
    MakeCanvas();
  }
  void MakeCanvas() {
    canvas_ = H().world().CreateObject("Canvas");
    canvas_->AddScript<eng::Canvas>();
  }
  // A new run reading back what reached the disk.
  void Restart() {
    Reopen();
    // Only the canvas is made again. A test that wants widgets after a restart has to build them
    // itself, as the exchange test does in each round.
    MakeCanvas();
  }

  // The balance is reached through the difference: with 100 held and 590 wanted it adds 490, and
  // with more held than wanted it adds a negative amount.
  void SetDia(int n) { G().AddDia(n - G().GetDia()); }
  void SetCoin(int n) { G().AddCoin(n - G().GetCoin()); }
  // The ownership, stat and point arrays hold masked values, so a direct write has to go through
  // Mask. This makes the fighter owned without a purchase.
  void Own(int fighter) { G().m_iSelectChar[fighter] = G().Mask(1); }
  void SetStat(int kind, int fighter, int value) {
    // The kinds are numbered as in GetStatPoint: 0 for free points, 1 for HP, 2 for MP, and any
    // other value here means power. The reference matters, as a copy would leave the global state
    // unchanged.
    core::Global::FighterArray& a = kind == 0   ? G().m_iStatPoint
                                    : kind == 1 ? G().m_iStatHP
                                    : kind == 2 ? G().m_iStatMP
                                                : G().m_iStatPower;
    a[fighter] = G().Mask(value);
  }
  std::string Message() { return test::LabelText(H(), "MsgSubject"); }
  bool Shown(const std::string& name) {
    // A name that is not found reads as hidden, the same as an inactive object.
    eng::GameObject* o = H().Find(name);
    return o && o->activeInHierarchy();
  }
  int ShownPips(const std::string& row) {
    int n = 0;
    // Counts the lit pips from _0 to _9 without checking that they are the leftmost ones.
    for (int i = 0; i < 10; ++i) n += Shown(row + "_" + std::to_string(i));
    return n;
  }
  void Click(const std::string& name) { ASSERT_TRUE(test::ClickButton(H(), name)) << name; }

  eng::GameObject* canvas_ = nullptr;
};

// ---- exchange

TEST_F(ShopTest, ExchangeWithExactPriceSucceedsAndIsStored) {
  struct Case {
    int item, dia, coin;
  };
  for (Case c : std::vector<Case>{{6, 100, 1000}, {7, 590, 6000}, {8, 1100, 12000}, {9, 2300, 25000}, {10, 3000, 35000}}) {
    SCOPED_TRACE(c.item);
    // The balances of the previous round are still in the store after this, so both are set again
    // below.
    Restart();
    SetDia(c.dia);
    // Starting from 5 coins tells adding from overwriting: item 6 has to end at 1005, not 1000.
    SetCoin(5);
    // The two zeros are the coin and diamond prices. The exchange still charges 100 to 3000
    // diamonds, so its rate depends on the item number and not on this call.
    BuildBuyItem(H().world(), canvas_, 0, c.item, 0, 0, "EXCHANGE");
    H().Step(1);
    Click("BuyItem_0_" + std::to_string(c.item));
    EXPECT_EQ(Message(), kPurchased);
    EXPECT_EQ(G().GetDia(), 0);
    EXPECT_EQ(G().GetCoin(), 5 + c.coin);
    Restart();
    EXPECT_EQ(G().GetDia(), 0);
    EXPECT_EQ(G().GetCoin(), 5 + c.coin);
  }
}

TEST_F(ShopTest, ExchangeWithTooFewDiamondsChangesNothing) {
  // One diamond below the price of 100, the closest balance that has to be refused.
  SetDia(99);
  SetCoin(7);
  BuildBuyItem(H().world(), canvas_, 0, 6, 0, 0, "EXCHANGE");
  H().Step(1);
  Click("BuyItem_0_6");
  EXPECT_EQ(Message(), kNotEnough);
  EXPECT_EQ(G().GetDia(), 99);
  EXPECT_EQ(G().GetCoin(), 7);
  Restart();
  EXPECT_EQ(G().GetDia(), 99);
  EXPECT_EQ(G().GetCoin(), 7);
}

// ---- fighters and skins through the buy popup

TEST_F(ShopTest, BuyingAFighterChargesDiamondsAndSellsOutAtTheNextCheck) {
  SetDia(500);
  BuildBuyItem(H().world(), canvas_, 1, 0, 0, 300, "FIGHTER 2");
  H().Step(1);
  EXPECT_FALSE(Shown("BuyItem_1_0SoldOut"));
  Click("BuyItem_1_0");
  // The first click only records the tab, item and price in the global state and opens the popup;
  // the diamonds are charged when the OK button is clicked.
  EXPECT_EQ(G().m_iSelectTap, 1);
  EXPECT_EQ(G().m_iSelectItemType, 0);
  EXPECT_EQ(G().m_iSelectDia, 300);
  EXPECT_TRUE(Shown("BuyPopup"));
  Click("BuyOkButton");
  EXPECT_EQ(Message(), kPurchased);
  // Entry 0 of this tab sells fighter 1, and entry 1 sells fighter 2, so the item number is one
  // behind the fighter's.
  EXPECT_EQ(G().GetSelectChar(1), 1);
  EXPECT_EQ(G().GetDia(), 200);
  H().Step(1);
  EXPECT_FALSE(Shown("BuyItem_1_0SoldOut"));  // marks are re-checked once a second
  H().StepSeconds(1.1f);
  EXPECT_TRUE(Shown("BuyItem_1_0SoldOut"));

  Click("BuyItem_1_0");  // owned now
  EXPECT_EQ(Message(), kCantBuy);
  EXPECT_FALSE(Shown("BuyPopup"));

  Restart();
  EXPECT_EQ(G().GetSelectChar(1), 1);
  EXPECT_EQ(G().GetDia(), 200);
}

TEST_F(ShopTest, BuyingAFighterWithTooFewDiamondsKeepsEverything) {
  SetDia(299);
  BuildBuyItem(H().world(), canvas_, 1, 0, 0, 300, "FIGHTER 2");
  H().Step(1);
  // The popup opens even with too few diamonds; the balance is tested at the OK button, unlike a
  // locked or owned fighter, which is refused at the first click.
  Click("BuyItem_1_0");
  Click("BuyOkButton");
  EXPECT_EQ(Message(), kNotEnough);
  EXPECT_EQ(G().GetSelectChar(1), 0);
  EXPECT_EQ(G().GetDia(), 299);
  Restart();
  EXPECT_EQ(G().GetSelectChar(1), 0);
  EXPECT_EQ(G().GetDia(), 299);
}

TEST_F(ShopTest, ThirdFighterIsLockedUntilUnlockedByPlay) {
  // More than enough for the price of 1000, so the refusal below can come only from the lock.
  SetDia(5000);
  BuildBuyItem(H().world(), canvas_, 1, 1, 0, 1000, "FIGHTER 3");
  H().Step(1);
  EXPECT_TRUE(Shown("BuyItem_1_1Lock"));
  Click("BuyItem_1_1");
  EXPECT_EQ(Message(), kCantBuy);
  EXPECT_FALSE(Shown("BuyPopup"));
  EXPECT_EQ(G().GetDia(), 5000);

  G().SetUnlockFlag(2);
  // The lock mark, like the sold-out mark, needs more than a second to catch up with the new
  // state.
  H().StepSeconds(1.1f);
  EXPECT_FALSE(Shown("BuyItem_1_1Lock"));
  Click("BuyItem_1_1");
  Click("BuyOkButton");
  EXPECT_EQ(G().GetSelectChar(2), 1);
  EXPECT_EQ(G().GetDia(), 4000);
}

TEST_F(ShopTest, SkinIsBoughtWithCoinsOnlyWhenThereAreEnough) {
  // One coin short while diamonds are plentiful, which shows that diamonds do not make up for
  // missing coins.
  SetCoin(999);
  SetDia(100000);
  BuildBuyItem(H().world(), canvas_, 2, 0, 1000, 0, "SKIN");
  H().Step(1);
  Click("BuyItem_2_0");
  Click("BuyOkButton");
  EXPECT_EQ(Message(), kNotEnough);
  EXPECT_EQ(G().GetCharSkin(0, 0), 0);
  EXPECT_EQ(G().GetCoin(), 999);

  SetCoin(1500);
  Click("BuyItem_2_0");
  Click("BuyOkButton");
  EXPECT_EQ(Message(), kPurchased);
  EXPECT_EQ(G().GetCharSkin(0, 0), 1);
  EXPECT_EQ(G().GetCoin(), 500);
  EXPECT_EQ(G().GetDia(), 100000);
  H().StepSeconds(1.1f);
  EXPECT_TRUE(Shown("BuyItem_2_0SoldOut"));
  Restart();
  EXPECT_EQ(G().GetCharSkin(0, 0), 1);
  EXPECT_EQ(G().GetCoin(), 500);
}

// ---- stat panel

TEST_F(ShopTest, StatPanelOfAFighterNotOwnedIsLockedAndDim) {
  CharStat* stat = BuildCharStat(H().world(), canvas_, 1);
  H().Step(2);
  EXPECT_TRUE(Shown("CharStat_1Lock"));
  EXPECT_FALSE(Shown("CharStat_1StatPoint"));
  EXPECT_FALSE(Shown("CharStat_1HPUp"));
  EXPECT_FLOAT_EQ(stat->m_pCharacter->color().a, 0.5f);
  // No count can be negative, so a sum of zero means that all three rows are empty.
  EXPECT_EQ(ShownPips("CharStat_1HP") + ShownPips("CharStat_1MP") + ShownPips("CharStat_1Power"), 0);
}

TEST_F(ShopTest, SpendingAStatPointRaisesTheStatAndThePipsFollow) {
  // The stats are written before the panel is built, so its first frame already has to show them.
  SetStat(0, 0, 2);
  SetStat(2, 0, 3);
  CharStat* stat = BuildCharStat(H().world(), canvas_, 0);
  H().Step(1);
  EXPECT_TRUE(Shown("CharStat_0StatPoint"));
  EXPECT_FALSE(Shown("CharStat_0Lock"));
  EXPECT_FLOAT_EQ(stat->m_pCharacter->color().a, 1.0f);
  EXPECT_EQ(test::LabelText(H(), "CharStat_0StatPoint"), "STAT POINT 2");
  EXPECT_EQ(ShownPips("CharStat_0MP"), 3);
  EXPECT_EQ(ShownPips("CharStat_0HP"), 0);

  // One click moves one point: the free points go from 2 to 1 and HP from 0 to 1, while the pips
  // and the label are read after the next frame.
  Click("CharStat_0HPUp");
  EXPECT_EQ(G().GetStatPoint(1, 0), 1);
  EXPECT_EQ(G().GetStatPoint(0, 0), 1);
  H().Step(1);
  EXPECT_EQ(ShownPips("CharStat_0HP"), 1);
  EXPECT_EQ(test::LabelText(H(), "CharStat_0StatPoint"), "STAT POINT 1");

  Restart();
  EXPECT_EQ(G().GetStatPoint(1, 0), 1);
  EXPECT_EQ(G().GetStatPoint(0, 0), 1);
}

TEST_F(ShopTest, StatClickWithoutPointsIsRefused) {
  BuildCharStat(H().world(), canvas_, 0);
  H().Step(1);
  Click("CharStat_0PowerUp");
  EXPECT_EQ(Message(), "You have no stat points to spend.");
  EXPECT_EQ(G().GetStatPoint(3, 0), 0);
  EXPECT_EQ(G().GetStatPoint(0, 0), 0);
}

TEST_F(ShopTest, StatAtTheLimitKeepsTheFreePoint) {
  SetStat(0, 0, 1);
  SetStat(1, 0, core::Global::kStatMax);
  BuildCharStat(H().world(), canvas_, 0);
  H().Step(1);
  // A stat at its limit fills the whole row of ten, and the click that follows must not use up the
  // free point.
  EXPECT_EQ(ShownPips("CharStat_0HP"), 10);
  Click("CharStat_0HPUp");
  EXPECT_EQ(G().GetStatPoint(1, 0), core::Global::kStatMax);
  EXPECT_EQ(G().GetStatPoint(0, 0), 1);
  Click("CharStat_0MPUp");  // another stat still takes it
  EXPECT_EQ(G().GetStatPoint(2, 0), 1);
  EXPECT_EQ(G().GetStatPoint(0, 0), 0);
}

TEST_F(ShopTest, PipRowsRedrawOneRowPerFrame) {
  BuildCharStat(H().world(), canvas_, 0);
  H().Step(1);
  // Both rows change before the same step, so the first frame redraws HP alone and power still
  // shows its old count until the second frame.
  SetStat(1, 0, 2);
  SetStat(3, 0, 4);
  H().Step(1);
  EXPECT_EQ(ShownPips("CharStat_0HP"), 2);
  EXPECT_EQ(ShownPips("CharStat_0Power"), 0);
  H().Step(1);
  EXPECT_EQ(ShownPips("CharStat_0Power"), 4);
}

// ---- skins

TEST_F(ShopTest, SkinButtonPutsOnAndTakesOffAnOwnedSkin) {
  BuildEquipItem(H().world(), canvas_, 0, 0);
  H().Step(1);
  EXPECT_TRUE(Shown("EquipItem_0_0Lock"));
  Click("EquipItem_0_0");
  EXPECT_EQ(Message(), "You don't own this skin yet.");
  EXPECT_EQ(G().IsSkinEquip(0), -1);

  // Skin ownership is written as a plain 1, without the mask that the stat arrays use.
  G().m_iSkin[0][0] = 1;
  H().Step(1);
  EXPECT_FALSE(Shown("EquipItem_0_0Lock"));
  Click("EquipItem_0_0");
  EXPECT_EQ(G().IsSkinEquip(0), 0);
  EXPECT_TRUE(Shown("EquipItem_0_0Equip"));
  Click("EquipItem_0_0");
  EXPECT_EQ(G().IsSkinEquip(0), -1);
  EXPECT_FALSE(Shown("EquipItem_0_0Equip"));
  // The third click leaves the skin on, so the restart has a worn skin to read back; after the
  // second click the result would be -1, the value for none.
  Click("EquipItem_0_0");
  Restart();
  EXPECT_EQ(G().IsSkinEquip(0), 0);
}

TEST_F(ShopTest, EverySkinButtonCatchesUpWithTheWornSkin) {
  G().m_iSkin[0][0] = 1;
  G().m_iSkin[0][1] = 1;
  BuildEquipItem(H().world(), canvas_, 0, 0);
  BuildEquipItem(H().world(), canvas_, 0, 1, {300, 0, 0});
  H().Step(1);
  Click("EquipItem_0_0");
  H().Step(1);
  // A fighter wears one skin at a time, so putting on the second has to clear the mark on the
  // first button, which was not clicked itself.
  Click("EquipItem_0_1");
  H().Step(2);
  EXPECT_FALSE(Shown("EquipItem_0_0Equip"));
  EXPECT_TRUE(Shown("EquipItem_0_1Equip"));
}

TEST_F(ShopTest, SkinMenuShowsOnePopupAtATime) {
  BuildMenuCharacter(H().world(), canvas_);
  H().Step(1);
  Click("MenuCharacterShow_1");
  EXPECT_TRUE(Shown("CharSkinSelectPopup_1"));
  EXPECT_FALSE(Shown("CharSkinSelectPopup_0"));
  Click("MenuCharacterShow_2");
  EXPECT_FALSE(Shown("CharSkinSelectPopup_1"));
  EXPECT_TRUE(Shown("CharSkinSelectPopup_2"));
  Click("MenuCharacterClose");
  for (int f = 0; f < 3; ++f) EXPECT_FALSE(Shown("CharSkinSelectPopup_" + std::to_string(f)));
}

// ---- character select and area markers

TEST_F(ShopTest, FighterButtonHighlightsOnlyAnOwnedFighter) {
  // Records each call of the callback, which shows that a locked fighter is never reported and an
  // owned one is reported once.
  std::vector<int> picked;
  BuildSelectCharacter(H().world(), canvas_, 1, [&](int f) { picked.push_back(f); });
  H().Step(1);
  EXPECT_TRUE(Shown("SelectCharacter_1Lock"));
  Click("SelectCharacter_1");
  EXPECT_EQ(Message(), "This fighter is locked.");
  EXPECT_FALSE(Shown("SelectCharacter_1Select"));
  EXPECT_TRUE(picked.empty());

  Own(1);
  H().StepSeconds(1.1f);
  EXPECT_FALSE(Shown("SelectCharacter_1Lock"));
  Click("SelectCharacter_1");
  EXPECT_TRUE(Shown("SelectCharacter_1Select"));
  EXPECT_EQ(picked, std::vector<int>{1});
  // The highlight goes out by itself, within 2.1 seconds of the click.
  H().StepSeconds(2.1f);
  EXPECT_FALSE(Shown("SelectCharacter_1Select"));
}

TEST_F(ShopTest, AreaMarkerFollowsTheSelectedArea) {
  WorldMapPoint* p = BuildWorldMapPoint(H().world(), canvas_, 2);
  H().Step(1);
  EXPECT_FALSE(p->selected());
  G().m_iSelectArea = 2;
  H().Step(1);
  EXPECT_TRUE(p->selected());
  EXPECT_FLOAT_EQ(p->m_pIcon->color().g, 0.0f);
  H().StepSeconds(0.5f);
  // A height of 91 is the marker's rest position: it bobs above it while selected and is back on
  // it exactly once another area is chosen.
  EXPECT_GT(p->gameObject()->localPosition.y, 91.0f);
  G().m_iSelectArea = 3;
  H().Step(1);
  EXPECT_FALSE(p->selected());
  EXPECT_FLOAT_EQ(p->m_pIcon->color().g, 1.0f);
  H().StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(p->gameObject()->localPosition.y, 91.0f);
}

// ---- labels and badges

TEST_F(ShopTest, DifficultyLabelFollowsTheSetting) {
  BuildDifficultText(H().world(), canvas_);
  struct Case {
    int difficult;
    const char* text;
  };
  // Both 1 and 7 have to read HELL, so a value outside the range of the other cases still gets a
  // label.
  for (Case c : std::vector<Case>{{4, "EASY"}, {1, "HELL"}, {7, "HELL"}, {3, "NORMAL"}, {2, "HARD"}}) {
    core::GameMain::Instance()->m_iDifficult = c.difficult;
    H().Step(1);
    EXPECT_EQ(test::LabelText(H(), "DifficultText"), c.text) << c.difficult;
  }
}

TEST_F(ShopTest, MusicAndSoundLabelsFollowTheSwitches) {
  BuildMusicFlagText(H().world(), canvas_, 0);
  BuildMusicFlagText(H().world(), canvas_, 1);
  G().m_iBGM = 1;
  G().m_iSOUND = 0;
  H().Step(1);
  EXPECT_EQ(test::LabelText(H(), "MusicFlagText_0"), "MUSIC ON");
  EXPECT_EQ(test::LabelText(H(), "MusicFlagText_1"), "SOUND OFF");
  G().m_iBGM = 0;
  G().m_iSOUND = 1;
  H().Step(1);
  EXPECT_EQ(test::LabelText(H(), "MusicFlagText_0"), core::Global::GetLocalizedString("UITexts", "bgmoff"));
  EXPECT_EQ(test::LabelText(H(), "MusicFlagText_1"), core::Global::GetLocalizedString("UITexts", "soundon"));
}

TEST_F(ShopTest, RedPointShowsUnspentPointsOfAnyFighter) {
  RedPoint* red = BuildRedPoint(H().world(), canvas_);
  H().Step(1);
  EXPECT_FLOAT_EQ(red->m_pPoint->color().a, 0.0f);
  // The point goes to fighter 2 and not to the first, so a badge that looked at fighter 0 alone
  // would fail.
  SetStat(0, 2, 1);
  H().Step(1);
  EXPECT_FLOAT_EQ(red->m_pPoint->color().a, 1.0f);
}

TEST_F(ShopTest, LogWindowAppendsLines) {
  BuildLogWindow(H().world(), canvas_);
  H().Step(1);
  ASSERT_NE(mLogWindow::Instance(), nullptr);
  mLogWindow::Instance()->AddLog("one");
  mLogWindow::Instance()->AddLog("two");
  // Each entry ends with its own newline, the last one included.
  EXPECT_EQ(test::LabelText(H(), "log_Text"), "one\ntwo\n");
}

}  // namespace

namespace {

TEST_F(ShopTest, SoundEmitterPlaysOneDelayApartAndEveryFrameWithNoDelay) {
  using Op = eng::AudioRequest::Op;
  G().m_iSOUND = 1;
  BuildSoundPlay(H().world(), canvas_, "click", 0.5f);
  H().Step(1);
  // The count is taken as a baseline, so it does not matter whether the first frame has already
  // played the sound.
  int before = H().audio().Count(Op::Play, "click");
  H().StepSeconds(0.4f);
  EXPECT_EQ(H().audio().Count(Op::Play, "click"), before);
  // Now 0.6 seconds have passed since the baseline, which is past one delay of 0.5 but short of
  // two, so exactly one more play is due.
  H().StepSeconds(0.2f);
  EXPECT_EQ(H().audio().Count(Op::Play, "click"), before + 1);

  H().Find("SoundPlay")->GetScript<frontend::SoundPlay>()->m_fDelay = 0;
  H().StepSeconds(0.5f);  // runs out the current countdown
  int now = H().audio().Count(Op::Play, "click");
  H().Step(3);
  EXPECT_EQ(H().audio().Count(Op::Play, "click"), now + 3);
}

}  // namespace
