// The enemies' generated animations, hit boxes and atlases, loaded as the game loads them, and
// the sequences that follow a fighter's animation frame for frame.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/render/sprite_atlas.h"
#include "engine/resources.h"
#include "fight/anim/col_table.h"
#include "fight/anim/frame_ani.h"
#include "harness/harness.h"

namespace {

struct Kind {
  int kind;
  const char* anim;
  const char* atlas;
  std::vector<int> attacks;  // the attack sequences its attack steps play (2..6, 21)
};

// Kind 7 grabs (its 5 carries the grab value, its 21 holds the fighter); kinds 5 and 11 launch
// projectiles from their 5 and 3; kind 1 guards (20), kind 8 dodges (22); 7 and 10 dash (6).
const Kind kKinds[] = {
    {0, "Enemy/0/enemy0", "Enemies/enemy0", {2}},
    {1, "Enemy/1/enemy1", "Enemies/enemy1", {2, 3, 20}},
    {2, "Enemy/2/enemy2", "Enemies/enemy2", {2, 3}},
    {3, "Enemy/3/enemy3", "Enemies/enemy3", {2, 3}},
    {4, "Enemy/4/enemy4", "Enemies/enemy4", {2, 3}},
    {5, "Enemy/5/enemy5", "Enemies/enemy5", {2, 3, 4, 5}},
    {6, "Enemy/6/enemy6", "Enemies/enemy6", {2}},
    {7, "Enemy/7/enemy7", "Enemies/enemy7", {2, 3, 4, 5, 6, 21}},
    {8, "Enemy/8/enemy8", "Enemies/enemy8", {2, 3, 22}},
    {9, "Enemy/boss1/boss1", "Enemies/boss1", {2, 3}},
    {10, "Enemy/boss2/boss2", "Enemies/boss2", {2, 3, 6}},
    {11, "Enemy/boss3/boss3", "Enemies/boss3", {2, 3}},
    {12, "Enemy/boss4/boss4", "Enemies/boss4", {2, 3, 4}},
    {13, "Enemy/boss5/boss5", "Enemies/boss5", {2, 3, 4, 5}},
};

// Stand, walk (also the entry walks), the reactions, lying, getting up, thrown and caught.
const int kEveryKind[] = {0, 1, 7, 8, 9, 10, 11, 12, 13, 15, 16, 18};
// Attacks whose steps only animate (a launch or the bombing run): no box may hit there.
bool Launches(int kind, int seq) { return (kind == 5 && seq == 5) || (kind == 11 && seq == 3) || (kind == 12 && seq == 4); }

const fight::FrameAniSeq& Seq(const fight::FrameAni& a, int s) { return a.m_pSeqList.at(static_cast<size_t>(s)); }

class EnemyResources : public ::testing::Test {
 protected:
  void SetUp() override { eng::Resources::SetRoot(BRAWLER_RESOURCE_DIR); }
  test::Harness harness_;
};

TEST_F(EnemyResources, EverySequenceAKindPlaysIsThereWithItsPicturesAndBoxes) {
  float standardHeight = 0;
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.anim);
    fight::FrameAni ani;
    ASSERT_TRUE(ani.Load(k.anim, "ani_"));
    fight::ColTable col;
    ASSERT_TRUE(col.Load(std::string(k.anim) + "_col"));
    EXPECT_EQ(col.m_iRowCount, ani.m_iSeqCount);
    auto atlas = eng::SpriteAtlas::Load(k.atlas);
    ASSERT_TRUE(atlas) << k.atlas;
    EXPECT_FLOAT_EQ(atlas->pixelsPerUnit(), 4);

    std::vector<int> played(std::begin(kEveryKind), std::end(kEveryKind));
    played.insert(played.end(), k.attacks.begin(), k.attacks.end());
    std::set<int> pictures;
    for (int seq : played) {
      ASSERT_LT(seq, ani.m_iSeqCount) << "sequence " << seq;
      const auto& s = Seq(ani, seq);
      ASSERT_FALSE(s.m_pFrameList.empty()) << "sequence " << seq;
      EXPECT_EQ(s.m_iLastFrame, static_cast<int>(s.m_pFrameList.size()) - 1) << "sequence " << seq;
      for (const auto& fr : s.m_pFrameList) {
        ASSERT_GE(fr.m_iSprite, 0) << "sequence " << seq << " has a frame without a picture";
        pictures.insert(fr.m_iSprite);
      }
    }
    for (int n : pictures) {
      eng::Sprite sp = atlas->GetSprite("ani_" + std::to_string(n));
      ASSERT_TRUE(sp.valid()) << k.atlas << " lacks ani_" << n;
      EXPECT_LE(sp.def()->pivotY * static_cast<float>(sp.def()->h), 1.5f) << "ani_" << n << ": pivot at the feet";
    }

    // Each striking attack has a live box, and each is a blow or (for the grabbing kind) the grab.
    for (int seq : k.attacks) {
      if (seq == 6 || seq >= 20) continue;  // dash, guard, hug and dodge strike nothing
      int live = 0;
      for (int f = 0; f < static_cast<int>(Seq(ani, seq).m_pFrameList.size()); ++f) {
        const int t = col.GetAttackType(seq, f);
        if (t <= 0) continue;
        ++live;
        EXPECT_TRUE((t >= 1 && t <= 5) || (t == 20 && k.kind == 7 && seq == 5)) << "sequence " << seq << " value " << t;
        EXPECT_LT(col.GetX1(seq, f), col.GetX2(seq, f));
        EXPECT_GT(col.GetY1(seq, f), col.GetY2(seq, f)) << "heights are stored negated: low edge first";
      }
      if (Launches(k.kind, seq))
        EXPECT_EQ(live, 0) << "sequence " << seq << " launches, it does not strike";
      else
        EXPECT_GT(live, 0) << "sequence " << seq << " never hits";
    }

    // Bosses stand 1.3 to 1.6 times as tall as the common enemies.
    const float h = static_cast<float>(atlas->GetSprite("ani_0").def()->h);
    if (k.kind == 0) standardHeight = h;
    if (k.kind >= 9) {
      EXPECT_GE(h, 1.3f * standardHeight);
      EXPECT_LE(h, 1.6f * standardHeight);
    }
  }
}

TEST_F(EnemyResources, LaunchFramesAndLoopsLastAsLongAsTheAttacksNeedThem) {
  auto load = [](const char* path) {
    fight::FrameAni a;
    EXPECT_TRUE(a.Load(path, "ani_"));
    return a;
  };
  auto ticks = [](const fight::FrameAniSeq& s) {
    int n = 0;
    for (const auto& f : s.m_pFrameList) n += f.m_iDuration + 1;
    return n;
  };
  // The knife leaves on frame 2 of the throw, the bullet on frame 1 of the hip shot.
  EXPECT_GE(Seq(load("Enemy/5/enemy5"), 5).m_pFrameList.size(), 3u);
  EXPECT_GE(Seq(load("Enemy/boss3/boss3"), 3).m_pFrameList.size(), 2u);
  // Attacks looped or played once through a jump keep their pose to the landing (longest arc:
  // jump 8 under 0.2 a step, about 80 steps).
  for (const auto& [path, seq] : std::vector<std::pair<const char*, int>>{{"Enemy/3/enemy3", 3},
                                                                          {"Enemy/7/enemy7", 3},
                                                                          {"Enemy/8/enemy8", 3},
                                                                          {"Enemy/boss1/boss1", 3},
                                                                          {"Enemy/boss4/boss4", 3},
                                                                          {"Enemy/boss5/boss5", 3},
                                                                          {"Enemy/boss5/boss5", 4},
                                                                          {"Enemy/boss5/boss5", 5}}) {
    SCOPED_TRACE(std::string(path) + " " + std::to_string(seq));
    EXPECT_GE(ticks(Seq(load(path), seq)), 100);
  }
  // Knocked up, bouncing and thrown hold their last pose through the whole fall.
  for (const Kind& k : kKinds)
    for (int seq : {10, 11, 15}) EXPECT_GE(ticks(Seq(load(k.anim), seq)), 200) << k.anim << " " << seq;
}

// Sequences whose frame an enemy copies from the fighter (or the fighter from the enemy) match
// it frame for frame: the same count and last frame.
TEST_F(EnemyResources, FrameCopiesMatchTheFightersFrameForFrame) {
  const char* fighters[] = {"Character/0.Brask/brask", "Character/1.Tolvek/tolvek", "Character/2.Halvo/halvo"};
  fight::FrameAni f[3];
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(f[i].Load(fighters[i], "ani_")) << fighters[i];
  auto same = [](const fight::FrameAniSeq& a, const fight::FrameAniSeq& b) {
    return a.m_pFrameList.size() == b.m_pFrameList.size() && a.m_iLastFrame == b.m_iLastFrame;
  };
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.anim);
    fight::FrameAni e;
    ASSERT_TRUE(e.Load(k.anim, "ani_"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(same(Seq(e, 9), Seq(f[i], 13))) << "kneed by fighter " << i;
    EXPECT_TRUE(same(Seq(e, 16), Seq(f[0], 11)));
    EXPECT_TRUE(same(Seq(e, 16), Seq(f[1], 11)));
    EXPECT_TRUE(same(Seq(e, 18), Seq(f[2], 11)));
    if (k.kind == 7) {
      for (int i = 0; i < 3; ++i) EXPECT_TRUE(same(Seq(e, 21), Seq(f[i], 31))) << "grabbing fighter " << i;
      EXPECT_EQ(Seq(e, 21).m_iLastFrame, 3);
    }
  }
}

}  // namespace
