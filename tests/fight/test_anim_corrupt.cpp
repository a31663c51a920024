// Damaged and hostile resources: each is refused cleanly, leaves nothing half-loaded, and a
// later good load recovers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fight/anim/anim_writer.h"
#include "fight/anim/col_table.h"
#include "fight/anim/frame_ani.h"
#include "harness/harness.h"
#include "test_anim_fixtures.h"

using animtest::Bytes;
using animtest::Le16;
using animtest::Put16;
using fight::ColTable;
using fight::FrameAni;

namespace {

// Three sequences of three cells, 100 bytes: counts at 0, nine sprites at 4, last frames (2, 1, 0)
// at 22, offsets from 28 and durations from 82.
Bytes GoodAni() { return fight::WriteFrameAni(animtest::UniformAni({3, 2, 0}, 1)); }

Bytes GoodCol() {
  fight::ColSpec spec(2, 2);
  spec.boxes = {{1, 1, 2, 3, 4, "0"}, {2, 5, 6, 7, 8, "1.5"}, {3, 9, 9, 9, 9, "-2"}, {0, 0, 0, 0, 0, "7"}};
  return fight::WriteColTable(spec);
}

void ExpectEmptyAni(const FrameAni& ani) {
  EXPECT_TRUE(ani.m_pSeqList.empty());
  EXPECT_EQ(ani.m_iSeqCount, 0);
  EXPECT_EQ(ani.m_iFrameCells, 0);
}

void ExpectInertCol(ColTable& t) {
  EXPECT_TRUE(t.m_bLoading);
  EXPECT_TRUE(t.m_pRowList.empty());
  EXPECT_EQ(t.GetAttackType(0, 0), 0);
  EXPECT_EQ(t.GetX2(0, 1), 0);
  // Shows that no attack of the earlier table comes back. Rearm changes the table, hence the
  // non-const reference.
  t.Rearm();
  EXPECT_EQ(t.GetAttackType(0, 0), 0);
}

struct Corruption {
  const char* name;
  std::function<void(Bytes&)> apply;
};

}  // namespace

TEST(AnimCorrupt, EveryCutOfAnAnimationIsRefused) {
  test::Harness h;
  const Bytes good = GoodAni();
  for (std::size_t len = 0; len < good.size(); ++len) {
    FrameAni ani;
    // A good load comes first, so data left over from it would be seen after the refusal.
    ASSERT_TRUE(animtest::Load(ani, good));
    EXPECT_FALSE(animtest::Load(ani, Bytes(good.begin(), good.begin() + static_cast<long>(len)))) << len;
    ExpectEmptyAni(ani);
    EXPECT_FALSE(ani.PlayOnce(0));
  }
  EXPECT_TRUE(h.Logged("refused"));
}

TEST(AnimCorrupt, EveryCutOfAHitBoxTableIsRefused) {
  const Bytes good = GoodCol();
  for (std::size_t len = 0; len < good.size(); ++len) {
    ColTable t;
    ASSERT_TRUE(animtest::Load(t, good));
    EXPECT_FALSE(animtest::Load(t, Bytes(good.begin(), good.begin() + static_cast<long>(len)))) << len;
    ExpectInertCol(t);
  }
}

TEST(AnimCorrupt, DamagedAnimationsAreRefused) {
  // Last frames start at 4 + 2 * 9 = 22. Sequence 0 has frames 0 to 2, so a last frame of 3 is one
  // too far. The final case leaves that field at 2 and sets the sprite of cell 2 to -1 instead,
  // which makes no frame, so just frames 0 and 1 remain. A fourth sequence would need 132 bytes,
  // against the 100 there are.
  const Corruption cases[] = {
      {"negative sequence count", [](Bytes& b) { Put16(b, 0, -1); }},
      {"negative cell count", [](Bytes& b) { Put16(b, 2, -3); }},
      {"counts far beyond the data", [](Bytes& b) { Put16(b, 0, 32767), Put16(b, 2, 32767); }},
      {"one more sequence than the data holds", [](Bytes& b) { Put16(b, 0, 4); }},
      {"last frame past the frames", [](Bytes& b) { Put16(b, 4 + 2 * 9, 3); }},
      {"negative last frame", [](Bytes& b) { Put16(b, 4 + 2 * 9 + 2, -1); }},
      {"last frame past after dropping a cell", [](Bytes& b) { Put16(b, 4 + 2 * 2, -1); }},
  };
  for (const Corruption& c : cases) {
    Bytes bad = GoodAni();
    c.apply(bad);
    FrameAni ani;
    ASSERT_TRUE(animtest::Load(ani, GoodAni()));
    EXPECT_FALSE(animtest::Load(ani, bad)) << c.name;
    ExpectEmptyAni(ani);
    // A good load afterwards recovers.
    EXPECT_TRUE(animtest::Load(ani, GoodAni())) << c.name;
    EXPECT_EQ(ani.m_pSeqList.size(), 3u);
  }
}

TEST(AnimCorrupt, OddButPlayableAnimationsLoad) {
  // No sequences; sequences of no cells; bytes after the end; a negative duration (plays as 0).
  FrameAni ani;
  EXPECT_TRUE(animtest::Load(ani, Le16({0, 0})));
  EXPECT_TRUE(ani.m_pSeqList.empty());
  // Two sequences with no cells still carry one last frame entry each, here 0. Playing such a
  // sequence ends at once.
  EXPECT_TRUE(animtest::Load(ani, Le16({2, 0, 0, 0})));
  EXPECT_EQ(ani.m_pSeqList.size(), 2u);
  EXPECT_TRUE(ani.PlayOnce(1));
  Bytes longer = GoodAni();
  longer.push_back(0x55);
  EXPECT_TRUE(animtest::Load(ani, longer));
  fight::AniSpec negative = animtest::UniformAni({3}, -4);
  ASSERT_TRUE(animtest::Load(ani, negative));
  // Two calls move on to frames 1 and 2 and the third reports the end, the same as with duration
  // 0.
  EXPECT_FALSE(ani.PlayOnce(0));
  EXPECT_FALSE(ani.PlayOnce(0));
  EXPECT_TRUE(ani.PlayOnce(0));
}

// The table has 59 bytes and its last text is one byte long, so b.size() - 3 is the last length
// field, and a length of 2 runs past the end. The empty text case also erases the byte at 16,
// which keeps the later records in step and leaves the empty text as the one thing wrong.
TEST(AnimCorrupt, DamagedHitBoxTablesAreRefused) {
  // Record 0 starts at 4; its text length at 14, its text ("0") at 16; record 1 at 17.
  const Corruption cases[] = {
      {"negative row count", [](Bytes& b) { Put16(b, 0, -1); }},
      {"negative box count", [](Bytes& b) { Put16(b, 2, -2); }},
      {"counts far beyond the data", [](Bytes& b) { Put16(b, 0, 32767), Put16(b, 2, 32767); }},
      {"one more row than the data holds", [](Bytes& b) { Put16(b, 0, 3); }},
      {"negative text length", [](Bytes& b) { Put16(b, 14, -1); }},
      {"most negative text length", [](Bytes& b) { Put16(b, 14, -32768); }},
      {"text length over 2048", [](Bytes& b) { Put16(b, 14, 2049); }},
      {"text length 32767", [](Bytes& b) { Put16(b, 14, 32767); }},
      {"text running past the end", [](Bytes& b) { Put16(b, b.size() - 3, 2); }},
      {"empty text", [](Bytes& b) { Put16(b, 14, 0), b.erase(b.begin() + 16); }},
      {"non-numeric text", [](Bytes& b) { b[16] = 'x'; }},
      {"text with a control byte", [](Bytes& b) { b[16] = '\n'; }},
  };
  for (const Corruption& c : cases) {
    Bytes bad = GoodCol();
    c.apply(bad);
    ColTable t;
    ASSERT_TRUE(animtest::Load(t, GoodCol()));
    EXPECT_FALSE(animtest::Load(t, bad)) << c.name;
    ExpectInertCol(t);
    EXPECT_TRUE(animtest::Load(t, GoodCol())) << c.name;
    EXPECT_FALSE(t.m_bLoading);
    EXPECT_EQ(t.GetAttackType(1, 0), 3);
  }
}

TEST(AnimCorrupt, RefusalLogLinesStayReadable) {
  test::Harness h;
  fight::ColSpec spec(1, 1);
  // The text carries a line break, an escape byte and 100 letters of padding. The logged line must
  // name the resource, yet hold neither of those bytes and stay under 200 characters.
  spec.boxes = {{1, 0, 0, 0, 0, std::string("1\n\x1b[31mFAKE") + std::string(100, 'z')}};
  ColTable t;
  EXPECT_FALSE(t.LoadBytes(fight::WriteColTable(spec), "Enemy/9/enemy9_col"));
  // Calling back() needs a non-empty log, so this check has to stop the test.
  ASSERT_FALSE(h.log().empty());
  const std::string& line = h.log().back();
  EXPECT_NE(line.find("Enemy/9/enemy9_col"), std::string::npos);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(line.find('\x1b'), std::string::npos);
  EXPECT_LT(line.size(), 200u);
}

TEST(AnimCorrupt, MissingAnimationPlaysNothing) {
  test::Harness h;
  FrameAni ani;
  ASSERT_TRUE(animtest::Load(ani, GoodAni()));
  // The failed load has to drop the animation loaded before it, not go on playing it.
  EXPECT_FALSE(ani.Load("NoSuch/thing", "ani_"));
  ExpectEmptyAni(ani);
  EXPECT_FALSE(ani.PlayOnce(0));
  EXPECT_FALSE(ani.GetPose(0, 0, 1).has_value());
  EXPECT_TRUE(h.Logged("NoSuch/thing"));
}

TEST(AnimCorrupt, WriterRefusesWhatWouldNotReadBack) {
  fight::AniSpec ani = animtest::UniformAni({2}, 0);
  // Fields are signed 16-bit values, so 40000 is past 32767, as -40000 further down is below
  // -32768.
  ani.Cell(0, 0).x = 40000;
  EXPECT_THROW(fight::WriteFrameAni(ani), std::invalid_argument);
  ani = animtest::UniformAni({2}, 0);
  ani.lastFrames.clear();
  EXPECT_THROW(fight::WriteFrameAni(ani), std::invalid_argument);
  fight::ColSpec col(1, 1);
  // One over the 2048 bytes the reader accepts.
  col.Box(0, 0).text = std::string(2049, '1');
  EXPECT_THROW(fight::WriteColTable(col), std::invalid_argument);
  // Valid again, so that only attack can cause the next throw.
  col.Box(0, 0).text = "1";
  col.Box(0, 0).attack = -40000;
  EXPECT_THROW(fight::WriteColTable(col), std::invalid_argument);
}
