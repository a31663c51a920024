// The persistent state in play: progress operations (memory and disk), its life across scenes
// and the shared helpers.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "engine/world.h"
#include "test_global_fixture.h"

namespace {

using core::Global;
using test::GlobalStoreTest;

// The progress of fighter 0 and the shop's items, in real (unmasked) numbers.
struct Progress {
  // InMemory and Stored fill this struct by position, so the order of these fields must match both
  // of their return lists. The test rows name only the fields they care about, and the defaults
  // make the rest 0.
  int level = 0, exp = 0, points = 0, hp = 0, mp = 0, power = 0;
  int coin = 0, dia = 0, owned1 = 0, owned2 = 0, skin00 = 0;
  // This compares every field, so a row also asserts that the fields it leaves out are 0. An
  // operation that changes something besides its target fails the comparison.
  bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Progress& p) {
  return os << "{lv " << p.level << " exp " << p.exp << " pt " << p.points << " hp " << p.hp << " mp " << p.mp
            << " pow " << p.power << " coin " << p.coin << " dia " << p.dia << " own " << p.owned1 << p.owned2
            << " skin " << p.skin00 << "}";
}

class GlobalProgress : public GlobalStoreTest {
 protected:
  // Level and exp are unmasked straight from the arrays, while the rest goes through the getters.
  // The first argument of GetStatPoint picks the number: 0 is unspent points, 1 HP, 2 MP and 3
  // power. The second is the fighter.
  Progress InMemory(Global& g) {
    return {g.Unmask(g.m_iLevel[0]), g.Unmask(g.m_iExp[0]), g.GetStatPoint(0, 0), g.GetStatPoint(1, 0),
            g.GetStatPoint(2, 0),    g.GetStatPoint(3, 0),  g.GetCoin(),          g.GetDia(),
            g.GetSelectChar(1),      g.GetSelectChar(2),    g.GetCharSkin(0, 0)};
  }
  // Reads through a second Prefs object opened on the same file, so the result is what reached the
  // disk and not what the shared store holds in memory. The flush comes first because saves are
  // written on another thread.
  Progress Stored() {
    prefs().Flush();
    const eng::Prefs disk(file());
    // A missing or unreadable key becomes -999, a number no row expects, so it cannot pass for a
    // stored 0. The skin flag is read with OnDisk instead, because it is stored without the mask.
    auto r = [&](const char* k) { return OnDiskReal(disk, k).value_or(-999); };
    return {r("m_iLevel0"), r("m_iExp0"), r("m_iStatPoint0"), r("m_iStatHP0"), r("m_iStatMP0"), r("m_iStatPower0"),
            r("m_iCoin"),   r("m_iDia"),  r("m_iChar1"),      r("m_iChar2"),   OnDisk(disk, "m_iSkin0_0").value_or(-999)};
  }
};

// Changes memory only; the caller must save if the disk should agree. The ownership and skin
// fields of p are not copied, so a start state that sets them has no effect.
void Set(Global& g, Progress p) {
  g.m_iLevel[0] = g.Mask(p.level);
  g.m_iExp[0] = g.Mask(p.exp);
  g.m_iStatPoint[0] = g.Mask(p.points);
  g.m_iStatHP[0] = g.Mask(p.hp);
  g.m_iStatMP[0] = g.Mask(p.mp);
  g.m_iStatPower[0] = g.Mask(p.power);
  g.m_iCoin = g.Mask(p.coin);
  g.m_iDia = g.Mask(p.dia);
}

// CheckBuyItem takes no arguments and reads the choice and its prices from these fields, so they
// must be set first. On tab 1, items 0 and 1 are fighters 1 and 2; on tab 2, item 0 is skin 0 of
// fighter 0.
void Shop(Global& g, int tab, int item, int coin, int dia) {
  g.m_iSelectTap = tab;
  g.m_iSelectItemType = item;
  g.m_iSelectCoin = coin;
  g.m_iSelectDia = dia;
  g.CheckBuyItem();
}

// Each row starts from a stored state, runs one operation and checks memory, the disk (the
// new state, or the old one untouched when the operation stores nothing), the flush count and
// the message. The masking offset is not 0, so a limit checked on masked numbers fails here.
TEST_F(GlobalProgress, OperationsChangeMemoryAndStore) {
  // One call raises the level by one at most, however much exp it adds: 600 exp at level 0 gives
  // level 1, and a later AddExp(0) gives level 2. The cap works on the sum, so 290 + 1000 is kept
  // as 600.
  struct Row {
    const char* what;
    Progress start;
    std::function<int(Global&)> op;  // bool results as 0/1, -1 for none
    int result;
    Progress expect;
    // Kept apart from expect because memory may change without a save. In the first row exp
    // becomes 1 in memory while the disk still holds 0.
    bool stores;
    // A key in the UITexts table; an empty text means that no message may be shown.
    const char* msg;
  } rows[] = {
      {"exp below the first threshold", {}, [](Global& g) { return int(g.AddExp(1)); }, 0, {.exp = 1}, false, ""},
      {"exp reaches level 1", {}, [](Global& g) { return int(g.AddExp(3)); }, 1,
       {.level = 1, .exp = 3, .points = 1}, true, ""},
      {"many thresholds, one level", {}, [](Global& g) { return int(g.AddExp(600)); }, 1,
       {.level = 1, .exp = 600, .points = 1}, true, ""},
      {"the next call rises again", {.level = 1, .exp = 600}, [](Global& g) { return int(g.AddExp(0)); }, 1,
       {.level = 2, .exp = 600, .points = 1}, true, ""},
      {"exp capped at 600", {.level = 9, .exp = 290}, [](Global& g) { return int(g.AddExp(1000)); }, 1,
       {.level = 10, .exp = 600, .points = 1}, true, ""},
      {"level 9 to the top", {.level = 9, .exp = 599}, [](Global& g) { return int(g.AddExp(1)); }, 1,
       {.level = 10, .exp = 600, .points = 1}, true, ""},
      {"no rise past the top", {.level = 10, .exp = 600}, [](Global& g) { return int(g.AddExp(5)); }, 0,
       {.level = 10, .exp = 600}, false, ""},
      {"a new point", {}, [](Global& g) { g.AddStatPoint(0, 0); return -1; }, -1, {.points = 1}, true, ""},
      {"last point on HP 9", {.points = 1, .hp = 9}, [](Global& g) { g.AddStatPoint(1, 0); return -1; }, -1,
       {.hp = 10}, true, ""},
      {"point on HP at the limit is used up", {.points = 1, .hp = 10},
       [](Global& g) { g.AddStatPoint(1, 0); return -1; }, -1, {.hp = 10}, true, ""},
      {"point on MP", {.points = 2}, [](Global& g) { g.AddStatPoint(2, 0); return -1; }, -1,
       {.points = 1, .mp = 1}, true, ""},
      {"other kinds go to power", {.points = 1, .power = 9}, [](Global& g) { g.AddStatPoint(7, 0); return -1; }, -1,
       {.power = 10}, true, ""},
      {"coins may go negative", {.coin = 10}, [](Global& g) { g.AddCoin(-25); return -1; }, -1, {.coin = -15}, true, ""},
      {"fighter 2, exact diamonds", {.dia = 50}, [](Global& g) { Shop(g, 1, 1, 0, 50); return -1; }, -1,
       {.owned2 = 1}, true, "purchased"},
      {"fighter 1, diamonds short", {.dia = 49}, [](Global& g) { Shop(g, 1, 0, 0, 50); return -1; }, -1,
       {.dia = 49}, false, "notenough"},
      {"skin, exact coins", {.coin = 300}, [](Global& g) { Shop(g, 2, 0, 300, 0); return -1; }, -1,
       {.skin00 = 1}, true, "purchased"},
      {"skin, coins short", {.coin = 299}, [](Global& g) { Shop(g, 2, 0, 300, 0); return -1; }, -1,
       {.coin = 299}, false, "notenough"},
      {"unknown fighter item", {.dia = 50}, [](Global& g) { Shop(g, 1, 2, 0, 10); return -1; }, -1, {.dia = 50},
       false, ""},
      {"unknown skin item", {.coin = 300}, [](Global& g) { Shop(g, 2, 1, 10, 0); return -1; }, -1, {.coin = 300},
       false, ""},
      {"unknown tab", {.coin = 300, .dia = 50}, [](Global& g) { Shop(g, 3, 0, 10, 10); return -1; }, -1,
       {.coin = 300, .dia = 50}, false, ""},
      {"negative price refused", {}, [](Global& g) { Shop(g, 1, 0, 0, -100); return -1; }, -1, {}, false, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Purchases from the row before would otherwise still be in the store. Clearing the file and
    // then reopening gives each row a new Global loaded from an empty store.
    prefs().DeleteAll();
    ASSERT_TRUE(prefs().Save());
    Reopen();
    Global& g = G();
    std::string shown;
    g.SetMessageSink([&](const std::string& text) { shown = text; });
    Set(g, r.start);
    // Both saves are needed for the disk to hold the whole start state, skins included, before the
    // operation runs.
    ASSERT_TRUE(g.SaveOption());
    ASSERT_TRUE(g.SaveOptionSkin());
    const Progress before = Stored();
    // Drops the flushes caused by the setup, so the count taken after the operation belongs to the
    // operation alone.
    TakeFlushes();

    EXPECT_EQ(r.op(g), r.result);
    EXPECT_EQ(InMemory(g), r.expect);
    // A row that stores nothing is compared with the disk as it was before, not with expect,
    // because the two can differ.
    EXPECT_EQ(Stored(), r.stores ? r.expect : before);
    // A purchase changes both the currency and the ownership, yet must reach the disk as a single
    // write.
    EXPECT_EQ(TakeFlushes(), r.stores ? 1 : 0);
    EXPECT_EQ(shown, *r.msg ? Global::GetLocalizedString("UITexts", r.msg) : std::string());
  }
}

TEST_F(GlobalProgress, StatQueriesUnmask) {
  Global& g = G();
  Set(g, {.points = 3, .hp = 4, .mp = 2, .power = 4});
  // A second fighter gets points so that GetStatAllPoint has to add across fighters and unmask
  // each entry: 3 + 5 = 8. A mask left on either one would add the offset to the sum.
  g.m_iStatPoint[2] = g.Mask(5);
  // Each HP or MP point is worth 10, so 4 gives 40 and 2 gives 20, while power counts one for one.
  EXPECT_EQ(g.GetAddHP(), 40);
  EXPECT_EQ(g.GetAddMP(), 20);
  EXPECT_EQ(g.GetAddPower(), 4);
  EXPECT_EQ(g.GetStatAllPoint(), 8);
  EXPECT_EQ(g.GetMaxLevel(), 9);
  EXPECT_FALSE(g.CheckNextLevel(2));
  EXPECT_TRUE(g.CheckNextLevel(3));
}

// Each setter is followed by a look at the disk with no save call in between. The unlock flag is
// stored masked and read with OnDiskReal; the equipped skin and the used coins are stored plain
// and read with OnDisk.
TEST_F(GlobalProgress, UnlockAndSkinsStoreAtOnce) {
  Global& g = G();
  g.SetUnlockFlag(2);
  EXPECT_EQ(g.GetUnlockFlag(2), 1);
  EXPECT_EQ(OnDiskReal("m_iUnlock2"), 1);
  g.SetSkinEquip(1, 0);
  EXPECT_TRUE(g.m_bEquipCheck);
  EXPECT_EQ(g.IsSkinEquip(1), 0);
  EXPECT_EQ(OnDisk("m_iSkinEquip1"), 0);
  g.AddUseCoin(40);
  EXPECT_EQ(OnDisk("m_iUseCoin"), 40);
  g.ClearUseCoin();
  EXPECT_EQ(OnDisk("m_iUseCoin"), 0);
}

TEST_F(GlobalProgress, DiamondsForCoinsIsOneSave) {
  Global& g = G();
  g.AddDia(300);
  g.AddCoin(5);
  // AddDia and AddCoin save too, so their flushes are taken out before the exchange is counted.
  TakeFlushes();
  g.ExchangeDiaForCoin(100, 1000);
  // One write carries both currencies, so the file never shows the diamonds gone without the coins
  // added. The sums are 300 - 100 = 200 and 5 + 1000 = 1005.
  EXPECT_EQ(TakeFlushes(), 1);
  EXPECT_EQ(g.GetDia(), 200);
  EXPECT_EQ(g.GetCoin(), 1005);
  EXPECT_EQ(OnDiskReal("m_iDia"), 200);
  EXPECT_EQ(OnDiskReal("m_iCoin"), 1005);
}

// Indices come from callers; one out of range is a logged no-op, not a write past the array.
TEST_F(GlobalProgress, FighterOutOfRangeIsRefused) {
  Global& g = G();
  // The nearest bad indices on either side: 49 is the last valid fighter.
  for (int f : {-1, 50}) {
    // Without this, the message logged for -1 would satisfy the check for 50.
    H().ClearLog();
    g.AddStatPoint(0, f);
    g.SetUnlockFlag(f);
    g.SetSkinEquip(f, 0);
    EXPECT_EQ(g.GetSelectChar(f), 0);
    EXPECT_EQ(g.GetCharSkin(0, f), 0);
    EXPECT_TRUE(H().Logged("out of range"));
  }
  // AddExp, GetLevel and GetAddHP take their fighter from this field, so a bad selection must be
  // refused there just like a bad argument.
  g.m_iSelectCharacter = 77;
  EXPECT_FALSE(g.AddExp(10));
  EXPECT_EQ(g.GetLevel(), 0);
  EXPECT_EQ(g.GetAddHP(), 0);
}

// ---------------------------------------------------------------- life of the instance

TEST_F(GlobalStoreTest, ConstructionValuesAreMaskedZero) {
  eng::World& w = H().world();
  Global* g = nullptr;
  {
    // Awake is held back until this scope closes, which lets the block see the values set by
    // construction alone.
    eng::World::BuildScope scope(w);  // before Awake: nothing loaded yet
    g = w.CreateObject("Global")->AddScript<Global>();
    EXPECT_EQ(g->m_iSecret, kOffset);
    // The first, second and last fighters. An entry left as a raw 0 instead of a masked one would
    // read back as minus the offset.
    for (int f : {0, 1, 49}) {
      EXPECT_EQ(g->GetSelectChar(f), 0);
      EXPECT_EQ(g->GetUnlockFlag(f), 0);
      EXPECT_EQ(g->GetStatPoint(0, f), 0);
    }
    EXPECT_EQ(g->GetLevel(), 0);
    EXPECT_EQ(g->GetCoin(), 0);
    EXPECT_EQ(g->GetDia(), 0);
    EXPECT_EQ(g->m_iClearArea, 1);
  }
  EXPECT_EQ(Global::Instance(), g);
  // Fighter 0 is owned even with an empty store. This and the clear area going from 1 to 0 show
  // that loading replaced the construction values.
  EXPECT_EQ(g->GetSelectChar(0), 1);  // the load ran when it woke
  EXPECT_EQ(g->m_iClearArea, 0);
}

TEST_F(GlobalStoreTest, InstanceLoadsAtOnceAndSurvivesScenes) {
  G().AddCoin(12);
  Reopen();
  eng::World& w = H().world();
  // Scene A builds no Global, so the Instance call after it has to create one.
  w.RegisterScene({"A", [](eng::World&) {}, 1});
  w.RegisterScene({"B", [](eng::World& world) { world.CreateObject("Global")->AddScript<Global>(); }, 1});
  ASSERT_TRUE(w.LoadScene("A"));
  Global* g = Global::Instance();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->gameObject()->name, "Global");
  // Stored progress is there before the first frame, so an early save cannot wipe it.
  EXPECT_EQ(g->GetCoin(), 12);
  // 12 + 1 = 13 on disk proves that the load came before this save; a Global still at its initial
  // 0 would have written 1.
  g->AddCoin(1);
  EXPECT_EQ(OnDiskReal("m_iCoin"), 13);

  // This marks the first instance, so the check after scene B can tell it from the newcomer.
  g->m_iSelectArea = 3;
  ASSERT_TRUE(w.LoadScene("B"));  // B brings a second Global, which removes itself
  // Gives the second Global time to be removed before the instances are counted.
  H().Step(2);
  EXPECT_EQ(Global::Instance(), g);
  EXPECT_EQ(g->m_iSelectArea, 3);
  EXPECT_EQ(w.FindScripts<Global>().size(), 1u);
  EXPECT_EQ(g->GetCoin(), 13);
}

TEST(GlobalNoWorld, InstanceIsNullWithoutAWorld) {
  // The world is shared by the whole process, so a leftover one makes the test meaningless and it
  // is skipped, not failed.
  if (eng::World::Current()) GTEST_SKIP() << "another test left a world current";
  EXPECT_EQ(Global::Instance(), nullptr);
}

TEST_F(GlobalStoreTest, InitNextSceneOpensLoading) {
  eng::World& w = H().world();
  Global& g = G();
  g.InitNextScene("Title");  // no "Loading" registered: logged, nothing else
  EXPECT_EQ(g.m_szNextScene, "Title");
  EXPECT_TRUE(H().Logged("Loading"));

  w.RegisterScene({"Loading", [](eng::World&) {}, 1});
  g.InitNextScene("Game");
  g.InitNextScene("Race");  // the later name wins
  EXPECT_EQ(g.m_szNextScene, "Race");
  // The scene change does not have to be complete when InitNextScene returns, so the test runs the
  // world until it is.
  EXPECT_TRUE(H().RunUntil([&] { return w.activeSceneName() == "Loading"; }, 10));
  EXPECT_EQ(Global::Instance(), &g);
}

// ---------------------------------------------------------------- shared helpers

TEST(GlobalHelpers, RandomRanges) {
  auto& rng = eng::Random::Shared();
  // Draws queued by an earlier test would be handed out before the seeded ones.
  rng.ClearQueues();
  rng.Seed(7);
  for (int n : {1, 0, -5}) EXPECT_EQ(Global::random(n), 0) << n;
  for (int i = 0; i < 200; ++i) {
    int r = Global::random(3);
    EXPECT_TRUE(r >= 0 && r < 3);
    // A limit of 0 does not give a constant 0 here: results may reach 0.1.
    float f = Global::randomf(0);
    EXPECT_TRUE(f >= 0 && f <= 0.1f);
    float g = Global::randomf(2.5f);
    EXPECT_TRUE(g >= 0 && g <= 2.5f);
  }
  // The draw is compared with the chance in ten-thousandths, and must be below it to hit. For 0.5
  // the border is 5000, so 4999 hits and 5000 misses; for 0.0001 only a draw of 0 hits.
  struct Row {
    int draw;
    double p;
    bool hit;
  } rows[] = {{0, 0.0, false}, {9999, 1.0, true}, {4999, 0.5, true}, {5000, 0.5, false}, {0, 0.0001, true}};
  for (const Row& r : rows) {
    rng.QueueInt(r.draw);
    EXPECT_EQ(Global::GetProbabilty(r.p), r.hit) << r.draw << " " << r.p;
  }
  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(Global::GetProbabilty(0));
    EXPECT_TRUE(Global::GetProbabilty(1));
  }
}

TEST(GlobalHelpers, HitCheckIsStrict) {
  // The numbers are two opposite corners, low x and y first. Touching is not a hit: a box starting
  // at x = 10 misses one ending at x = 10.
  struct Row {
    float b[4];
    bool hit;
  } rows[] = {
      {{5, 5, 15, 15}, true},    // overlap
      {{2, 2, 8, 8}, true},      // inside
      {{10, 0, 20, 10}, false},  // shares the right edge
      {{0, 10, 10, 20}, false},  // shares the top edge
      {{10, 10, 20, 20}, false}, // shares a corner
      {{11, 0, 20, 10}, false},  // apart
  };
  for (const Row& r : rows)
    EXPECT_EQ(Global::HITCHECK(0, 0, 10, 10, r.b[0], r.b[1], r.b[2], r.b[3]), r.hit)
        << r.b[0] << "," << r.b[1] << " " << r.b[2] << "," << r.b[3];
}

}  // namespace
