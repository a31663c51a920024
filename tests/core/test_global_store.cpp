// What Global puts on disk and what it makes of what it finds there.
#include "core/game_main.h"
#include <gtest/gtest.h>

#include "engine/file_io.h"
#include "test_global_fixture.h"

namespace {

using core::Global;
using test::GlobalStoreTest;

// With nothing stored, fighter 0 is already owned and the other two are not. LoadMusic is called
// by hand because the sound switches are read by that call, apart from the rest of the load.
TEST_F(GlobalStoreTest, FreshInstallDefaults) {
  Global& g = G();
  g.LoadMusic();
  EXPECT_EQ(g.GetSelectChar(0), 1);
  for (int f : {1, 2}) {
    EXPECT_EQ(g.GetSelectChar(f), 0);
    EXPECT_EQ(g.GetUnlockFlag(f), 0);
  }
  for (int f : {0, 1, 2}) {
    // GetLevel takes no fighter and answers for m_iSelectCharacter, so the selection has to move
    // before each check. m_iExp is read raw and holds the masked number, hence the Unmask.
    g.m_iSelectCharacter = f;
    EXPECT_EQ(g.GetLevel(), 0);
    EXPECT_EQ(g.Unmask(g.m_iExp[f]), 0);
    for (int kind : {0, 1, 2, 3}) EXPECT_EQ(g.GetStatPoint(kind, f), 0);
    EXPECT_EQ(g.IsSkinEquip(f), -1);
    EXPECT_EQ(g.GetCharSkin(f, 0), 0);
  }
  EXPECT_EQ(g.GetCoin(), 0);
  EXPECT_EQ(g.GetDia(), 0);
  EXPECT_EQ(g.m_iClearArea, 0);
  EXPECT_EQ(g.m_iBGM, 1);
  EXPECT_EQ(g.m_iSOUND, 1);
  EXPECT_EQ(core::GameMain::Instance()->m_iDifficult, 3);
  EXPECT_EQ(g.m_szNickName, Global::kDefaultNickName);
  // Loading writes nothing back.
  EXPECT_FALSE(std::filesystem::exists(file()));
}

// The bytes on disk, pinned with openssl-made constants (see test_cipher.cpp for the commands).
TEST_F(GlobalStoreTest, StoredFormatIsPinned) {
  // The texts below were enciphered from numbers shifted by this offset (10 + 2357 = 2367), so
  // with another offset the comparisons would fail for a reason that has nothing to do with the
  // cipher.
  ASSERT_EQ(kOffset, 2357);
  Global& g = G();
  g.AddCoin(10);       // masked 2367
  g.AddDia(-1);        // masked 2356: a negative balance is stored as such
  // Worn skins are stored without the offset: the text pinned for m_iSkinEquip0 is that of -1
  // itself, not of 2356.
  g.SetSkinEquip(0, -1);
  prefs().Flush();
  eng::Prefs disk(file());
  EXPECT_EQ(disk.GetString("4a04513563105bde749e791e85a9227e"), "0qdnOFnMbMHkX5KGe3da+g==");  // m_iCoin
  EXPECT_EQ(disk.GetString("7be6559a9cdab2abfc9f2b65eaf0afd7"), "Hy6fQwms/Zf52n4yRisnpA==");  // m_iDia
  EXPECT_EQ(disk.GetString("010694465c961d610500d1360140d8e0"), "cWoqMQBG/Ssr1oQ5NBzWgg==");  // m_iLevel0
  EXPECT_EQ(disk.GetString("469fa700f84c8c462149390a0433bc07"), "4lP/nTWhwmyao9/qY/BfUQ==");  // m_iChar0 masked 1
  EXPECT_EQ(disk.GetString("8c3ddb25a648101faecf9cfc0b7f4205"), "boePh5Ozfotkm8ctZw23Jg==");  // m_iSkinEquip0 -1
  EXPECT_EQ(disk.GetString("6088eac8f9c2f28524edb2543db06521"), "cgvgrtVGgcze3IcRhA6gDg==");  // m_iSkin0_0 0
  // Through the game's own operations too.
  EXPECT_EQ(g.GetEncrypt(-250), "bJNnW+1WIhNfqXIRWrY65A==");
  EXPECT_EQ(g.GetDecryptNumber("bJNnW+1WIhNfqXIRWrY65A==", 7), -250);
  EXPECT_EQ(g.GetDecryptString("rQLBW2hLTAEQzX/XRMb1ng=="), "123456");
  EXPECT_EQ(g.GetDecryptString(""), "");
}

TEST_F(GlobalStoreTest, SaveOptionWritesEveryProgressKeyAndOnlyThose) {
  Global& g = G();
  ASSERT_TRUE(g.SaveOption());
  prefs().Flush();
  eng::Prefs disk(file());
  // Keys are stored under the MD5 hex of their names, so looking up a plain name would find
  // nothing and let the negative checks below pass for nothing.
  auto has = [&](const std::string& text) { return disk.HasKey(core::PrefCipher::Md5Hex(text)); };
  int count = 0;
  for (int i = 0; i < Global::kEntries; ++i) {
    for (const char* p : {"m_iLevel", "m_iExp", "m_iStatPoint", "m_iStatHP", "m_iStatMP", "m_iStatPower", "m_iChar"})
      count += has(p + std::to_string(i));
    count += has("m_iUnlock" + std::to_string(i));
  }
  count += has("m_iCoin") + has("m_iDia");
  // 50 entries with 8 names each make 400; m_iUnlock0 is left out and the coin and diamond keys
  // are added: 400 - 1 + 2 = 401. A further key per entry raises the total by 50 once it is listed
  // above.
  EXPECT_EQ(count, 401);
  EXPECT_FALSE(has("m_iUnlock0"));  // never used, never written
  EXPECT_FALSE(has("m_iSkinEquip0"));
  EXPECT_FALSE(has("m_iUseCoin"));
  EXPECT_EQ(OnDisk("m_iChar0"), kOffset + 1);
}

// Everything saved by one run comes back in the next, with a masking offset that is not the
// default, so a getter that forgot to unmask (or a loader that masked twice) shows.
class GlobalRoundTrip : public GlobalStoreTest {
  void SetUp() override { SetUpWithOffset(1000); }
};

TEST_F(GlobalRoundTrip, SaveThenLoadIntoFreshGlobal) {
  {
    Global& g = G();
    ASSERT_EQ(g.m_iSecret, 1000);
    g.m_iSelectCharacter = 1;
    EXPECT_TRUE(g.AddExp(25));  // level 1, one point
    g.AddStatPoint(0, 1);        // two points
    g.AddStatPoint(1, 1);        // HP 1
    g.AddStatPoint(3, 1);        // power 1
    g.AddCoin(-40);
    g.AddDia(77);
    g.SetUnlockFlag(2);
    // CheckBuyItem takes what to buy and its price from these selection fields, not from
    // arguments. Item type 0 under tap 1 is fighter 1, and 77 - 7 leaves the 70 diamonds expected
    // after the reload.
    g.m_iSelectTap = 1;
    g.m_iSelectItemType = 0;
    g.m_iSelectDia = 7;
    g.CheckBuyItem();            // fighter 1 for 7 diamonds
    // Assigning the array saves nothing by itself, and skin flags carry no mask. A later save in
    // this block has to bring the flag to disk for GetCharSkin(2, 49) to find it.
    g.m_iSkin[2][49] = 1;
    g.SetSkinEquip(2, 49);
    g.AddUseCoin(30);
    g.m_iClearArea = 1;
    g.SaveClearArea();
    g.m_iBGM = 0;
    g.m_iSOUND = 1;
    g.SaveMusic();
    core::GameMain::Instance()->m_iDifficult = 2;
    g.SaveDifficult();
  }
  Reopen();
  Global& g = G();
  g.LoadMusic();
  g.m_iSelectCharacter = 1;
  EXPECT_EQ(g.GetLevel(), 1);
  EXPECT_EQ(g.Unmask(g.m_iExp[1]), 25);
  // One point from the level plus one added, less one for HP and one for power, leaves 0.
  EXPECT_EQ(g.GetStatPoint(0, 1), 0);
  EXPECT_EQ(g.GetStatPoint(1, 1), 1);
  EXPECT_EQ(g.GetStatPoint(2, 1), 0);
  EXPECT_EQ(g.GetAddPower(), 1);
  EXPECT_EQ(g.GetCoin(), -40);
  EXPECT_EQ(g.GetDia(), 70);
  EXPECT_EQ(g.GetSelectChar(0), 1);
  EXPECT_EQ(g.GetSelectChar(1), 1);
  EXPECT_EQ(g.GetSelectChar(2), 0);
  EXPECT_EQ(g.GetUnlockFlag(2), 1);
  EXPECT_EQ(g.GetCharSkin(2, 49), 1);
  EXPECT_EQ(g.IsSkinEquip(2), 49);
  EXPECT_EQ(g.IsSkinEquip(0), -1);
  EXPECT_EQ(g.m_iUseCoin, 30);
  EXPECT_EQ(g.m_iClearArea, 1);
  EXPECT_EQ(g.m_iBGM, 0);
  EXPECT_EQ(g.m_iSOUND, 1);
  EXPECT_EQ(core::GameMain::Instance()->m_iDifficult, 2);
  EXPECT_FALSE(H().Logged("damaged"));
}

TEST_F(GlobalStoreTest, OnlyFighterZeroFromAnEarlierRun) {
  StoreRaw("m_iChar0", *core::PrefCipher::Encrypt(std::to_string(kOffset + 1), core::GameSettings::kDefaultSecretKey));
  Reopen();
  Global& g = G();
  EXPECT_EQ(g.GetSelectChar(0), 1);
  EXPECT_EQ(g.GetSelectChar(1), 0);
  EXPECT_EQ(g.GetCoin(), 0);
  EXPECT_EQ(g.IsSkinEquip(0), -1);
}

// A damaged value reads as its key's default and leaves the rest of the load alone.
TEST_F(GlobalStoreTest, DamagedValuesReadAsDefaults) {
  struct Row {
    const char* what;
    const char* stored;
    bool logged;
  } rows[] = {
      {"empty", "", false},
      {"not Base64", "!!!!not base64!!", true},
      {"Base64 padding dropped", "cgvgrtVGgcze3IcRhA6gDg", true},
      {"not whole cipher blocks", "AAAA", true},
      {"wrong PKCS#7 padding", "UAZa+d2fS/LGj1ftRtt0aQ==", true},
      {"another pass phrase", "ifoBMBSM7MY58vf9vGq4pQ==", true},
      {"plaintext abc", "rlzbXzYvbgX43U0uoqJtgA==", true},
      {"plaintext 12x", "Hks1Q5/bipWhIJWkm9M5Uw==", true},
      {"empty plaintext", "jwNNQuhHboEsKM8OkBGXag==", true},
      {"plaintext ' 5'", "UxXX0jG52MAMKp3xdxjeCQ==", true},
      {"plaintext beyond int", "l4f8ac43YdkhttEdYfs/SA==", true},
  };
  const std::string pass = core::GameSettings::kDefaultSecretKey;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    prefs().DeleteAll();
    // The same text goes under three keys whose defaults differ (0, -1 and 1), so a loader with
    // one fixed fallback cannot pass. m_iDia is intact at 2357 + 9 and must still read 9.
    StoreRaw("m_iCoin", r.stored);         // masked, default masked 0
    StoreRaw("m_iSkinEquip1", r.stored);   // plain, default -1
    StoreRaw("m_iChar0", r.stored);        // default masked 1
    StoreRaw("m_iDia", *core::PrefCipher::Encrypt(std::to_string(kOffset + 9), pass));
    Reopen();
    Global& g = G();
    EXPECT_EQ(g.GetCoin(), 0);
    EXPECT_EQ(g.IsSkinEquip(1), -1);
    EXPECT_EQ(g.GetSelectChar(0), 1);
    EXPECT_EQ(g.GetDia(), 9);
    EXPECT_EQ(H().Logged("Stored m_iCoin"), r.logged);
    EXPECT_EQ(H().Logged("Stored m_iSkinEquip1"), r.logged);
    // Log lines name the key, never the deciphered text or the pass phrase.
    for (const auto& line : H().log()) EXPECT_EQ(line.find(pass), std::string::npos) << line;
  }
}

// Difficulty is kept as a plain number under a plain name. 1 to 4 are taken as they are; 0, 5 and
// -1 give 3 with a log line, while a missing key gives 3 silently.
TEST_F(GlobalStoreTest, PlainSettings) {
  struct Row {
    std::optional<int> stored;
    int difficulty;
    bool logged;
  } rows[] = {
      {std::nullopt, 3, false}, {1, 1, false}, {4, 4, false}, {2, 2, false},
      {0, 3, true},             {5, 3, true},  {-1, 3, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stored ? std::to_string(*r.stored) : "missing");
    prefs().DeleteAll();
    if (r.stored) prefs().SetInt("difficult", *r.stored);
    ASSERT_TRUE(prefs().Save());
    Reopen();
    G();  // the load fills the mode holder's difficulty
    EXPECT_EQ(core::GameMain::Instance()->m_iDifficult, r.difficulty);
    EXPECT_EQ(H().Logged("difficulty"), r.logged);
  }

  prefs().SetString("nickname", "Rook");
  prefs().SetInt("BGM", 0);
  ASSERT_TRUE(prefs().Save());
  Reopen();
  G().LoadMusic();
  EXPECT_EQ(G().m_szNickName, "Rook");
  EXPECT_EQ(G().m_iBGM, 0);
  // SOUND was not stored, so it reads 1 beside a stored BGM of 0: each switch falls back by
  // itself.
  EXPECT_EQ(G().m_iSOUND, 1);
  G().m_iSOUND = 0;
  G().SaveMusic();
  prefs().Flush();
  eng::Prefs disk(file());
  // The fallback -9 tells a stored 0 from a missing key.
  EXPECT_EQ(disk.GetInt("BGM", -9), 0);
  EXPECT_EQ(disk.GetInt("SOUND", -9), 0);
}

// Each operation is one atomic write of the store, however many keys it changes.
TEST_F(GlobalStoreTest, OneFlushPerOperation) {
  ASSERT_TRUE(flushes_->ok());
  Global& g = G();
  // Drops the writes made so far, as TakeFlushes counts from its previous call.
  TakeFlushes();
  // The rows run in order on one Global and lean on each other: 1 then 2 experience reach the
  // level-up, the 500 coins pay for the 100-coin skin and leave 400, and the short purchase reuses
  // the tap and item type of the row before. Moving a row can change the counts after it.
  struct Row {
    const char* what;
    std::function<void()> op;
    int flushes;
  } rows[] = {
      {"AddExp without level-up", [&] { g.AddExp(1); }, 0},
      {"AddExp with level-up", [&] { g.AddExp(2); }, 1},
      {"AddCoin", [&] { g.AddCoin(500); }, 1},
      {"buy fighter", [&] { g.m_iSelectTap = 1; g.m_iSelectItemType = 1; g.m_iSelectDia = 0; g.CheckBuyItem(); }, 1},
      {"buy skin", [&] { g.m_iSelectTap = 2; g.m_iSelectItemType = 0; g.m_iSelectCoin = 100; g.CheckBuyItem(); }, 1},
      {"buy skin short", [&] { g.m_iSelectCoin = 100000; g.CheckBuyItem(); }, 0},
      {"SetSkinEquip", [&] { g.SetSkinEquip(0, 0); }, 1},
      {"SaveMusic", [&] { g.SaveMusic(); }, 1},
      {"AddUseCoin", [&] { g.AddUseCoin(5); }, 1},
  };
  for (const Row& r : rows) {
    r.op();
    EXPECT_EQ(TakeFlushes(), r.flushes) << r.what;
  }
  EXPECT_EQ(OnDiskReal("m_iDia"), 0);
  EXPECT_EQ(OnDiskReal("m_iChar2"), 1);
  EXPECT_EQ(OnDiskReal("m_iCoin"), 400);
  EXPECT_EQ(OnDisk("m_iSkin0_0"), 1);
}

TEST_F(GlobalStoreTest, FailedFlushIsLoggedAndKeepsTheLastFile) {
  Global& g = G();
  g.AddCoin(5);
  ASSERT_EQ(OnDiskReal("m_iCoin"), 5);
  for (auto fault : {eng::WriteFault::OnWrite, eng::WriteFault::BeforeRename}) {
    H().ClearLog();
    // Set before AddCoin so that neither its own save nor the explicit Flush can reach the file.
    // Both rounds add 5 in memory while the disk stays at 5.
    eng::SetWriteFaultForTests(fault);
    g.AddCoin(5);
    EXPECT_FALSE(prefs().Flush());  // the writer's attempt, done while the fault holds
    EXPECT_TRUE(H().Logged("could not save preferences"));
    EXPECT_EQ(OnDiskReal("m_iCoin"), 5);  // the last whole file
    eng::SetWriteFaultForTests(eng::WriteFault::None);
  }
  EXPECT_EQ(g.GetCoin(), 15);  // memory keeps the change; the next save stores it
  // AddCoin(0) changes no balance but still saves, which carries the 15 (5 + 5 + 5) to disk.
  g.AddCoin(0);
  EXPECT_EQ(OnDiskReal("m_iCoin"), 15);
}

}  // namespace
