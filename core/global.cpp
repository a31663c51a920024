/*
 * Loads the player's progress from the preference store, changes it through operations that check
 * ranges, and writes it back enciphered under hashed key names. Instance() and Awake() both lead
 * to EnsureLoaded, so stored values replace the construction values before an operation can save
 * over them. A save runs in two steps: the Write functions encipher numbers into the store in
 * memory, then Flush puts the store on disk. Masked fields hold value plus m_iSecret in memory and
 * in the store, so arithmetic adds plain amounts to them, while limits are tested after Unmask.
 */
#include "core/scene_names.h"
#include "core/global.h"

#include "core/game_main.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/game_settings.h"
#include "core/localization.h"
#include "core/pref_cipher.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/notices.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/world.h"

namespace core {
namespace {

// Masked numbers are sums of two ints; a damaged store could hold anything, so keep the sums
// inside the int range instead of wrapping.
int SatAdd(int a, int b) {
  // The sum is formed in 64 bits because signed int overflow is undefined behaviour. INT_MAX + 1
  // comes out as INT_MAX here.
  int64_t r = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(r, INT_MIN, INT_MAX));
}

// The hashed key names never change; hashing them once keeps a save to the cipher work.
struct KeyNames {
  // text is the readable key, used in load warnings; name is its MD5 hex, the key the value is
  // stored under.
  struct Key {
    std::string text, name;
  };
  using Row = std::array<Key, Global::kEntries>;
  Row level, exp, statPoint, statHP, statMP, statPower, chr, unlock, skinEquip;
  std::array<Row, Global::kEntries> skin;
  Key coin, dia, useCoin, clearArea;

  static Key Make(std::string text) {
    // The hash must be taken before text is moved into the result; afterwards the string may be
    // empty.
    std::string name = PrefCipher::Md5Hex(text);
    return {std::move(text), std::move(name)};
  }
  static void Fill(Row& row, const char* prefix) {
    for (int i = 0; i < Global::kEntries; ++i) row[i] = Make(prefix + std::to_string(i));
  }

  KeyNames() {
    Fill(level, "m_iLevel");
    Fill(exp, "m_iExp");
    Fill(statPoint, "m_iStatPoint");
    Fill(statHP, "m_iStatHP");
    Fill(statMP, "m_iStatMP");
    Fill(statPower, "m_iStatPower");
    Fill(chr, "m_iChar");
    Fill(unlock, "m_iUnlock");
    Fill(skinEquip, "m_iSkinEquip");
    // The underscore keeps the pairs apart: without it fighter 1 skin 11 and fighter 11 skin 1
    // would both be "m_iSkin111" and share one stored value. This loop alone makes 50 * 50 = 2500
    // names, which is why the table is built once.
    for (int i = 0; i < Global::kEntries; ++i)
      for (int j = 0; j < Global::kEntries; ++j)
        skin[i][j] = Make("m_iSkin" + std::to_string(i) + "_" + std::to_string(j));
    coin = Make("m_iCoin");
    dia = Make("m_iDia");
    useCoin = Make("m_iUseCoin");
    clearArea = Make("m_iClearArea");
  }
};

// Built on the first call and shared from then on, so the hashing falls into the first load or
// save.
const KeyNames& Keys() {
  static const KeyNames keys;
  return keys;
}

// These four are stored under their plain names and without the cipher, unlike the progress keys
// above.
constexpr const char* kBgmKey = "BGM";
constexpr const char* kSoundKey = "SOUND";
constexpr const char* kDifficultKey = "difficult";
constexpr const char* kNickNameKey = "nickname";
constexpr int kNormalDifficulty = 3;
// A wrong pass phrase fails every stored value; the first few name the pattern.
constexpr int kLoggedFaults = 5;

}  // namespace

// What the load of the stored progress could not use, for one summary line.
struct Global::LoadFaults {
  int damaged = 0;     // does not decipher, or not a whole number, or not stored as text
  int outOfRange = 0;  // deciphers to a number play cannot reach
};

// Members initialise in declaration order, so m_iSecret has to stay declared before m_iCoin and
// m_iDia, which copy it. With the default offset 2357 an empty purse is held as 2357, not 0.
Global::Global()
    : m_iSecret(GameSettings::Shared().secretOffset),
      m_szSecretKey(GameSettings::Shared().secretKey),
      m_iCoin(m_iSecret),
      m_iDia(m_iSecret) {
  // "Nothing yet" for a masked field is the masked 0, entry 0 of every array included.
  for (FighterArray* a : {&m_iLevel, &m_iExp, &m_iStatPoint, &m_iStatHP, &m_iStatMP, &m_iStatPower,
                          &m_iSelectChar, &m_iUnlockFlag})
    a->fill(m_iSecret);
}

Global* Global::Instance() {
  Global* g = eng::FoundOrCreated<Global>("Global", eng::Lifetime::Surviving);
  if (!g) return nullptr;
  // A Global placed inactive in a scene has not woken yet; its progress must be there anyway.
  g->EnsureLoaded();
  // Repeated calls cost only the m_bLoaded test.
  return g;
}

void Global::Awake() {
  // An instance whose registration is refused loads nothing and leaves the store alone.
  if (!eng::RegisterSurviving(this)) return;
  // Loaded at creation rather than at the first frame, so an operation that saves before then
  // cannot overwrite the stored progress with the construction values.
  EnsureLoaded();
}

void Global::EnsureLoaded() {
  if (m_bLoaded) return;
  // Set before the loading starts, so a call to Instance() made while it runs returns at once
  // instead of loading again.
  m_bLoaded = true;
  LoadOption();
  LoadDifficult();
}

// ---------------------------------------------------------------- masking and guards

int Global::Mask(int value) const { return SatAdd(value, m_iSecret); }
// With offset 2357 a real 5 is held as 2362, and 2362 gives 5 back. A value that Mask had to clamp
// at the int limit does not return to the original.
int Global::Unmask(int masked) const { return SatAdd(masked, -m_iSecret); }

// Also used for skin indices, since both dimensions have kEntries slots. The what text only names
// the caller in the log.
bool Global::ValidFighter(int fighter, const char* what) const {
  if (fighter >= 0 && fighter < kEntries) return true;
  eng::LogError(std::string(what) + ": fighter " + std::to_string(fighter) + " is out of range; ignored");
  return false;
}

// Callers must test for a negative result before indexing an array with it.
int Global::Selected(const char* what) const { return ValidFighter(m_iSelectCharacter, what) ? m_iSelectCharacter : -1; }

// ---------------------------------------------------------------- progression

bool Global::AddExp(int amount) {
  int f = Selected("AddExp");
  if (f < 0) return false;
  // Experience adds up over the whole run of levels and is not reset by a level-up, so m_iNextExp
  // holds totals, not steps.
  m_iExp[f] = SatAdd(m_iExp[f], amount);
  const int cap = m_iNextExp.back();
  // The last threshold, 600, is the most experience a fighter can hold. It is still enough for the
  // final step from level 9 to 10.
  if (Unmask(m_iExp[f]) >= cap) m_iExp[f] = Mask(cap);
  // At most one level is gained per call. From level 0, adding 25 passes the thresholds 3, 10 and
  // 20 but gives level 1; a later call compares the same total with the next threshold.
  if (!CheckNextLevel(Unmask(m_iExp[f]))) return false;
  m_iLevel[f] = SatAdd(m_iLevel[f], 1);
  // Kind 0 grants a stat point and ends in SaveOption, which stores the new level and experience
  // too. The level must therefore be raised before this call.
  AddStatPoint(0, f);
  return true;
}

bool Global::CheckNextLevel(int exp) const {
  int f = Selected("CheckNextLevel");
  if (f < 0) return false;
  int level = Unmask(m_iLevel[f]);
  // Level 10 has no threshold left, and reading m_iNextExp[10] would run past the array.
  if (level >= static_cast<int>(m_iNextExp.size())) return false;
  // A damaged store can hold a negative level; it has everything still ahead of it.
  if (level < 0) level = 0;
  // The entry at the current level is the total needed to leave it: level 0 needs 3, level 1 needs
  // 10.
  return exp >= m_iNextExp[level];
}

int Global::GetLevel() const {
  int f = Selected("GetLevel");
  return f < 0 ? 0 : Unmask(m_iLevel[f]);
}

// Kind 0 grants a free point; 1, 2 and any other value spend one on HP, MP or power. The number of
// free points is not tested here, so the caller has to do it.
void Global::AddStatPoint(int kind, int fighter) {
  if (!ValidFighter(fighter, "AddStatPoint")) return;
  if (kind == 0) {
    m_iStatPoint[fighter] = SatAdd(m_iStatPoint[fighter], 1);
  } else {
    // The stat screen refuses when no point is left; a point spent on a full stat is used up.
    m_iStatPoint[fighter] = SatAdd(m_iStatPoint[fighter], -1);
    FighterArray& stat = kind == 1 ? m_iStatHP : kind == 2 ? m_iStatMP : m_iStatPower;
    // The limit applies to the real value, so the stat is unmasked, raised and masked again: 9
    // becomes 10, and 10 stays 10.
    stat[fighter] = Mask(std::min(Unmask(stat[fighter]) + 1, kStatMax));
  }
  SaveOption();
}

int Global::GetStatPoint(int kind, int fighter) const {
  if (!ValidFighter(fighter, "GetStatPoint")) return 0;
  const FighterArray& a = kind == 0 ? m_iStatPoint : kind == 1 ? m_iStatHP : kind == 2 ? m_iStatMP : m_iStatPower;
  return Unmask(a[fighter]);
}

// Adds up the unspent points of all 50 entries, not just the selected fighter; points already put
// into stats are not included. Each entry is unmasked on its own because each carries the offset.
int Global::GetStatAllPoint() const {
  int64_t sum = 0;
  for (int p : m_iStatPoint) sum += Unmask(p);
  return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

// Ten HP per stat point, so a stat of 7 adds 70. GetAddMP uses the same factor, while GetAddPower
// returns the stat itself.
int Global::GetAddHP() const {
  int f = Selected("GetAddHP");
  return f < 0 ? 0 : 10 * Unmask(m_iStatHP[f]);
}

int Global::GetAddMP() const {
  int f = Selected("GetAddMP");
  return f < 0 ? 0 : 10 * Unmask(m_iStatMP[f]);
}

int Global::GetAddPower() const {
  int f = Selected("GetAddPower");
  return f < 0 ? 0 : Unmask(m_iStatPower[f]);
}

// ---------------------------------------------------------------- currencies

void Global::AddCoin(int amount) {
  // A plain amount added to a masked balance leaves a masked balance: 2357 + 5 = 2362, which is 5
  // coins. Masking the amount as well would count the offset twice.
  m_iCoin = SatAdd(m_iCoin, amount);
  SaveOption();
}

void Global::AddDia(int amount) {
  m_iDia = SatAdd(m_iDia, amount);
  SaveOption();
}

void Global::ExchangeDiaForCoin(int dia, int coin) {
  // Both arguments are plain amounts, the price in dia and the gain in coin; only the price is
  // negated.
  m_iDia = SatAdd(m_iDia, -dia);
  m_iCoin = SatAdd(m_iCoin, coin);
  SaveOption();
}

int Global::GetCoin() const { return Unmask(m_iCoin); }
int Global::GetDia() const { return Unmask(m_iDia); }

// This counter is not masked in memory, so it starts at 0 and is used without Unmask. It has its
// own key and is saved apart from the other progress.
void Global::AddUseCoin(int amount) {
  m_iUseCoin = SatAdd(m_iUseCoin, amount);
  SaveUseCoin();
}

void Global::ClearUseCoin() {
  m_iUseCoin = 0;
  SaveUseCoin();
}

// ---------------------------------------------------------------- ownership, skins, shop

int Global::GetSelectChar(int fighter) const {
  return ValidFighter(fighter, "GetSelectChar") ? Unmask(m_iSelectChar[fighter]) : 0;
}

// An index out of range reads as 0, the same as a fighter that is not unlocked.
int Global::GetUnlockFlag(int fighter) const {
  return ValidFighter(fighter, "GetUnlockFlag") ? Unmask(m_iUnlockFlag[fighter]) : 0;
}

void Global::SetUnlockFlag(int fighter) {
  if (!ValidFighter(fighter, "SetUnlockFlag")) return;
  m_iUnlockFlag[fighter] = Mask(1);
  SaveOption();
}

int Global::GetCharSkin(int fighter, int skin) const {
  if (!ValidFighter(fighter, "GetCharSkin") || !ValidFighter(skin, "GetCharSkin (skin)")) return 0;
  return m_iSkin[fighter][skin];
}

// Returns the number of the skin worn, not a yes or no: 0 is a real skin and -1 means none.
int Global::IsSkinEquip(int fighter) const {
  return ValidFighter(fighter, "IsSkinEquip") ? m_iSkinEquip[fighter] : -1;
}

void Global::SetSkinEquip(int fighter, int skin) {
  if (!ValidFighter(fighter, "SetSkinEquip")) return;
  // The skin number is stored as given, neither checked for range nor for ownership; -1 takes the
  // skin off.
  m_iSkinEquip[fighter] = skin;
  m_bEquipCheck = true;
  SaveOptionSkin();
}

// The purchase is described by fields set beforehand: m_iSelectTap picks the kind of goods,
// m_iSelectItemType the item, and m_iSelectCoin or m_iSelectDia the price. Ownership is not
// tested, so buying an owned item charges again.
void Global::CheckBuyItem() {
  if (m_iSelectCoin < 0 || m_iSelectDia < 0) {
    // A negative price would pay the player for buying.
    eng::LogError("CheckBuyItem: negative price; purchase refused");
    return;
  }
  if (m_iSelectTap == 2) {
    if (m_iSelectItemType != 0) return;  // skin 0 of fighter 0 is the only skin sold
    // The balance is compared unmasked and before anything changes, so a refused purchase leaves
    // no trace. A price equal to the balance is accepted and leaves 0.
    if (GetCoin() < m_iSelectCoin) {
      ShowMsg("notenough");
      return;
    }
    m_iCoin = SatAdd(m_iCoin, -m_iSelectCoin);
    m_iSkin[0][0] = 1;
    // Coins and skin go out in one flush, so a crash cannot keep one without the other.
    bool ok = WriteOption() && WriteOptionSkin();
    // WriteOption carries the coins and WriteOptionSkin the skin. Calling SaveOption and
    // SaveOptionSkin instead would flush twice.
    if (ok) Flush("the purchase");
  } else if (m_iSelectTap == 1) {
    // Items 0 and 1 stand for fighters 1 and 2; fighter 0 is not for sale because a fresh install
    // owns it.
    int fighter = m_iSelectItemType == 0 ? 1 : m_iSelectItemType == 1 ? 2 : -1;
    if (fighter < 0) return;
    if (GetDia() < m_iSelectDia) {
      ShowMsg("notenough");
      return;
    }
    m_iDia = SatAdd(m_iDia, -m_iSelectDia);
    m_iSelectChar[fighter] = Mask(1);
    // Diamonds and ownership are both covered by WriteOption, so one write is enough here.
    if (WriteOption()) Flush("the purchase");
  } else {
    return;
  }
  ShowMsg("purchased");
}

void Global::ShowMsg(const std::string& key) {
  std::string text = GetLocalizedString("UITexts", key);
  if (m_fnShowMsg)
    m_fnShowMsg(text);
  else
    eng::LogInfo("Message: " + text);
}

// ---------------------------------------------------------------- plain settings

void Global::LoadMusic() {
  auto& prefs = eng::Prefs::Shared();
  // EnsureLoaded does not read these two. Until this runs they hold their initial 0, and a
  // SaveMusic before it would store that 0 over the player's choice.
  m_iBGM = prefs.GetInt(kBgmKey, 1);
  m_iSOUND = prefs.GetInt(kSoundKey, 1);
}

void Global::SaveMusic() {
  auto& prefs = eng::Prefs::Shared();
  prefs.SetInt(kBgmKey, m_iBGM);
  prefs.SetInt(kSoundKey, m_iSOUND);
  Flush("the music settings");
}

// The difficulty lives in the mode holder, found or created with Global's own world.
int& Global::DifficultyRef() { return world().FindOrCreateInstance<GameMain>("GameMain")->m_iDifficult; }

void Global::LoadDifficult() {
  int d = eng::Prefs::Shared().GetInt(kDifficultKey, kNormalDifficulty);
  // The replacement is made in memory only; the stored value stays as it was until SaveDifficult
  // runs.
  if (d < 1 || d > 4) {
    eng::LogWarning("Stored difficulty " + std::to_string(d) + " is not 1..4; using normal");
    d = kNormalDifficulty;
  }
  DifficultyRef() = d;
}

void Global::SaveDifficult() {
  eng::Prefs::Shared().SetInt(kDifficultKey, DifficultyRef());
  Flush("the difficulty");
}

// ---------------------------------------------------------------- stored progress

bool Global::WriteNumber(const std::string& keyName, int value) {
  // The cache is keyed by the number alone, which holds because the pass phrase is const for the
  // life of the object.
  auto it = m_encCache.find(value);
  if (it == m_encCache.end()) {
    auto cipher = PrefCipher::Encrypt(std::to_string(value), m_szSecretKey);
    if (!cipher) return false;
    // Clearing has to come before the emplace, since it invalidates iterators and would leave it
    // dangling.
    if (m_encCache.size() >= 4096) m_encCache.clear();  // bounded: coin counts keep changing
    it = m_encCache.emplace(value, std::move(*cipher)).first;
  }
  // Changes the store in memory only; the file follows when Flush is called.
  eng::Prefs::Shared().SetString(keyName, it->second);
  return true;
}

// The staked coins and the cleared area are not among these keys; SaveUseCoin and SaveClearArea
// write them.
bool Global::WriteOption() {
  const KeyNames& k = Keys();
  bool ok = true;
  for (int i = 0; i < kEntries; ++i) {
    // The &= evaluates its right side even when ok is already false, so one failure does not stop
    // the remaining writes.
    ok &= WriteNumber(k.level[i].name, m_iLevel[i]);
    ok &= WriteNumber(k.exp[i].name, m_iExp[i]);
  }
  for (int i = 0; i < kEntries; ++i) {
    ok &= WriteNumber(k.statPoint[i].name, m_iStatPoint[i]);
    ok &= WriteNumber(k.statHP[i].name, m_iStatHP[i]);
    ok &= WriteNumber(k.statMP[i].name, m_iStatMP[i]);
    ok &= WriteNumber(k.statPower[i].name, m_iStatPower[i]);
  }
  ok &= WriteNumber(k.coin.name, m_iCoin);
  ok &= WriteNumber(k.dia.name, m_iDia);
  // Entry 0 of the unlock flags is neither written here nor read in LoadOption, so ownership of
  // fighter 0 is written separately below.
  for (int i = 1; i < kEntries; ++i) {
    ok &= WriteNumber(k.chr[i].name, m_iSelectChar[i]);
    ok &= WriteNumber(k.unlock[i].name, m_iUnlockFlag[i]);
  }
  ok &= WriteNumber(k.chr[0].name, m_iSelectChar[0]);
  if (!ok) eng::LogError("Could not encipher the progress; nothing was saved");
  return ok;
}

// This covers 50 * 51 = 2550 values, but for a player without skins they are just 0 and -1. With
// the cache that takes two encipherments at most.
bool Global::WriteOptionSkin() {
  const KeyNames& k = Keys();
  bool ok = true;
  for (int i = 0; i < kEntries; ++i) {
    for (int j = 0; j < kEntries; ++j) ok &= WriteNumber(k.skin[i][j].name, m_iSkin[i][j]);
    ok &= WriteNumber(k.skinEquip[i].name, m_iSkinEquip[i]);
  }
  if (!ok) eng::LogError("Could not encipher the skins; nothing was saved");
  return ok;
}

bool Global::Flush(const char* what) {
  // The text in what serves the error message only; Save() is not told which keys changed.
  auto& prefs = eng::Prefs::Shared();
  if (prefs.Save()) return true;
  eng::LogError(std::string("Could not store ") + what + ": " + prefs.lastError());
  return false;
}

// A failed encipher leaves the operation unflushed: the file keeps its last whole state.
bool Global::SaveOption() { return WriteOption() && Flush("the progress"); }
bool Global::SaveOptionSkin() { return WriteOptionSkin() && Flush("the skins"); }
bool Global::SaveUseCoin() { return WriteNumber(Keys().useCoin.name, m_iUseCoin) && Flush("the staked coins"); }
bool Global::SaveClearArea() { return WriteNumber(Keys().clearArea.name, m_iClearArea) && Flush("the cleared area"); }

int Global::ReadNumber(const std::string& keyName, const std::string& keyText, int def, LoadFaults& faults) const {
  auto& prefs = eng::Prefs::Shared();
  // An entry of the wrong type is noticed by the store's counter going up across the read, because
  // the returned text alone would look like a missing key.
  const size_t mistyped = prefs.mistypedCount();
  const std::string stored = prefs.GetString(keyName, "");
  if (prefs.mistypedCount() != mistyped) ++faults.damaged;  // logged by the store
  // A missing key is normal, as on a fresh install, so it gives the default without counting as
  // damage.
  if (stored.empty()) return def;
  auto plain = PrefCipher::Decrypt(stored, m_szSecretKey);
  // v is empty both when deciphering failed and when the text is not a number; plain tells the two
  // apart for the message.
  auto v = plain ? PrefCipher::ParseInt(*plain) : std::nullopt;
  if (!v) {
    // The count goes on past the logging limit because the summary in ReportLoadFaults reports the
    // full number.
    if (++faults.damaged <= kLoggedFaults)
      eng::LogWarning("Stored " + keyText + (plain ? " is not a whole number" : " is damaged (does not decipher)") +
                      "; using its default");
    return def;
  }
  return *v;
}

void Global::LoadOption() {
  const KeyNames& k = Keys();
  // Stored numbers are taken over still masked, so the default of a masked field has to be masked
  // as well. The unmasked fields below, such as the skins and staked coins, use plain defaults.
  const int zero = Mask(0);
  LoadFaults f;
  for (int i = 0; i < kEntries; ++i) {
    m_iLevel[i] = ReadNumber(k.level[i].name, k.level[i].text, zero, f);
    m_iExp[i] = ReadNumber(k.exp[i].name, k.exp[i].text, zero, f);
  }
  for (int i = 0; i < kEntries; ++i) {
    m_iStatPoint[i] = ReadNumber(k.statPoint[i].name, k.statPoint[i].text, zero, f);
    m_iStatHP[i] = ReadNumber(k.statHP[i].name, k.statHP[i].text, zero, f);
    m_iStatMP[i] = ReadNumber(k.statMP[i].name, k.statMP[i].text, zero, f);
    m_iStatPower[i] = ReadNumber(k.statPower[i].name, k.statPower[i].text, zero, f);
  }
  m_iCoin = ReadNumber(k.coin.name, k.coin.text, zero, f);
  m_iUseCoin = ReadNumber(k.useCoin.name, k.useCoin.text, 0, f);
  m_iDia = ReadNumber(k.dia.name, k.dia.text, zero, f);
  for (int i = 1; i < kEntries; ++i) {
    m_iSelectChar[i] = ReadNumber(k.chr[i].name, k.chr[i].text, zero, f);
    m_iUnlockFlag[i] = ReadNumber(k.unlock[i].name, k.unlock[i].text, zero, f);
  }
  // Fighter 0 is owned on a fresh install.
  m_iSelectChar[0] = ReadNumber(k.chr[0].name, k.chr[0].text, Mask(1), f);
  for (int i = 0; i < kEntries; ++i) {
    for (int j = 0; j < kEntries; ++j) m_iSkin[i][j] = ReadNumber(k.skin[i][j].name, k.skin[i][j].text, 0, f);
    m_iSkinEquip[i] = ReadNumber(k.skinEquip[i].name, k.skinEquip[i].text, -1, f);
  }
  // With nothing stored this gives 0 and replaces the member's initial 1.
  m_iClearArea = ReadNumber(k.clearArea.name, k.clearArea.text, 0, f);
  m_szNickName = eng::Prefs::Shared().GetString(kNickNameKey, kDefaultNickName);

  // Deciphered with another masking offset, every number is off by the difference: levels and
  // stats leave the range play keeps them in.
  auto outside = [&](const FighterArray& a, int hi) {
    // Values are counted, not corrected. If progress was written with offset 2357 and read with
    // 2000, level 3 is stored as 2360 and unmasks to 360, far above the limit of 10.
    for (int v : a)
      if (Unmask(v) < 0 || Unmask(v) > hi) ++f.outOfRange;
  };
  // Experience, points and currencies are left out of this test.
  outside(m_iLevel, kTopLevel);
  outside(m_iStatHP, kStatMax);
  outside(m_iStatMP, kStatMax);
  outside(m_iStatPower, kStatMax);
  ReportLoadFaults(f);
  InitDBSave();  // the save blob always mirrors the loaded progress
}

void Global::ReportLoadFaults(const LoadFaults& f) {
  auto& prefs = eng::Prefs::Shared();
  // The whole file was damaged and set aside: the store said so, the player still must hear it.
  if (!prefs.setAside().empty()) eng::RaiseNotice("progressreset");
  if (f.damaged == 0 && f.outOfRange == 0) return;
  // Before anything is saved over it: the progress comes back once the settings are right.
  const std::filesystem::path copy = prefs.KeepCopy();
  // An empty file path means the store has no file behind it, which the message calls memory.
  std::string line = "Stored progress in " + (prefs.file().empty() ? std::string("memory") : prefs.file().string()) + ": ";
  if (f.damaged) line += std::to_string(f.damaged) + " values do not decipher (they start from their defaults)";
  if (f.damaged && f.outOfRange) line += " and ";
  if (f.outOfRange) line += std::to_string(f.outOfRange) + " levels or stats are out of range";
  line += ". Check secret_key and secret_offset in " + std::string(GameSettings::kFileName) + " and " +
          GameSettings::kKeyEnv + " / " + GameSettings::kOffsetEnv +
          ": they must be the ones the progress was written with";
  line += copy.empty() ? "; no copy of the file could be kept" : "; the file as loaded is kept as " + copy.string();
  eng::LogError(line);
  // Values out of range were kept as read, so on their own they are only logged; the player is
  // told when values fell back to defaults.
  if (f.damaged) eng::RaiseNotice("progressreset");
}

// ---------------------------------------------------------------- value cipher

std::string Global::GetMd5Hash(const std::string& text) { return PrefCipher::Md5Hex(text); }

// Failure comes back as an empty string, so callers must test for that before storing the result.
std::string Global::Encrypt(const std::string& text, const std::string& passPhrase) {
  auto out = PrefCipher::Encrypt(text, passPhrase);
  if (!out) {
    eng::LogError("Encrypt failed");
    return {};
  }
  return *out;
}

std::string Global::Decrypt(const std::string& base64, const std::string& passPhrase) {
  auto out = PrefCipher::Decrypt(base64, passPhrase);
  if (!out) {
    eng::LogWarning("Decrypt: the text is not a value of this cipher");
    // A text that deciphers to an empty string gives the same result; only the warning marks a
    // failure.
    return {};
  }
  return *out;
}

// The number is enciphered as passed, so a masked field has to be handed over masked to match what
// WriteNumber stores.
std::string Global::GetEncrypt(int value) const { return Encrypt(std::to_string(value), m_szSecretKey); }

// Applies the same checks as ReadNumber to a text the caller already has, but logs each fault and
// keeps no count. A number that was stored masked comes back masked.
int Global::GetDecryptNumber(const std::string& stored, int def, const std::string& what) const {
  if (stored.empty()) return def;
  const std::string name = what.empty() ? std::string("a stored value") : what;
  auto plain = PrefCipher::Decrypt(stored, m_szSecretKey);
  if (!plain) {
    eng::LogWarning("Stored " + name + " is damaged (does not decipher); using its default");
    return def;
  }
  auto v = PrefCipher::ParseInt(*plain);
  if (!v) {
    eng::LogWarning("Stored " + name + " is not a whole number; using its default");
    return def;
  }
  return *v;
}

std::string Global::GetDecryptString(const std::string& stored) const {
  // Returning early keeps an absent value from being logged as a failed decipher.
  if (stored.empty()) return {};
  return Decrypt(stored, m_szSecretKey);
}

// ---------------------------------------------------------------- scene switch

void Global::InitNextScene(const std::string& name) {
  // The target must be set before the loading scene is opened, because that scene takes it from
  // here.
  m_szNextScene = name;
  // Without a game object there is no own world to ask, so the current one is used; it may be
  // null, which the next line handles.
  eng::World* w = gameObject() ? &world() : eng::World::Current();
  if (!w || !w->LoadSceneAsync(kLoadingScene)) eng::LogError("InitNextScene: no \"Loading\" scene to open");
}

// ---------------------------------------------------------------- shared helpers

int Global::random(int n) { return n < 2 ? 0 : eng::Random::Shared().Range(0, n); }

// Limits under 0.1 are raised, so randomf(0) still draws from 0 to 0.1.
float Global::randomf(float f) { return eng::Random::Shared().Range(0.0f, f < 0.1f ? 0.1f : f); }

// The draw is one of 0 to 9999, scaled to at most 0.9999. With the strict comparison p = 0 never
// succeeds and p = 1 always does.
bool Global::GetProbabilty(double p) { return eng::Random::Shared().Range(0, 10000) * 0.0001 < p; }

// Tests two upright boxes for overlap; the first corner of each must hold the smaller x and y.
// Boxes that merely touch do not hit: x ranges 0 to 10 and 10 to 20 fail on 10 < 10.
bool Global::HITCHECK(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2, float by2) {
  return ax1 < bx2 && bx1 < ax2 && ay1 < by2 && by1 < ay2;
}

std::string Global::GetLocalizedString(const std::string& table, const std::string& key) {
  return Localization::Get(table, key);
}

}  // namespace core
