// The animation compiler's source format, and the sample character the build compiles.
#include <gtest/gtest.h>

#include <string>

#include "engine/resources.h"
#include "fight/anim/anim_source.h"
#include "fight/anim/anim_writer.h"
#include "fight/anim/col_table.h"
#include "fight/anim/frame_ani.h"
#include "harness/harness.h"

using fight::CompileAnimSource;

// The compiled result goes through the writers and back through the loaders the game uses, so a
// mismatch between the two sides fails here too. A hit line reads: frame, attack type, X1, Y1, X2,
// Y2 and an optional value.
TEST(AnimSource, CompilesFramesHoldsLastFramesAndHits) {
  const auto r = CompileAnimSource(R"(# a comment line
cells 5
seq 0 stand
frame 3  -2 1 4     # trailing comment
frame hold 0 0 2
seq 2 "heavy punch"
frame 7 0 0 0
frame 8 5 0 1
frame 9 6 0 1
frame none 0 0 0
last 1
hit 1 4 20 60 70 90 0.5
hit 2 1 -10 -5 10 50
)",
                                    "c.anim");
  ASSERT_TRUE(r.ok()) << r.errors.front();
  // The count is the highest sequence number plus one, 2 + 1 = 3, so sequence 1 keeps an empty
  // slot and numbers can serve as indexes.
  EXPECT_EQ(r.ani.seqCount, 3);  // sequence 1 left out: empty
  EXPECT_EQ(r.ani.cellCount, 5);
  EXPECT_EQ(r.col.rowCount, 3);
  EXPECT_EQ(r.col.boxCount, 5);

  fight::FrameAni ani;
  ASSERT_TRUE(ani.LoadBytes(fight::WriteFrameAni(r.ani), "ani_"));
  // The table is 5 cells wide, but loading keeps just the cells in use, here the two frame lines
  // of sequence 0.
  ASSERT_EQ(ani.m_pSeqList[0].m_pFrameList.size(), 2u);
  // Without a 'last' line the last frame is the final index: two frames give 1.
  EXPECT_EQ(ani.m_pSeqList[0].m_iLastFrame, 1);
  const auto& f = ani.m_pSeqList[0].m_pFrameList[0];
  EXPECT_EQ(f.m_iSprite, 3);
  EXPECT_EQ(f.m_iOffsetX, -2);
  EXPECT_EQ(f.m_iOffsetY, 1);
  EXPECT_EQ(f.m_iDuration, 4);
  EXPECT_EQ(ani.m_pSeqList[0].m_pFrameList[1].m_iSprite, fight::FrameAni::kHoldSprite);
  EXPECT_TRUE(ani.m_pSeqList[1].m_pFrameList.empty());
  // Four frame lines give three frames: a trailing 'frame none' is dropped, while one in the
  // middle is an error, as the refusal cases show.
  EXPECT_EQ(ani.m_pSeqList[2].m_pFrameList.size(), 3u);
  // The explicit 'last 1' wins over the final index, which would be 2.
  EXPECT_EQ(ani.m_pSeqList[2].m_iLastFrame, 1);

  fight::ColTable col;
  ASSERT_TRUE(col.LoadBytes(fight::WriteColTable(r.col)));
  EXPECT_EQ(col.GetAttackType(2, 1), 4);
  EXPECT_EQ(col.GetX2(2, 1), 70);
  // Heights above the feet are stored negated, as the players read them (top = feet - Y).
  EXPECT_EQ(col.GetY1(2, 1), -60);
  EXPECT_EQ(col.GetY2(2, 1), -90);
  EXPECT_EQ(col.GetY1(2, 2), 5);  // a box reaching below the feet
  EXPECT_FLOAT_EQ(col.Find(2, 1)->m_fValue, 0.5f);
  EXPECT_EQ(col.GetX1(2, 2), -10);
  // The second hit line has no value at its end, which reads as 0.
  EXPECT_FLOAT_EQ(col.Find(2, 2)->m_fValue, 0);
  EXPECT_EQ(col.GetAttackType(2, 0), 0);  // no hit line: never hits
  EXPECT_EQ(col.GetAttackType(0, 4), 0);
  EXPECT_NE(col.Find(0, 4), nullptr);     // one box per cell
}

TEST(AnimSource, RefusesWhatThePlayerCannotRun) {
  struct Case {
    const char* source;
    const char* error;  // expected in the first error line, after "s.anim:"
  };
  const Case cases[] = {
      {"seq 0\nframe 1 0 0 0\nlast 1\n", "3: last frame 1 is past the 1 frames of sequence 0"},
      {"seq 0\nlast 0\n", "2: last frame 0 is past the 0 frames"},
      {"seq 0\nframe 1 0 0 -1\n", "2: negative duration -1"},
      {"seq 0\nframe 1 0 0 0\nframe none 0 0 0\nframe 2 0 0 0\n", "4: frame cell without a picture in the middle"},
      {"seq 0\nframe 1 0 0 0\nhit 0 1 0 0 1 1 \"\"\n", "3: empty text value for the hit value"},
      {"seq 0 \"\"\nframe 1 0 0 0\n", "1: empty text value for the sequence name"},
      {"seq 0\nframe 1 0 0 0\nhit 0 1 0 0 1 1 abc\n", "3: hit value 'abc' is not a decimal number"},
      {"seq 0\nframe 1 0 0 0\nhit 1 1 0 0 1 1\n", "3: hit box for frame 1, but sequence 0 has 1 frames"},
      {"seq 0\nframe 1 0 0 0\nhit 0 1 0 0 1 1\nhit 0 2 0 0 1 1\n", "4: a second hit box for frame 0"},
      {"seq 0\nframe 1 0 0 0\nhit 0 1 0 90 10 60\n", "3: hit box corners go from X1 Y1 (back, low)"},
      {"seq 0\nframe 1 0 0 0\nhit 0 1 10 0 0 10\n", "3: hit box corners go from X1 Y1 (back, low)"},
      {"seq 0\nframe 1 0 0 0\nhit 0 1 0 -32768 1 1\n", "3: y1 -32768 is outside -32767..32767"},
      {"seq 0\nframe -1 0 0 0\n", "2: sprite number -1 is outside 0..32767"},
      {"seq 0\nframe x 0 0 0\n", "2: sprite number 'x' is not a whole number"},
      {"seq 0\nframe 1 40000 0 0\n", "2: x offset 40000 is outside -32768..32767"},
      {"seq 0\nframe 1 0 0\n", "2: expected frame SPRITE X Y TICKS"},
      {"frame 1 0 0 0\n", "1: 'frame' before any 'seq'"},
      {"seq 0\nseq 0\n", "2: sequence 0 given twice (first on line 1)"},
      {"seq 32767\n", "1: sequence number 32767 is outside 0..32766"},
      {"cells 1\nseq 0\nframe 1 0 0 0\nframe 2 0 0 0\n", "2: sequence 0 has 2 cells, more than the 1 of 'cells'"},
      {"sequences 1\nseq 3\n", "1: sequences 1 leaves out sequence 3"},
      {"sequences 30000\ncells 30000\nseq 0\n", "1: 30000 sequences of 30000 cells is over the limit"},
      {"seq 0\nframe 1 0 0 0\nwobble 3\n", "3: unknown keyword 'wobble'"},
      {"seq 0 \"open\n", "1: unterminated quoted text"},
      {"# nothing here\n", "1: no sequences"},
      {"", "1: no sequences"},
  };
  for (const Case& c : cases) {
    const auto r = CompileAnimSource(c.source, "s.anim");
    // The assertion must come before errors.front(), which is undefined on an empty list. It also
    // ends the test, so cases after a wrongly accepted source do not run.
    ASSERT_FALSE(r.ok()) << c.source;
    // The match covers the file name, the line number and the start of the message; wording after
    // that may change freely.
    EXPECT_NE(r.errors.front().find(std::string("s.anim:") + c.error), std::string::npos)
        << "source:\n" << c.source << "got: " << r.errors.front();
  }
}

TEST(AnimSource, ReportsEveryErrorInLineOrder) {
  const auto r = CompileAnimSource("seq 0\nframe 1 0 0 -2\nlast 5\nframe q 0 0 0\n", "m.anim");
  ASSERT_EQ(r.errors.size(), 3u);
  // rfind with position 0 can match only at the start, so 0 means the text begins with this
  // prefix.
  EXPECT_EQ(r.errors[0].rfind("m.anim:2:", 0), 0u);
  EXPECT_EQ(r.errors[1].rfind("m.anim:3:", 0), 0u);
  EXPECT_EQ(r.errors[2].rfind("m.anim:4:", 0), 0u);
}

TEST(AnimSource, SampleCharacterIsBuiltIntoTheResources) {
  test::Harness h;
  // The names passed to Load are relative to this root, so it has to be set first.
  eng::Resources::SetRoot(BRAWLER_RESOURCE_DIR);
  fight::FrameAni ani;
  ASSERT_TRUE(ani.Load("Sample/sample", "ani_"));
  ASSERT_EQ(ani.m_pSeqList.size(), 3u);
  EXPECT_EQ(ani.m_pSeqList[2].m_iLastFrame, 2);
  EXPECT_EQ(ani.m_pSeqList[2].m_pFrameList.back().m_iSprite, fight::FrameAni::kHoldSprite);
  fight::ColTable col;
  ASSERT_TRUE(col.Load("Sample/sample_col"));
  EXPECT_GT(col.GetAttackType(2, 1), 0);
  EXPECT_EQ(col.GetAttackType(0, 0), 0);
  // The punch sits above the feet: stored as negative heights, so its world box is above py.
  const auto box = col.GetWorldBox(2, 1, 100, -100, 1);
  // Asserted before box is dereferenced. With py at -100 the box spans 60 to 90 above it: -100 +
  // 60 = -40 and -100 + 90 = -10.
  ASSERT_TRUE(box);
  EXPECT_EQ(box->y1, -40);
  EXPECT_EQ(box->y2, -10);
}
