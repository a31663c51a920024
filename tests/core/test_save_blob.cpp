// The save blob: its bytes, a save-and-load round trip, and blobs from outside that must be
// refused whole. Expected cipher texts were made with the openssl command line (see
// test_cipher.cpp for the commands), not with this code.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/global.h"
#include "core/pref_cipher.h"
#include "test_global_fixture.h"

namespace {

using core::Global;
using core::PrefCipher;
using test::GlobalStoreTest;

const std::string kPass = core::GameSettings::kDefaultSecretKey;
const std::vector<std::string> kNames{"lv",   "exp",    "pt",   "hp",    "mp",   "pow",
                                      "coindia", "char", "unlock", "skin", "skine", "carea"};

// Everything a blob can carry, and the texts it leaves behind.
struct Snapshot {
  Global::FighterArray level, exp, point, hp, mp, power, chr, unlock, equip;
  std::array<Global::FighterArray, Global::kEntries> skin;
  int coin, dia, useCoin, clearArea;
  std::vector<std::string> texts;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Snap(const Global& g) {
  return {g.m_iLevel,   g.m_iExp,   g.m_iStatPoint, g.m_iStatHP, g.m_iStatMP,     g.m_iStatPower,
          g.m_iSelectChar, g.m_iUnlockFlag, g.m_iSkinEquip, g.m_iSkin, g.m_iCoin, g.m_iDia,
          g.m_iUseCoin, g.m_iClearArea,
          {g.m_szDBLevel, g.m_szDBExp, g.m_szDBStatPoint, g.m_szDBStatHP, g.m_szDBStatMP, g.m_szDBStatPower,
           g.m_szDBCoinDia, g.m_szDBChar, g.m_szDBUnLock, g.m_szDBSkin, g.m_szDBSkinEquip, g.m_szDBClearArea,
           g.m_szDBSaveData}};
}

// A blob's members as name and plain text, in the blob's order.
using Members = std::vector<std::pair<std::string, std::string>>;

Members Open(const std::string& blob) {
  Members out;
  auto doc = nlohmann::ordered_json::parse(blob);
  for (auto it = doc.begin(); it != doc.end(); ++it)
    out.emplace_back(it.key(), PrefCipher::Decrypt(it->get<std::string>(), kPass).value_or("<does not decipher>"));
  return out;
}

std::string Pack(const Members& members, const std::string& pass = kPass) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (const auto& [name, plain] : members) doc[name] = *PrefCipher::Encrypt(plain, pass);
  return doc.dump();
}

std::string& Text(Members& m, const std::string& name) {
  for (auto& [n, t] : m)
    if (n == name) return t;
  ADD_FAILURE() << "no member " << name;
  static std::string none;
  return none;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class SaveBlobTest : public GlobalStoreTest {
 protected:
  // A bit of everything, set straight into memory (nothing stored).
  void MakeProgress(Global& g) {
    g.m_iLevel[0] = g.Mask(3);
    g.m_iLevel[2] = g.Mask(10);
    g.m_iExp[0] = g.Mask(25);
    g.m_iExp[2] = g.Mask(600);
    g.m_iStatPoint[2] = g.Mask(4);
    g.m_iStatHP[0] = g.Mask(2);
    g.m_iStatMP[2] = g.Mask(10);
    g.m_iStatPower[1] = g.Mask(1);
    g.m_iCoin = g.Mask(-40);  // a negative balance travels as such
    g.m_iDia = g.Mask(77);
    g.m_iSelectChar[1] = g.Mask(1);
    g.m_iUnlockFlag[2] = g.Mask(1);
    g.m_iSkin[0][0] = 1;
    g.m_iSkin[2][49] = 1;
    g.m_iSkinEquip[2] = 49;
    g.m_iClearArea = 1;
  }
};

TEST_F(SaveBlobTest, RoundTripIntoAFreshGlobal) {
  std::string blob;
  Snapshot before;
  {
    Global& g = G();
    MakeProgress(g);
    ASSERT_TRUE(g.InitDBSave());
    blob = g.m_szDBSaveData;
    before = Snap(g);
  }
  // A new run whose store holds nothing of it. The blob carries masked numbers, so the offset
  // is the same: it is part of the stored format and never changes between copies.
  Reopen();
  Global& g = G();
  EXPECT_EQ(g.GetCoin(), 0);
  TakeFlushes();
  g.m_szDBLoadData = blob;
  ASSERT_TRUE(g.InitDBLoad());
  Snapshot after = Snap(g);
  EXPECT_EQ(after.level, before.level);
  EXPECT_EQ(after.exp, before.exp);
  EXPECT_EQ(after.point, before.point);
  EXPECT_EQ(after.hp, before.hp);
  EXPECT_EQ(after.mp, before.mp);
  EXPECT_EQ(after.power, before.power);
  EXPECT_EQ(after.chr, before.chr);
  EXPECT_EQ(after.unlock, before.unlock);
  EXPECT_EQ(after.skin, before.skin);
  EXPECT_EQ(after.equip, before.equip);
  EXPECT_EQ(g.GetCoin(), -40);
  EXPECT_EQ(g.GetDia(), 77);
  EXPECT_EQ(g.m_iClearArea, 1);
  // The member fields now hold the plain lists, without their final comma.
  EXPECT_EQ(g.m_szDBCoinDia, std::to_string(g.Mask(-40)) + "," + std::to_string(g.Mask(77)));
  EXPECT_EQ(g.m_szDBClearArea, "1");
  EXPECT_EQ(g.m_szDBSkinEquip, Repeat("-1,", 2) + "49" + Repeat(",-1", 47));
  // Applying stores nothing.
  EXPECT_EQ(TakeFlushes(), 0);

  // And the same blob once more: built again from what was loaded, it is byte for byte the same.
  ASSERT_TRUE(g.InitDBSave());
  EXPECT_EQ(g.m_szDBSaveData, blob);
}

// Pinned bytes of a small known state (masking offset 2357): fighter 2 at level 2, 10 coins,
// 3 diamonds, the first area cleared, everything else as on a fresh install.
TEST_F(SaveBlobTest, BytesArePinned) {
  ASSERT_EQ(kOffset, 2357);
  Global& g = G();
  g.m_iLevel[2] = g.Mask(2);
  g.m_iCoin = g.Mask(10);
  g.m_iDia = g.Mask(3);
  g.m_iClearArea = 1;
  ASSERT_TRUE(g.InitDBSave());
  const std::string& blob = g.m_szDBSaveData;
  EXPECT_EQ(blob.size(), 9814u);
  EXPECT_EQ(PrefCipher::Md5Hex(blob), "2a3aac9895737a392fe2502601958d97");
  EXPECT_EQ(blob.rfind("{\"lv\":\"vkVGy1KgvuA5vfbwh0isUqJ6J50UEM/Ux205qnI88jLL6ZZgURjebNIjsfb4BnwS4Pwu", 0), 0u);
  EXPECT_NE(blob.find(",\"coindia\":\"auFZAL5Zev4cxVkswuz9hw==\","), std::string::npos);
  EXPECT_EQ(blob.substr(blob.size() - 36), ",\"carea\":\"EZGyY3V2uShEwjFDNouTyQ==\"}");
  // Each member is also in its field, enciphered.
  EXPECT_EQ(g.m_szDBCoinDia, "auFZAL5Zev4cxVkswuz9hw==");
  EXPECT_EQ(PrefCipher::Md5Hex(g.m_szDBSkin), "227fb400a6dfe9c326b31bd0964adc03");
  EXPECT_EQ(PrefCipher::Md5Hex(g.m_szDBSkinEquip), "4cf17de9d8a103dda38a22c4905a453a");
  EXPECT_EQ(PrefCipher::Md5Hex(g.m_szDBChar), "38de94d052f25089cc4cc6f29c1ffe6c");
  EXPECT_EQ(PrefCipher::Md5Hex(g.m_szDBExp), "257f93018c5ec1df87a70979ef91fdda");
}

// The start-up load ends by building the blob, so it is ready before any request.
TEST_F(SaveBlobTest, FreshInstallBlobIsBuiltAtStartUp) {
  Members m = Open(G().m_szDBSaveData);
  std::vector<std::string> names;
  for (const auto& [n, t] : m) names.push_back(n);
  EXPECT_EQ(names, kNames);
  const std::string zero = std::to_string(kOffset) + ",";
  EXPECT_EQ(Text(m, "char"), std::to_string(kOffset + 1) + "," + Repeat(zero, 49));  // fighter 0 owned
  EXPECT_EQ(Text(m, "skine"), Repeat("-1,", 50));
  EXPECT_EQ(Text(m, "skin"), Repeat("0,", 2500));
  EXPECT_EQ(Text(m, "coindia"), zero + zero);
  EXPECT_EQ(Text(m, "carea"), "0");
  for (const char* list : {"lv", "exp", "pt", "hp", "mp", "pow", "unlock"}) EXPECT_EQ(Text(m, list), Repeat(zero, 50));
}

TEST_F(SaveBlobTest, CoinsStakedHereAreTakenOffTheLoadedCoins) {
  Global& g = G();
  Members m = Open(g.m_szDBSaveData);
  Text(m, "coindia") = std::to_string(g.Mask(1000)) + "," + std::to_string(g.Mask(5)) + ",";
  g.m_iUseCoin = 200;
  g.m_szDBLoadData = Pack(m);
  ASSERT_TRUE(g.InitDBLoad());
  EXPECT_EQ(g.GetCoin(), 800);
  EXPECT_EQ(g.GetDia(), 5);
  EXPECT_EQ(g.m_iUseCoin, 200);  // unchanged: counted until the next cloud save
}

// Other copies may lay the JSON out differently; members are found by name.
TEST_F(SaveBlobTest, LayoutAndExtraMembersDoNotMatter) {
  Global& g = G();
  MakeProgress(g);
  ASSERT_TRUE(g.InitDBSave());
  auto doc = nlohmann::json::parse(g.m_szDBSaveData);  // sorted by name, not in blob order
  doc["note"] = "from a newer copy";
  std::string blob = doc.dump(2);
  Snapshot want = Snap(g);
  Reopen();
  Global& h = G();
  h.m_szDBLoadData = blob;
  ASSERT_TRUE(h.InitDBLoad());
  EXPECT_EQ(h.m_iSkin, want.skin);
  EXPECT_EQ(h.m_iLevel, want.level);
  EXPECT_EQ(h.GetCoin(), -40);
}

// An older save holds fewer fighters or skins: each shorter list changes the entries it covers
// and leaves the others as they are.
TEST_F(SaveBlobTest, ShorterListsApplyTheEntriesTheyCover) {
  std::string blob;
  {
    Global& g = G();
    MakeProgress(g);
    ASSERT_TRUE(g.InitDBSave());
    blob = g.m_szDBSaveData;
  }
  // The first n entries of a list, as a copy with fewer entries writes it.
  auto firstEntries = [](std::string t, int n) {
    size_t at = 0;
    for (int i = 0; i < n; ++i) at = t.find(',', at) + 1;
    return t.substr(0, at);
  };
  Members m = Open(blob);
  for (const char* list : {"lv", "exp", "pt", "hp", "mp", "pow", "char", "unlock", "skine"})
    Text(m, list) = firstEntries(Text(m, list), 3);
  Text(m, "coindia") = firstEntries(Text(m, "coindia"), 1);   // coins, no diamonds
  Text(m, "skin") = firstEntries(Text(m, "skin"), 2 * 50 + 10);  // fighters 0, 1 and 10 of fighter 2

  Reopen();
  Global& g = G();
  // What this device holds beyond the covered entries.
  g.m_iLevel[5] = g.Mask(4);
  g.m_iSelectChar[7] = g.Mask(1);
  g.m_iSkin[2][49] = 1;
  g.m_iSkin[2][3] = 1;
  g.m_iSkinEquip[4] = 2;
  g.m_iDia = g.Mask(12);
  g.m_szDBLoadData = Pack(m);
  ASSERT_TRUE(g.InitDBLoad());
  g.m_iSelectCharacter = 2;
  EXPECT_EQ(g.GetLevel(), 10);
  EXPECT_EQ(g.Unmask(g.m_iExp[2]), 600);
  EXPECT_EQ(g.GetStatPoint(3, 1), 1);
  EXPECT_EQ(g.GetSelectChar(1), 1);
  EXPECT_EQ(g.GetUnlockFlag(2), 1);
  EXPECT_EQ(g.IsSkinEquip(2), 49);
  EXPECT_EQ(g.GetCharSkin(0, 0), 1);
  EXPECT_EQ(g.GetCharSkin(2, 3), 0);   // covered: the blob says not owned
  EXPECT_EQ(g.GetCoin(), -40);
  // Not covered: kept.
  EXPECT_EQ(g.Unmask(g.m_iLevel[5]), 4);
  EXPECT_EQ(g.GetSelectChar(7), 1);
  EXPECT_EQ(g.GetCharSkin(2, 49), 1);
  EXPECT_EQ(g.IsSkinEquip(4), 2);
  EXPECT_EQ(g.GetDia(), 12);
}

// Every kind of damage refuses the blob whole: nothing changes, a line is logged and the
// player is told.
TEST_F(SaveBlobTest, DamagedBlobsAreRefusedWhole) {
  const int k = kOffset;
  auto m = [&](int real) { return std::to_string(real + k); };
  struct Case {
    std::string what;
    std::function<std::string(Members)> make;
  };
  auto setText = [](std::string name, std::function<std::string(std::string)> f) {
    return [name, f](Members mm) {
      Text(mm, name) = f(Text(mm, name));
      return Pack(mm);
    };
  };
  auto replaceFirst = [](std::string name, std::string from, std::string to) {
    return [name, from, to](Members mm) {
      std::string& t = Text(mm, name);
      t.replace(t.find(from), from.size(), to);
      return Pack(mm);
    };
  };
  std::vector<Case> cases = {
      {"not JSON", [](Members) { return std::string("hello"); }},
      {"empty text", [](Members) { return std::string(); }},
      {"cut short", [](Members mm) { std::string b = Pack(mm); return b.substr(0, b.size() / 2); }},
      {"a JSON array", [](Members) { return std::string("[]"); }},
      {"a JSON string", [](Members) { return std::string("\"lv\""); }},
      {"JSON null", [](Members) { return std::string("null"); }},
      {"an empty object", [](Members) { return std::string("{}"); }},
      {"a member that is a number",
       [](Members mm) {
         auto doc = nlohmann::json::parse(Pack(mm));
         doc["lv"] = 5;
         return doc.dump();
       }},
      {"an empty member",
       [](Members mm) {
         auto doc = nlohmann::json::parse(Pack(mm));
         doc["exp"] = "";
         return doc.dump();
       }},
      {"a member that is not Base64",
       [](Members mm) {
         auto doc = nlohmann::json::parse(Pack(mm));
         doc["skin"] = "@@@@";
         return doc.dump();
       }},
      {"enciphered with another pass phrase", [](Members mm) { return Pack(mm, "not the phrase"); }},
      {"a list without its final comma", setText("pt", [](std::string t) { t.pop_back(); return t; })},
      {"51 levels", setText("lv", [&](std::string t) { return t + m(0) + ","; })},
      {"three coin entries", setText("coindia", [&](std::string t) { return t + m(5) + ","; })},
      {"a part that is not a number", replaceFirst("exp", m(0), "x")},
      {"an empty part", replaceFirst("hp", m(0) + ",", m(0) + ",,")},
      {"a part with a plus sign", replaceFirst("mp", m(0), "+" + m(0))},
      {"a part with a blank", replaceFirst("pow", m(0), " " + m(0))},
      {"a number beyond int", replaceFirst("unlock", m(0), "99999999999")},
      {"level 11", replaceFirst("lv", m(0), m(11))},
      {"level -1", replaceFirst("lv", m(0), m(-1))},
      {"experience 601", replaceFirst("exp", m(0), m(601))},
      {"11 unspent points", replaceFirst("pt", m(0), m(11))},
      {"HP level 11", replaceFirst("hp", m(0), m(11))},
      {"power level -1", replaceFirst("pow", m(0), m(-1))},
      {"owned flag 2", replaceFirst("char", m(1), m(2))},
      {"unlock flag 7", replaceFirst("unlock", m(0), m(7))},
      {"skin flag 2", replaceFirst("skin", "0,", "2,")},
      {"skin worn 50", replaceFirst("skine", "-1,", "50,")},
      {"skin worn -2", replaceFirst("skine", "-1,", "-2,")},
      {"coins beyond a billion", setText("coindia", [&](std::string) { return m(1'000'000'001) + "," + m(0) + ","; })},
      {"diamonds below minus a billion", setText("coindia", [&](std::string) { return m(0) + "," + m(-1'000'000'001) + ","; })},
      {"cleared area 2", setText("carea", [](std::string) { return std::string("2"); })},
      {"cleared area with a comma", setText("carea", [](std::string) { return std::string("1,"); })},
      {"cleared area empty", setText("carea", [](std::string) { return std::string(); })},
      // Numbers masked with another offset read as far out of range.
      {"another build's masking offset", setText("lv", [](std::string) { return Repeat("0,", 50); })},
  };
  for (const std::string& name : kNames)
    cases.push_back({"member \"" + name + "\" missing", [name](Members mm) {
                       auto doc = nlohmann::ordered_json::parse(Pack(mm));
                       doc.erase(name);
                       return doc.dump();
                     }});

  Global& g = G();
  MakeProgress(g);
  ASSERT_TRUE(g.InitDBSave());
  const Members valid = Open(g.m_szDBSaveData);
  // Something else in memory, so a half-applied blob would show.
  g.m_iLevel[0] = g.Mask(1);
  g.m_iSkin[1][3] = 1;
  g.m_iCoin = g.Mask(555);
  g.m_iClearArea = 0;
  ASSERT_TRUE(g.InitDBSave());
  const Snapshot before = Snap(g);
  std::vector<std::string> shown;
  g.SetMessageSink([&](const std::string& text) { shown.push_back(text); });
  const std::string loadfail = Global::GetLocalizedString("UITexts", "loadfail");
  TakeFlushes();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    H().ClearLog();
    shown.clear();
    g.m_szDBLoadData = c.make(valid);
    EXPECT_FALSE(g.InitDBLoad());
    EXPECT_TRUE(Snap(g) == before);
    EXPECT_TRUE(H().Logged("Save blob refused"));
    EXPECT_EQ(shown, std::vector<std::string>{loadfail});
    // The log names the fault, never the pass phrase or the deciphered lists.
    for (const auto& line : H().log()) EXPECT_EQ(line.find(kPass), std::string::npos) << line;
  }
  EXPECT_EQ(TakeFlushes(), 0);

  // The untouched blob loads, so each case above failed for its own damage only.
  shown.clear();
  g.m_szDBLoadData = Pack(valid);
  EXPECT_TRUE(g.InitDBLoad());
  EXPECT_EQ(g.m_iClearArea, 1);
  EXPECT_TRUE(shown.empty());
}

// What a successful outside load is followed by: everything it replaced, in one flush.
TEST_F(SaveBlobTest, SaveAllOptionStoresTheLoadedProgressInOneFlush) {
  std::string blob;
  {
    Global& g = G();
    MakeProgress(g);
    ASSERT_TRUE(g.InitDBSave());
    blob = g.m_szDBSaveData;
  }
  Reopen();
  {
    Global& g = G();
    g.m_szDBLoadData = blob;
    ASSERT_TRUE(g.InitDBLoad());
    TakeFlushes();
    ASSERT_TRUE(g.SaveAllOption());
    EXPECT_EQ(TakeFlushes(), 1);
  }
  Reopen();
  Global& g = G();
  EXPECT_EQ(g.GetCoin(), -40);
  EXPECT_EQ(g.GetDia(), 77);
  EXPECT_EQ(g.GetCharSkin(2, 49), 1);
  EXPECT_EQ(g.IsSkinEquip(2), 49);
  EXPECT_EQ(g.GetUnlockFlag(2), 1);
  EXPECT_EQ(g.m_iClearArea, 1);
  g.m_iSelectCharacter = 2;
  EXPECT_EQ(g.GetLevel(), 10);
  // Rebuilt at start-up from the stored progress, the blob is the one that was loaded.
  EXPECT_EQ(g.m_szDBSaveData, blob);
}

}  // namespace
