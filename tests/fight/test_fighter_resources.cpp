// The fighters' generated animations, hit boxes and atlases, loaded as the game loads them.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/global.h"
#include "engine/render/sprite_atlas.h"
#include "engine/resources.h"
#include "fight/anim/col_table.h"
#include "fight/anim/frame_ani.h"
#include "harness/harness.h"

namespace {

struct Fighter {
  const char* name;
  const char* anim;
  std::vector<std::string> atlases;
  int skill2From;  // the frame skill 2 leaves the ground from
  int throwFrames;
};

const Fighter kFighters[] = {
    {"brask", "Character/0.Brask/brask", {"Fighters/brask", "Fighters/brask_skin0", "Fighters/brask_skin1"}, 2, 3},
    {"tolvek", "Character/1.Tolvek/tolvek", {"Fighters/tolvek", "Fighters/tolvek_skin0", "Fighters/tolvek_skin1"}, 1, 3},
    {"halvo", "Character/2.Halvo/halvo", {"Fighters/halvo"}, 0, 4},
};

// Every sequence the fighter's states, attacks and reactions play.
const int kPlayed[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 25, 27, 30, 31};
// The sequences whose steps run the blow test on the fighter's own boxes.
const int kStriking[] = {14, 15, 16, 17, 18, 20, 21, 27};

int TotalTicks(const fight::FrameAniSeq& s) {
  int n = 0;
  for (const auto& f : s.m_pFrameList) n += f.m_iDuration + 1;
  return n;
}

class FighterResources : public ::testing::Test {
 protected:
  void SetUp() override { eng::Resources::SetRoot(BRAWLER_RESOURCE_DIR); }
  test::Harness harness_;
};

TEST_F(FighterResources, EverySequenceTheFighterPlaysIsThereWithItsPicturesInEveryAtlas) {
  for (const Fighter& f : kFighters) {
    SCOPED_TRACE(f.name);
    fight::FrameAni ani;
    ASSERT_TRUE(ani.Load(f.anim, "ani_"));
    fight::ColTable col;
    ASSERT_TRUE(col.Load(std::string(f.anim) + "_col"));
    EXPECT_EQ(col.m_iRowCount, ani.m_iSeqCount);

    std::set<int> pictures;
    for (int seq : kPlayed) {
      ASSERT_LT(seq, static_cast<int>(ani.m_pSeqList.size())) << "sequence " << seq;
      const auto& s = ani.m_pSeqList[static_cast<size_t>(seq)];
      EXPECT_FALSE(s.m_pFrameList.empty()) << "sequence " << seq;
      EXPECT_EQ(s.m_iLastFrame, static_cast<int>(s.m_pFrameList.size()) - 1) << "sequence " << seq;
      for (const auto& fr : s.m_pFrameList) {
        EXPECT_GE(fr.m_iSprite, 0) << "sequence " << seq << " has a frame without a picture";
        pictures.insert(fr.m_iSprite);
      }
    }
    auto base = eng::SpriteAtlas::Load(f.atlases.front());
    ASSERT_TRUE(base);
    for (const std::string& path : f.atlases) {
      auto atlas = eng::SpriteAtlas::Load(path);
      ASSERT_TRUE(atlas) << path;
      EXPECT_FLOAT_EQ(atlas->pixelsPerUnit(), 4);
      for (int n : pictures) {
        eng::Sprite sp = atlas->GetSprite("ani_" + std::to_string(n));
        ASSERT_TRUE(sp.valid()) << path << " lacks ani_" << n;
        // Pivot at the feet: the figure stands on the bottom edge of its trimmed picture.
        EXPECT_LE(sp.def()->pivotY * static_cast<float>(sp.def()->h), 1.5f) << path << " ani_" << n;
        EXPECT_GT(sp.def()->pivotX, 0.0f);
        EXPECT_LT(sp.def()->pivotX, 1.0f);
        // A skin recolours: the same outline, size and feet point as the fighter's own look.
        const eng::SpriteDef* own = base->GetSprite("ani_" + std::to_string(n)).def();
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(sp.def()->w, own->w) << path << " ani_" << n;
        EXPECT_EQ(sp.def()->h, own->h) << path << " ani_" << n;
        EXPECT_FLOAT_EQ(sp.def()->pivotX, own->pivotX) << path << " ani_" << n;
      }
    }
  }
}

TEST_F(FighterResources, FramesAreLongEnoughForTheEffectsTheFightWaitsFor) {
  for (const Fighter& f : kFighters) {
    SCOPED_TRACE(f.name);
    fight::FrameAni ani;
    ASSERT_TRUE(ani.Load(f.anim, "ani_"));
    auto frames = [&](int seq) { return static_cast<int>(ani.m_pSeqList[static_cast<size_t>(seq)].m_pFrameList.size()); };
    // Skill 2 leaves the ground from its frame, then lands to end.
    EXPECT_GT(frames(20), f.skill2From);
    // Looped while airborne: a loop must not wrap before the longest fall ends (the jump takes
    // 39 steps; launched reactions advance two ticks a step for about 90 steps).
    EXPECT_GE(TotalTicks(ani.m_pSeqList[2]), 40);
    EXPECT_GE(TotalTicks(ani.m_pSeqList[18]), 40);
    EXPECT_GE(TotalTicks(ani.m_pSeqList[7]), 200);
    EXPECT_GE(TotalTicks(ani.m_pSeqList[8]), 200);
    // The frame counts the enemies' grab, knee and throw animations are built to match.
    EXPECT_EQ(frames(13), 3);
    EXPECT_EQ(frames(11), f.throwFrames);
    EXPECT_EQ(frames(31), 4);
    EXPECT_EQ(ani.m_pSeqList[31].m_iLastFrame, 3);
  }
  fight::FrameAni brask, tolvek, halvo;
  ASSERT_TRUE(brask.Load("Character/0.Brask/brask", "ani_"));
  ASSERT_TRUE(tolvek.Load("Character/1.Tolvek/tolvek", "ani_"));
  ASSERT_TRUE(halvo.Load("Character/2.Halvo/halvo", "ani_"));
  EXPECT_GE(brask.m_pSeqList[19].m_pFrameList.size(), 3u);   // the projectile leaves as frame 2 begins
  EXPECT_GE(tolvek.m_pSeqList[19].m_pFrameList.size(), 2u);  // waits on frame 0, steps to 1 near an enemy
  EXPECT_GE(halvo.m_pSeqList[27].m_pFrameList.size(), 2u);   // the blast appears as frame 1 begins
}

// Each live box sits on the limb that strikes: it holds a fist, foot, knee, elbow or the head
// of its frame's picture (the joints come from the contact sheet the art build writes).
TEST_F(FighterResources, LiveBoxesAreWhereTheBlowsLand) {
  for (const Fighter& f : kFighters) {
    SCOPED_TRACE(f.name);
    fight::FrameAni ani;
    fight::ColTable col;
    ASSERT_TRUE(ani.Load(f.anim, "ani_"));
    ASSERT_TRUE(col.Load(std::string(f.anim) + "_col"));
    std::ifstream in(std::string(BRAWLER_RESOURCE_DIR) + "/../contact/" + f.name + "_joints.json");
    ASSERT_TRUE(in) << "the art build writes the joints beside the contact sheets";
    const nlohmann::json joints = nlohmann::json::parse(in);

    for (int seq : kStriking) {
      int live = 0;
      const auto& frames = ani.m_pSeqList[static_cast<size_t>(seq)].m_pFrameList;
      for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        const fight::ColBox* b = col.Find(seq, i);
        ASSERT_NE(b, nullptr);
        if (b->m_iAttack <= 0) continue;
        ++live;
        const auto& j = joints.at("ani_" + std::to_string(frames[static_cast<size_t>(i)].m_iSprite));
        bool holds = false;
        for (const char* limb : {"fistF", "fistB", "toeF", "toeB", "heelF", "heelB", "kneeF", "kneeB", "elbowF", "head"}) {
          const float x = j.at(limb)[0].get<float>(), y = j.at(limb)[1].get<float>();
          // Stored heights are negative above the feet.
          holds |= x >= b->m_iX1 && x <= b->m_iX2 && y >= -b->m_iY1 && y <= -b->m_iY2;
        }
        EXPECT_TRUE(holds) << "sequence " << seq << " frame " << i;
      }
      EXPECT_GT(live, 0) << "sequence " << seq << " never hits";
    }
  }
}

// The jab at full reach, from the compiled table, placed as the blow test places it, against the
// body box of someone standing at the attacker's spot and one standing just ahead.
TEST_F(FighterResources, APunchBoxMeetsABodyAtChestHeightFacingEitherWay) {
  fight::ColTable col;
  ASSERT_TRUE(col.Load("Character/0.Brask/brask_col"));
  const int px = 120, py = -100;
  const int jab = 14, reach = 1;
  ASSERT_GT(col.GetAttackType(jab, reach), 0);
  auto body = [&](int x, const fight::WorldBox& b) {
    return core::Global::HITCHECK(static_cast<float>(b.x1), static_cast<float>(b.y1), static_cast<float>(b.x2),
                                  static_cast<float>(b.y2), static_cast<float>(x - 20), static_cast<float>(py),
                                  static_cast<float>(x + 20), static_cast<float>(py + 70));
  };
  for (int facing : {1, 2}) {
    SCOPED_TRACE(facing);
    const auto box = col.GetWorldBox(jab, reach, px, py, facing);
    ASSERT_TRUE(box);
    // Chest height: well above the feet, below the head.
    EXPECT_GT(box->y1, py + 30);
    EXPECT_LT(box->y2, py + 65);
    EXPECT_LT(box->y1, box->y2);
    const int ahead = facing == 1 ? 40 : -40;
    EXPECT_TRUE(body(px, *box));
    EXPECT_TRUE(body(px + ahead, *box));
    EXPECT_FALSE(body(px - ahead, *box));  // nobody behind is hit
    EXPECT_FALSE(body(px + 3 * ahead, *box));
  }
}

}  // namespace
