// The number display widgets on the manual clock: which sprite each slot shows and where it
// sits for a table of values, the grouped text of the comma widget, the animated and atlas
// members, and when a new value is taken or dropped.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "fight/anim/spr_ani_mgr.h"
#include "frontend/number/digit_row.h"
#include "frontend/number/set_num.h"
#include "frontend/number/ui_number.h"
#include "frontend/number/ui_number_ani.h"
#include "frontend/number/ui_number_atlas.h"
#include "frontend/number/ui_number_comma.h"
#include "frontend/number/ui_number_layer.h"
#include "harness/harness.h"

namespace {

using Align = frontend::NumberAlign;
constexpr const char* kAtlas = "UI/number";

// What a row of sprite slots shows: the sprite names in reading order (leading character
// first) and the x of each shown slot in slot order.
struct Shown {
  std::vector<std::string> names;  // reading order
  std::vector<float> x;            // slot order
};

// Slots are in units-first order for the digit widgets, reading order for the comma widget.
Shown Read(const std::vector<eng::Handle<eng::SpriteRenderer>>& slots, bool unitsFirst) {
  Shown s;
  for (const auto& h : slots) {
    eng::SpriteRenderer* r = h.get();
    if (!r || !r->gameObject()->activeInHierarchy()) continue;
    s.names.push_back(r->spriteName());
    s.x.push_back(r->gameObject()->localPosition.x);
  }
  if (unitsFirst) std::reverse(s.names.begin(), s.names.end());
  return s;
}

std::vector<std::string> Names(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

class NumberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = eng::Resources::Root();
    eng::Resources::SetRoot(BRAWLER_RESOURCE_DIR);
  }
  void TearDown() override { eng::Resources::SetRoot(previousRoot_); }

  // A widget object with the template sprite, its script set up as a scene builder would.
  template <class W, class Setup>
  W* Make(Setup setup, bool withTemplate = true) {
    eng::World::BuildScope scope(h.world());
    eng::GameObject* o = h.world().CreateObject("number");
    if (withTemplate) {
      auto* t = o->AddScript<eng::SpriteRenderer>();
      t->SetSprite(kAtlas, "5");
      t->sortingOrder = 7;
    }
    W* w = o->AddScript<W>();
    setup(*w);
    return w;
  }

  test::Harness h;
  std::filesystem::path previousRoot_;
};

// ---------------------------------------------------------------- the digit rule

struct DigitCase {
  int value, maxDigit, zeroDigit;
  std::string shown;  // reading order; "" for nothing shown
};

TEST_F(NumberTest, DigitRuleForATableOfValues) {
  const DigitCase cases[] = {
      {0, 7, 0, "0"},
      {0, 7, 2, "000"},
      {5, 7, 2, "005"},
      {7, 7, 0, "7"},
      {1050, 7, 0, "1050"},         // inner zeros are the number's own
      {1234567, 7, 0, "1234567"},   // the largest seven slots hold
      {12345678, 7, 0, "2345678"},  // beyond: the lowest seven digits
      {99999999, 3, 0, "999"},
      {-5, 7, 0, "0"},              // a negative value shows like 0
      {-5, 7, 2, "000"},
      {-5, 7, -1, ""},
      {INT_MAX, 12, 0, "2147483647"},  // more slots than an int has digits
      {INT_MAX, 12, 11, "002147483647"},
      {3, 0, 0, ""},                // no slots at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.maxDigit) + " slots, zero fill to " +
                 std::to_string(c.zeroDigit));
    UINumber* w = Make<UINumber>([&](UINumber& u) {
      u.m_maxDigit = c.maxDigit;
      u.m_zeroDigit = c.zeroDigit;
      u.m_number = c.value;
    });
    ASSERT_EQ(static_cast<int>(w->m_numberSprites.size()), c.maxDigit);
    std::string got;
    for (const auto& n : Read(w->m_numberSprites, true).names) got += n;
    EXPECT_EQ(got, c.shown);
    // The shown slots are always the lowest ones.
    for (size_t k = 0; k < w->m_numberSprites.size(); ++k)
      EXPECT_EQ(w->m_numberSprites[k]->gameObject()->activeSelf(), k < c.shown.size()) << "slot " << k;
  }
}

struct LayoutCase {
  Align align;
  int width;
  std::vector<float> x;  // slot order, units first, for the value 123
};

TEST_F(NumberTest, RowLayoutForEachAlignment) {
  const LayoutCase cases[] = {
      {Align::LEFT, 16, {48, 32, 16}},    // leading digit at the pitch, units at n * pitch
      {Align::CENTER, 16, {16, 0, -16}},  // centred on 0
      {Align::RIGHT, 16, {0, -16, -32}},  // ends at 0, grows to the left
      {Align::RIGHT, 30, {0, -30, -60}},
      {static_cast<Align>(7), 16, {0, 0, 0}},  // an unknown alignment stacks them at 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    UINumber* w = Make<UINumber>([&](UINumber& u) {
      u.m_align = c.align;
      u.m_width = c.width;
      u.m_number = 123;
    });
    Shown s = Read(w->m_numberSprites, true);
    EXPECT_EQ(s.names, Names({"1", "2", "3"}));
    EXPECT_EQ(s.x, c.x);
  }
  // CENTER with an even count sits on half pitches.
  EXPECT_EQ(frontend::SlotX(Align::CENTER, 16, 2, 0), 8);
  EXPECT_EQ(frontend::SlotX(Align::CENTER, 16, 2, 1), -8);
}

TEST_F(NumberTest, CreatesItsSlotsOnceFromTheTemplate) {
  UINumber* w = Make<UINumber>([](UINumber& u) {
    u.m_maxDigit = 4;
    u.m_iLayer = 5;
    u.m_fSclae = 2;
  });
  eng::GameObject* o = w->gameObject();
  ASSERT_EQ(o->children().size(), 4u);
  EXPECT_FALSE(o->GetScript<eng::SpriteRenderer>()->enabled());  // the template draws nothing itself
  for (int k = 0; k < 4; ++k) {
    eng::GameObject* c = o->children()[static_cast<size_t>(k)];
    EXPECT_EQ(c->name, std::to_string(k));
    EXPECT_EQ(c->layer, 5);
    EXPECT_EQ(c->localScale, (eng::Vec3{2, 2, 1}));
    EXPECT_EQ(c->localPosition.y, 0);
    auto* s = c->GetScript<eng::SpriteRenderer>();
    EXPECT_EQ(w->m_numberSprites[static_cast<size_t>(k)].get(), s);
    EXPECT_EQ(s->sortingOrder, 7);
    EXPECT_EQ(s->sprite().atlas(), o->GetScript<eng::SpriteRenderer>()->sprite().atlas());
  }
  // Many values later the slots are the same four objects, only shown, hidden and moved.
  for (int v = 0; v < 10000; v += 37) w->SetNumber(v, false, 1);
  EXPECT_EQ(o->children().size(), 4u);
  EXPECT_TRUE(w->m_numberSprites[0]->sprite().valid());

  // Scale 0 means 1; a scale set afterwards leaves existing slots alone.
  UINumber* plain = Make<UINumber>([](UINumber& u) { u.m_maxDigit = 2; });
  plain->SetScale(3);
  EXPECT_EQ(plain->m_fSclae, 3);
  EXPECT_EQ(plain->gameObject()->children()[0]->localScale, (eng::Vec3{1, 1, 1}));
}

TEST_F(NumberTest, ValuesTakenDroppedAndReRendered) {
  UINumber* w = Make<UINumber>([](UINumber& u) { u.m_number = 42; });
  EXPECT_EQ(Read(w->m_numberSprites, true).names, Names({"4", "2"}));

  // Inactive: an unforced value is dropped, not stored; enabling shows the previous value.
  w->gameObject()->SetActive(false);
  w->SetNumber(900, false, 1);
  EXPECT_EQ(w->m_number, 42);
  w->gameObject()->SetActive(true);
  EXPECT_EQ(Read(w->m_numberSprites, true).names, Names({"4", "2"}));

  // A forced value is stored even while inactive and shown when enabled again.
  w->gameObject()->SetActive(false);
  w->SetNumber(7, true, 1);
  w->gameObject()->SetActive(true);
  EXPECT_EQ(Read(w->m_numberSprites, true).names, Names({"7"}));

  // An unchanged unforced value does nothing, not even the alpha.
  w->SetNumber(7, false, 0.25f);
  EXPECT_FLOAT_EQ(w->m_numberSprites[0]->color().a, 1);
  w->SetNumber(8, false, 0.25f);
  EXPECT_FLOAT_EQ(w->m_numberSprites[0]->color().a, 0.25f);
  w->SetNumber(9, false, 3.0f);  // above 1 counts as 1
  EXPECT_EQ(w->m_numberSprites[0]->color(), eng::Color::White());

  // m_bReset re-renders on the next frame and clears itself; a new pitch shows then.
  w->m_number = 65;
  w->SetWidth(40);
  EXPECT_EQ(Read(w->m_numberSprites, true).names, Names({"9"}));
  w->m_bReset = true;
  h.Step(1);
  EXPECT_FALSE(w->m_bReset);
  Shown s = Read(w->m_numberSprites, true);
  EXPECT_EQ(s.names, Names({"6", "5"}));
  EXPECT_EQ(s.x, (std::vector<float>{80, 40}));
}

TEST_F(NumberTest, NoTemplateSpriteIsLoggedAndDrawsNothing) {
  UINumber* w = Make<UINumber>([](UINumber& u) { u.m_number = 12; }, false);
  EXPECT_TRUE(h.Logged("no sprite to copy"));
  EXPECT_EQ(w->m_numberSprites.size(), 7u);
  EXPECT_FALSE(w->m_numberSprites[0]->sprite().valid());
  h.Step(2);
}

TEST_F(NumberTest, FewerSlotsAfterAChangeOfMaxDigitHideTheRest) {
  UINumber* w = Make<UINumber>([](UINumber& u) { u.m_number = 123456; });
  w->m_maxDigit = 3;
  w->SetNumber(123456, true, 1);
  EXPECT_EQ(Read(w->m_numberSprites, true).names, Names({"4", "5", "6"}));
  w->m_maxDigit = 20;  // more than were made: only the seven there are used
  w->SetNumber(123456789, true, 1);
  EXPECT_EQ(Read(w->m_numberSprites, true).names, Names({"3", "4", "5", "6", "7", "8", "9"}));
}

// ---------------------------------------------------------------- the comma widget

TEST_F(NumberTest, GroupedText) {
  EXPECT_EQ(frontend::GroupedText(0), "0");
  EXPECT_EQ(frontend::GroupedText(999), "999");
  EXPECT_EQ(frontend::GroupedText(1000), "1,000");
  EXPECT_EQ(frontend::GroupedText(1234567), "1,234,567");
  EXPECT_EQ(frontend::GroupedText(-1234), "-1,234");
  EXPECT_EQ(frontend::GroupedText(-100), "-100");
  EXPECT_EQ(frontend::GroupedText(INT_MIN), "-2,147,483,648");
}

struct CommaCase {
  int value, maxDigit;
  Align align;
  std::vector<std::string> names;  // reading order
  std::vector<float> x;
};

TEST_F(NumberTest, CommaWidgetShowsTheGroupedText) {
  const CommaCase cases[] = {
      {0, 7, Align::LEFT, {"0"}, {16}},
      {1234, 7, Align::LEFT, {"1", "jum", "2", "3", "4"}, {16, 36, 56, 72, 88}},
      {1234, 7, Align::RIGHT, {"1", "jum", "2", "3", "4"}, {-72, -52, -32, -16, 0}},
      // The centre offset counts a separator as half a pitch less one.
      {1234, 7, Align::CENTER, {"1", "jum", "2", "3", "4"}, {-24, -4, 16, 32, 48}},
      {123, 7, Align::CENTER, {"1", "2", "3"}, {-12, 4, 20}},
      {1234567, 9, Align::LEFT, {"1", "jum", "2", "3", "4", "jum", "5", "6", "7"},
       {16, 36, 56, 72, 88, 108, 128, 144, 160}},
      // Seven slots: the first seven characters only. Past the last digit only the slot
      // itself decides the pitch, so the cut-off separator is one pitch away.
      {1234567, 7, Align::LEFT, {"1", "jum", "2", "3", "4", "jum", "5"}, {16, 36, 56, 72, 88, 104, 124}},
      {-1234, 7, Align::RIGHT, {"-", "1", "jum", "2", "3", "4"}, {-88, -72, -52, -32, -16, 0}},
      {55, 7, static_cast<Align>(9), {"5", "5"}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in " + std::to_string(c.maxDigit) + " slots, align " +
                 std::to_string(static_cast<int>(c.align)));
    UINumberComma* w = Make<UINumberComma>([&](UINumberComma& u) {
      u.m_maxDigit = c.maxDigit;
      u.m_align = c.align;
      u.m_number = c.value;
    });
    EXPECT_EQ(w->gameObject()->children()[0]->layer, 0);
    Shown s = Read(w->m_numberSprites, false);
    EXPECT_EQ(s.names, c.names);
    EXPECT_EQ(s.x, c.x);
    for (const auto& spr : w->m_numberSprites)
      if (spr->gameObject()->activeSelf()) {
        EXPECT_TRUE(spr->sprite().valid()) << spr->spriteName();
      }
  }
}

TEST_F(NumberTest, CommaWidgetTakesAndDropsValuesLikeTheOthers) {
  UINumberComma* w = Make<UINumberComma>([](UINumberComma& u) { u.m_number = 1000; });
  w->gameObject()->SetActive(false);
  w->SetNumber(5, false, 1);
  EXPECT_EQ(w->m_number, 1000);
  w->gameObject()->SetActive(true);
  EXPECT_EQ(Read(w->m_numberSprites, false).names, Names({"1", "jum", "0", "0", "0"}));
  w->SetNumber(20, false, 5.0f);
  EXPECT_EQ(Read(w->m_numberSprites, false).names, Names({"2", "0"}));
  EXPECT_FLOAT_EQ(w->m_numberSprites[0]->color().a, 1);
  w->m_number = 3;
  w->m_bReset = true;
  h.Step(1);
  EXPECT_EQ(Read(w->m_numberSprites, false).names, Names({"3"}));
}

// ---------------------------------------------------------------- fixed-layer widgets

TEST_F(NumberTest, LayerWidgetsDrawOnTheirLayerAndReRenderWhenEnabled) {
  auto* num = Make<UINumberLayerNumber>([](UINumberLayerNumber& u) {
    u.m_value = 305;
    u.m_zeroDigit = 3;
    u.m_align = Align::RIGHT;
  });
  Shown s = Read(num->m_numberSprites, true);
  EXPECT_EQ(s.names, Names({"0", "3", "0", "5"}));
  EXPECT_EQ(s.x, (std::vector<float>{0, -16, -32, -48}));
  EXPECT_EQ(num->gameObject()->children()[0]->layer, frontend::kNumberLayer);
  EXPECT_EQ(num->gameObject()->children()[0]->localScale, (eng::Vec3{1, 1, 1}));
  num->gameObject()->SetActive(false);
  num->SetNumber(1, false);
  EXPECT_EQ(num->m_value, 305);
  num->SetNumber(1, true);
  num->gameObject()->SetActive(true);
  EXPECT_EQ(Read(num->m_numberSprites, true).names, Names({"0", "0", "0", "1"}));

  auto* bonus = Make<UINumberLayerBonusui>([](UINumberLayerBonusui& u) { u.m_value = 88; });
  eng::GameObject* o = bonus->gameObject();
  EXPECT_EQ(o->children()[0]->layer, frontend::kBonusUiLayer);
  EXPECT_EQ(Read(bonus->m_numberSprites, true).names, Names({"8", "8"}));
  // Each enabling slides the object to (0, 117, -50) over 0.1 s before showing the value.
  o->localPosition = {300, 0, 0};
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_EQ(o->localPosition, (eng::Vec3{0, 117, -50}));
  h.StepSeconds(0.2f);
  EXPECT_EQ(o->localPosition, (eng::Vec3{0, 117, -50}));
  bonus->SetNumber(12, false);
  EXPECT_EQ(Read(bonus->m_numberSprites, true).names, Names({"1", "2"}));
}

// ---------------------------------------------------------------- animated digits

// A SetNum with ten digit objects, each a named-sprite animation of four frames ("0".."3").
SetNum* MakeSetNum(eng::World& w, eng::GameObject* parent, const std::string& name) {
  eng::GameObject* o = w.CreateObject(name, parent);
  auto* s = o->AddScript<SetNum>();
  for (int d = 0; d < 10; ++d) {
    eng::GameObject* c = w.CreateObject(name + "_" + std::to_string(d), o);
    auto* spr = c->AddScript<eng::SpriteRenderer>();
    spr->SetSprite(kAtlas, "0");
    auto* ani = c->AddScript<fight::SprAniMgr>();
    ani->m_pSpr = spr;
    ani->m_szSprName = "";
    ani->m_iMaxCount = 3;
    ani->m_fDelay = 0.05f;
    s->m_pNum[static_cast<size_t>(d)] = c;
  }
  return s;
}

// The digit a SetNum shows, -1 for none, -2 for more than one.
int ShownDigit(const SetNum& s) {
  int found = -1;
  for (int d = 0; d < 10; ++d)
    if (s.m_pNum[static_cast<size_t>(d)]->activeSelf()) found = found == -1 ? d : -2;
  return found;
}

TEST_F(NumberTest, AnimatedDigitsShowOneDigitObjectPerSlot) {
  std::vector<SetNum*> nums;
  UINumberAni* w = nullptr;
  {
    eng::World::BuildScope scope(h.world());
    eng::GameObject* o = h.world().CreateObject("ani");
    for (int k = 0; k < 5; ++k) nums.push_back(MakeSetNum(h.world(), o, "slot" + std::to_string(k)));
    w = o->AddScript<UINumberAni>();
    w->m_maxDigit = 5;
    w->m_zeroDigit = 1;
    w->m_align = Align::CENTER;
    w->m_number = 7;
    for (SetNum* s : nums) w->m_numberList.emplace_back(s->gameObject());
  }
  EXPECT_EQ(ShownDigit(*nums[0]), 7);
  EXPECT_EQ(ShownDigit(*nums[1]), 0);  // zero fill shows digit 0
  for (int k = 2; k < 5; ++k) EXPECT_FALSE(nums[static_cast<size_t>(k)]->gameObject()->activeSelf());
  EXPECT_EQ(nums[0]->gameObject()->localPosition.x, 8);
  EXPECT_EQ(nums[1]->gameObject()->localPosition.x, -8);

  w->SetNumber(40213, false);
  EXPECT_EQ(w->GetNumber(), 40213);
  const int expected[] = {3, 1, 2, 0, 4};
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(nums[static_cast<size_t>(k)]->gameObject()->activeSelf());
    EXPECT_EQ(ShownDigit(*nums[static_cast<size_t>(k)]), expected[k]) << "slot " << k;
  }

  // The animation runs, and showing the digit again starts it from its first frame.
  auto* ani = nums[0]->m_pNum[3]->GetScript<fight::SprAniMgr>();
  h.StepSeconds(0.1f);
  EXPECT_GT(ani->GetFrame(), 0);
  nums[0]->ShowNumber(3);
  EXPECT_EQ(ani->GetFrame(), 0);

  // Every digit shows its own object, 9 included, alone and through the row.
  for (int d = 0; d <= 9; ++d) {
    nums[0]->ShowNumber(d);
    EXPECT_EQ(ShownDigit(*nums[0]), d);
  }
  w->SetNumber(98765, false);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(ShownDigit(*nums[static_cast<size_t>(k)]), 5 + k) << "slot " << k;

  // A digit with no object leaves all ten hidden, with a log line.
  nums[0]->ShowNumber(10);
  EXPECT_EQ(ShownDigit(*nums[0]), -1);
  EXPECT_TRUE(h.Logged("no object for digit 10"));
}

TEST_F(NumberTest, AnimatedDigitsWithAShortListUseWhatIsThere) {
  UINumberAni* w = nullptr;
  SetNum* only = nullptr;
  {
    eng::World::BuildScope scope(h.world());
    eng::GameObject* o = h.world().CreateObject("ani");
    only = MakeSetNum(h.world(), o, "slot0");
    w = o->AddScript<UINumberAni>();
    w->m_numberList.emplace_back(only->gameObject());
    w->m_number = 98;
  }
  EXPECT_EQ(ShownDigit(*only), 8);
  EXPECT_TRUE(h.Logged("lists 1 digit objects for 7 slots"));
  h.Step(2);
}

// ---------------------------------------------------------------- atlas images

TEST_F(NumberTest, AtlasImagesTakeTheirDigitsFromTheAtlas) {
  std::vector<eng::Image*> imgs;
  UINumberAtlas* w = nullptr;
  {
    eng::World::BuildScope scope(h.world());
    eng::GameObject* o = h.world().CreateObject("atlas");
    for (int k = 0; k < 4; ++k) imgs.push_back(h.world().CreateObject("img" + std::to_string(k), o)->AddScript<eng::Image>());
    w = o->AddScript<UINumberAtlas>();
    w->m_maxDigit = 4;
    w->m_align = Align::RIGHT;
    w->m_width = 50;
    w->m_pNumberSpr = eng::SpriteAtlas::Load(kAtlas);
    for (auto* i : imgs) w->m_numberList.emplace_back(i);
  }
  // Created: every image took "0", and the value 0 shows on the units image only.
  ASSERT_NE(w->m_pNumberSpr, nullptr);
  for (auto* i : imgs) {
    EXPECT_EQ(i->spriteName(), "0");
    EXPECT_TRUE(i->sprite().valid());
  }
  EXPECT_TRUE(imgs[0]->gameObject()->activeSelf());
  EXPECT_FALSE(imgs[1]->gameObject()->activeSelf());

  w->SetNumber(596, false, 0.5f);  // the alpha is not used
  EXPECT_EQ(imgs[0]->spriteName(), "6");
  EXPECT_EQ(imgs[1]->spriteName(), "9");
  EXPECT_EQ(imgs[2]->spriteName(), "5");
  EXPECT_FALSE(imgs[3]->gameObject()->activeSelf());
  EXPECT_EQ(imgs[0]->color(), eng::Color::White());
  EXPECT_EQ(imgs[0]->gameObject()->localPosition.x, 0);
  EXPECT_EQ(imgs[2]->gameObject()->localPosition.x, -100);

  // Without an atlas the images keep their pictures and the widget says so once.
  w->m_pNumberSpr = nullptr;
  w->SetNumber(11, false, 1);
  w->SetNumber(12, false, 1);
  EXPECT_EQ(imgs[0]->spriteName(), "6");
  EXPECT_TRUE(imgs[1]->gameObject()->activeSelf());
  EXPECT_TRUE(h.Logged("has no atlas"));
}

}  // namespace
