// The shuffle bag: cycles without repeats, the swaps of a shuffle, the capacity, seeding.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/registry.h"
#include "core/shuffle_bag.h"
#include "engine/random.h"
#include "harness/harness.h"
#include "table_test_util.h"

using core::ShuffleBag;

namespace {

// Fills shuffle bags with known values and checks the draws, the public arrays and the saved text
// against them. The fixture empties the shared generator's queue and seeds it with 7, so the draws
// repeat from run to run, and empties the queue again afterwards so that leftover ints cannot
// steer another test. Most tests take an already shuffled, unnamed bag from Filled; the exact-swap
// test queues its ints before the call that consumes them.
class ShuffleBagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Random::Shared().ClearQueues();
    eng::Random::Shared().Seed(7);
  }
  void TearDown() override { eng::Random::Shared().ClearQueues(); }
  test::Harness h_;
};

// The values are consecutive, hence distinct, which lets a sorted cycle be compared slot by slot.
// Shuffle runs in here, so any seed must be set before the call.
ShuffleBag Filled(int n, int first = 0) {
  ShuffleBag bag;
  for (int i = 0; i < n; ++i) bag.Add(first + i);
  bag.Shuffle();
  return bag;
}

}  // namespace

TEST_F(ShuffleBagTest, EveryCycleIsAPermutationOfTheValues) {
  for (int n : {1, 2, 7, 300}) {
    SCOPED_TRACE(n);
    ShuffleBag bag = Filled(n, 100);
    for (int cycle = 0; cycle < 4; ++cycle) {
      std::vector<int> drawn;
      for (int i = 0; i < n; ++i) drawn.push_back(bag.DrawNext());
      std::sort(drawn.begin(), drawn.end());
      // Sorted, a cycle of n = 2 must read 100, 101. A repeated value would push another one out
      // and break the match.
      for (int i = 0; i < n; ++i) ASSERT_EQ(drawn[i], 100 + i) << "cycle " << cycle;
      EXPECT_EQ(bag.m_iDrawIndex, 0);  // the next draw starts a new cycle
    }
  }
}

TEST_F(ShuffleBagTest, CyclesDifferInOrder) {
  ShuffleBag bag = Filled(20);
  std::vector<std::vector<int>> cycles(5);
  for (auto& c : cycles)
    for (int i = 0; i < 20; ++i) c.push_back(bag.DrawNext());
  // Sorting brings equal cycles side by side, since std::unique compares neighbours only.
  std::sort(cycles.begin(), cycles.end());
  EXPECT_EQ(std::unique(cycles.begin(), cycles.end()), cycles.end());
}

TEST_F(ShuffleBagTest, SameSeedSameSequence) {
  auto run = [] {
    eng::Random::Shared().Seed(2024);
    ShuffleBag bag = Filled(12);
    std::vector<int> out;
    // 40 draws from 12 values pass three refills, so the reshuffles must repeat as well as the
    // first order.
    for (int i = 0; i < 40; ++i) out.push_back(bag.DrawNext());
    return out;
  };
  EXPECT_EQ(run(), run());
}

// j = i + (r mod (n - i)) for i = 0 .. n - 1, with r the generator's next non-negative int.
TEST_F(ShuffleBagTest, ShuffleSwapsEachSlotWithARandomSlotAtOrAfterIt) {
  ShuffleBag bag;
  for (int v : {10, 20, 30}) bag.Add(v);
  auto& rnd = eng::Random::Shared();
  for (int r : {2, 0, 5}) rnd.QueueInt(r);  // swap 0 and 2; keep 1; keep 2
  bag.Shuffle();
  EXPECT_EQ(bag.m_iOrder[0], 30);
  EXPECT_EQ(bag.m_iOrder[1], 20);
  EXPECT_EQ(bag.m_iOrder[2], 10);
  EXPECT_EQ(bag.m_iOriginal[0], 10);  // the values as added are not touched by Shuffle

  EXPECT_EQ(bag.DrawNext(), 30);
  EXPECT_EQ(bag.DrawNext(), 20);
  // The refill shuffles the values as added: 4 mod 3 = 1 swaps 0 and 1, 1 mod 2 = 1 swaps 1 and 2.
  for (int r : {4, 1, 0}) rnd.QueueInt(r);
  EXPECT_EQ(bag.DrawNext(), 10);
  // From 10, 20, 30 the swaps give 20, 10, 30 and then 20, 30, 10. Unlike Shuffle, the refill does
  // rewrite m_iOriginal.
  EXPECT_EQ(bag.m_iOriginal[0], 20);
  EXPECT_EQ(bag.m_iOriginal[1], 30);
  EXPECT_EQ(bag.m_iOriginal[2], 10);
  EXPECT_EQ(bag.DrawNext(), 20);
  EXPECT_EQ(bag.StateText(), "1,20,30,10");
}

TEST_F(ShuffleBagTest, HoldsAtMostThreeHundredValues) {
  ShuffleBag bag;
  for (int i = 0; i < ShuffleBag::MAX_BAG; ++i) ASSERT_TRUE(bag.Add(i));
  EXPECT_FALSE(bag.Add(300));
  EXPECT_EQ(bag.m_iCount, 300);
  EXPECT_TRUE(h_.Logged("full"));
  bag.Clear();
  EXPECT_EQ(bag.m_iCount, 0);
  EXPECT_EQ(bag.m_iDrawIndex, 0);
  EXPECT_TRUE(std::all_of(bag.m_iOrder.begin(), bag.m_iOrder.end(), [](int v) { return v == 0; }));
  EXPECT_TRUE(bag.Add(5));
}

TEST_F(ShuffleBagTest, EmptyBagDrawsZero) {
  ShuffleBag bag;
  EXPECT_EQ(bag.DrawNext(), 0);
  EXPECT_EQ(bag.DrawNext(), 0);
  EXPECT_EQ(bag.m_iDrawIndex, 0);
}

TEST_F(ShuffleBagTest, UnnamedBagNeverTouchesTheRegistry) {
  tabletest::ScratchDataDir data;
  ShuffleBag bag = Filled(3);
  // Seven draws from three values include two refills, so those must stay off the registry too.
  for (int i = 0; i < 7; ++i) bag.DrawNext();
  EXPECT_EQ(h_.world().GetInstance<core::RegEdit>(), nullptr);
  EXPECT_EQ(h_.world().Find("RegEdit"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(data.path() / core::RegEdit::kFileName));
}

TEST_F(ShuffleBagTest, NamedBagSavesItsStateAfterEachDraw) {
  tabletest::ScratchDataDir data;
  ShuffleBag bag("RaceBag");
  for (int v : {1, 2, 3}) bag.Add(v);
  bag.Shuffle();
  bag.DrawNext();
  core::RegEdit* reg = core::RegEdit::Instance();
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(reg->ReadRegistry("RaceBag"), bag.StateText());
  EXPECT_EQ(bag.StateText().substr(0, 2), "1,");
  bag.DrawNext();
  bag.DrawNext();  // a new cycle: index 0 again
  EXPECT_EQ(reg->ReadRegistry("RaceBag").substr(0, 2), "0,");
  // A second store reads the file itself, so the match cannot come from values reg holds in
  // memory.
  core::RegistryStore fromDisk(data.path() / core::RegEdit::kFileName);
  EXPECT_EQ(fromDisk.Read(core::RegEdit::m_szSubKey, "RaceBag"), bag.StateText());
}
