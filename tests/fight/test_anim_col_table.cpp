/*
 * Checks the hit box table: one box per action and frame, holding an attack value, four edges and
 * a decimal text, read from packed little-endian 16-bit records. Tables come from OneByTwo, whose
 * bytes are spelled out by hand, or from Armed, which goes through the writer, and are then
 * queried by action and frame. A box's attack can be spent to 0 and brought back by Rearm, while
 * its edges stay. The decimal parser behind the text field and a resource that does not exist are
 * covered as well.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "fight/anim/anim_writer.h"
#include "fight/anim/col_table.h"
#include "harness/harness.h"
#include "test_anim_fixtures.h"

using animtest::Bytes;
using animtest::Le16;
using fight::ColTable;

namespace {

// R = 1, B = 2; the text fields "0" (one byte) and "1.5" (three bytes).
Bytes OneByTwo() {
  Bytes b = Le16({1, 2});
  animtest::Append(b, Le16({3, 10, 20, 30, 40, 1}));
  animtest::Append(b, std::string("0"));
  animtest::Append(b, Le16({0, -5, -6, -7, -8, 3}));
  animtest::Append(b, std::string("1.5"));
  return b;
}

// Two actions of three frames; attack = 1 + frame, except frame 2 of action 1 which never hits.
ColTable Armed() {
  fight::ColSpec spec(2, 3);
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 3; ++k) spec.Box(r, k) = fight::ColRecord{1 + k, 10 * k, 90, 10 * k + 40, 60, "0"};
  spec.Box(1, 2).attack = 0;
  ColTable t;
  // The function returns a value, so the fatal ASSERT macros, which need a void function, cannot
  // be used here.
  EXPECT_TRUE(t.LoadBytes(fight::WriteColTable(spec)));
  return t;
}

}  // namespace

TEST(AnimColTable, ExampleResourceFieldByField) {
  const Bytes bytes = OneByTwo();
  // The counts take 4 bytes and the two records 12 + 1 and 12 + 3. Text is not padded, so the
  // second record starts at the odd offset 17.
  ASSERT_EQ(bytes.size(), 32u);
  fight::ColSpec spec(1, 2);
  spec.boxes = {{3, 10, 20, 30, 40, "0"}, {0, -5, -6, -7, -8, "1.5"}};
  EXPECT_EQ(fight::WriteColTable(spec), bytes);

  ColTable t;
  ASSERT_TRUE(animtest::Load(t, bytes));
  EXPECT_FALSE(t.m_bLoading);
  EXPECT_EQ(t.m_iRowCount, 1);
  EXPECT_EQ(t.m_iBoxCount, 2);
  ASSERT_EQ(t.m_pRowList.size(), 1u);
  ASSERT_EQ(t.m_pRowList[0].m_pBoxList.size(), 2u);
  const fight::ColBox& a = t.m_pRowList[0].m_pBoxList[0];
  EXPECT_EQ(a.m_iFrame, 0);
  EXPECT_EQ(a.m_iAttack, 3);
  EXPECT_EQ(a.m_iOrgAttack, 3);
  EXPECT_EQ(a.m_iX1, 10);
  EXPECT_EQ(a.m_iY1, 20);
  EXPECT_EQ(a.m_iX2, 30);
  EXPECT_EQ(a.m_iY2, 40);
  EXPECT_FLOAT_EQ(a.m_fValue, 0);
  const fight::ColBox& b = t.m_pRowList[0].m_pBoxList[1];
  EXPECT_EQ(b.m_iFrame, 1);
  EXPECT_EQ(b.m_iAttack, 0);
  EXPECT_EQ(b.m_iX1, -5);
  EXPECT_EQ(b.m_iY2, -8);
  EXPECT_FLOAT_EQ(b.m_fValue, 1.5f);

  EXPECT_EQ(t.Find(0, 1), &b);
  EXPECT_EQ(t.GetAttackType(0, 0), 3);
  EXPECT_EQ(t.GetX1(0, 1), -5);
  EXPECT_EQ(t.GetY1(0, 1), -6);
  EXPECT_EQ(t.GetX2(0, 1), -7);
  EXPECT_EQ(t.GetY2(0, 1), -8);
}

TEST(AnimColTable, LookupsOutOfRangeAnswerZero) {
  ColTable t;
  ASSERT_TRUE(animtest::Load(t, OneByTwo()));
  // (1, 0) and (0, 2) are the first positions past the one row and its two boxes.
  for (auto [action, frame] : {std::pair{-1, 0}, {1, 0}, {0, 2}, {0, -1}, {500, 500}, {-32768, 0}}) {
    EXPECT_EQ(t.Find(action, frame), nullptr);
    EXPECT_EQ(t.GetAttackType(action, frame), 0);
    EXPECT_EQ(t.GetX1(action, frame), 0);
    EXPECT_EQ(t.GetY1(action, frame), 0);
    EXPECT_EQ(t.GetX2(action, frame), 0);
    EXPECT_EQ(t.GetY2(action, frame), 0);
    t.Spend(action, frame);  // nothing to spend
  }
  EXPECT_EQ(t.GetAttackType(0, 0), 3);
}

TEST(AnimColTable, SpendHitsOncePerAttackUntilRearm) {
  ColTable t = Armed();
  t.Spend(0, 1);
  EXPECT_EQ(t.GetAttackType(0, 1), 0);
  EXPECT_EQ(t.GetAttackType(0, 0), 1);  // other frames keep their values
  EXPECT_EQ(t.GetAttackType(1, 1), 2);  // and other actions
  EXPECT_EQ(t.GetX2(0, 1), 50);         // the edges stay
  // Spending a box that is already at 0 must not lose the loaded value: Rearm still gives back 2,
  // which is 1 + frame.
  t.Spend(0, 1);
  EXPECT_EQ(t.GetAttackType(0, 1), 0);
  t.Rearm();
  EXPECT_EQ(t.GetAttackType(0, 1), 2);
  // A box loaded with 0 never hits, before or after a re-arm.
  EXPECT_EQ(t.GetAttackType(1, 2), 0);
  t.Spend(1, 2);
  t.Rearm();
  EXPECT_EQ(t.GetAttackType(1, 2), 0);
}

TEST(AnimColTable, ClearThenRearmIsSafe) {
  ColTable t = Armed();
  t.Clear();
  t.Rearm();  // the header counts still say 2 by 3; there are no rows to walk
  EXPECT_EQ(t.GetAttackType(0, 0), 0);
  EXPECT_EQ(t.m_pRowList.size(), 0u);
}

TEST(AnimColTable, WorldBoxMirrorsForFacingTwo) {
  ColTable t = Armed();
  // Box (0, 1): x 10..50, y edges 90 and 60.
  auto right = t.GetWorldBox(0, 1, 100, -100, 1);
  ASSERT_TRUE(right.has_value());
  EXPECT_EQ(right->x1, 110);
  EXPECT_EQ(right->x2, 150);
  EXPECT_EQ(right->y1, -190);
  EXPECT_EQ(right->y2, -160);
  // Facing 2 subtracts the box's x from the origin and swaps the ends to keep x1 below x2: 100 -
  // 50 = 50 and 100 - 10 = 90. The y edges are subtracted for both facings: -100 - 90 = -190.
  auto left = t.GetWorldBox(0, 1, 100, -100, 2);
  ASSERT_TRUE(left.has_value());
  EXPECT_EQ(left->x1, 50);
  EXPECT_EQ(left->x2, 90);
  EXPECT_EQ(left->y1, -190);
  EXPECT_EQ(left->y2, -160);
  for (int facing : {0, 3, -1}) EXPECT_FALSE(t.GetWorldBox(0, 1, 100, -100, facing).has_value());
  EXPECT_FALSE(t.GetWorldBox(2, 0, 0, 0, 1).has_value());
}

TEST(AnimColTable, DecimalTextSyntax) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  const Case cases[] = {
      {"0", true, 0},      {"1.5", true, 1.5f}, {"-2", true, -2},     {"+3", true, 3},   {".5", true, 0.5f},
      {"5.", true, 5},     {"1e3", true, 1000}, {"-1.25E-1", true, -0.125f},
      {"", false, 0},      {"abc", false, 0},   {"1.2.3", false, 0},  {" 1", false, 0},  {"1 ", false, 0},
      {"nan", false, 0},   {"inf", false, 0},   {"0x10", false, 0},   {"1e", false, 0},  {".", false, 0},
      {"-", false, 0},     {"1e99", false, 0},  {"1,5", false, 0},    {"++1", false, 0},
  };
  // The whole text must be a finite decimal number: leading blanks, nan, inf and hex, which strtof
  // takes, are refused, and so is 1e99, which is beyond a float.
  for (const Case& c : cases) {
    auto v = fight::ParseDecimalText(c.text);
    EXPECT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
    if (c.ok && v) {
      EXPECT_FLOAT_EQ(*v, c.value) << c.text;
    }
  }
}

TEST(AnimColTable, ShortDecimalsRoundLikeTheGeneralParse) {
  // The short form is read without the general parser; it must give the same floats.
  char text[32];
  // 7 shares no factor with 10, so the step runs through all final digits, and being odd it
  // alternates the sign. For i = 105 the texts are -10.5, -0.105 and -0.000105.
  for (int i = 0; i < 2000000; i += 7) {
    for (int places : {1, 3, 6}) {
      int scale = 1;
      for (int k = 0; k < places; ++k) scale *= 10;
      std::snprintf(text, sizeof text, "%s%d.%0*d", i % 2 ? "-" : "", i / scale, places, i % scale);
      const auto v = fight::ParseDecimalText(text);
      ASSERT_TRUE(v.has_value()) << text;
      // Compared exactly, without a tolerance, and fatally, so the first mismatch ends the test
      // instead of flooding the output.
      ASSERT_EQ(*v, std::strtof(text, nullptr)) << text;
    }
  }
}

TEST(AnimColTable, MissingResourceIsInertAndLogged) {
  test::Harness h;
  ColTable t = Armed();
  // Loading over an armed table shows that a failed load also drops the old rows, and that Rearm
  // cannot bring their attacks back.
  EXPECT_FALSE(t.Load("NoSuch/thing_col"));
  EXPECT_TRUE(t.m_bLoading);
  EXPECT_TRUE(t.m_pRowList.empty());
  EXPECT_EQ(t.GetAttackType(0, 0), 0);
  t.Rearm();
  EXPECT_EQ(t.GetAttackType(0, 0), 0);
  EXPECT_TRUE(h.Logged("NoSuch/thing_col"));
}
