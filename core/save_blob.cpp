// The save blob: the whole progress of Global as one JSON object whose members are enciphered
// lists of numbers, carried by the cloud save and the web save. Blobs written by other copies of
// the game must keep reading, so the member names, their order and the plain texts are fixed:
// each list entry is "<decimal>," and the cleared area is a bare number. Numbers are the
// in-memory forms, masked where the field is masked.
//
// A blob from outside is hostile input. It is checked whole before anything is applied, so a
// damaged or forged blob leaves the device's progress exactly as it was.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/global.h"
#include "core/pref_cipher.h"
#include "engine/log.h"

namespace core {
namespace {

// Member names in blob order; the last one carries a bare number.
constexpr std::array<const char*, 12> kMembers{"lv",   "exp",    "pt",   "hp",    "mp",   "pow",
                                               "coindia", "char", "unlock", "skin", "skine", "carea"};
enum Member { kLv, kExp, kPt, kHp, kMp, kPow, kCoinDia, kChar, kUnlock, kSkin, kSkinE, kCArea, kMemberCount };

// Above this a balance can only come from a forged blob; it also keeps every masked sum well
// inside the int range.
constexpr int kMaxCurrency = 1'000'000'000;

int64_t Clamp64(int64_t v) { return std::clamp<int64_t>(v, INT_MIN, INT_MAX); }

template <class Range>
std::string JoinList(const Range& values) {
  std::string out;
  for (int v : values) {
    out += std::to_string(v);
    out += ',';
  }
  return out;
}

// Why a blob was refused, for the log.
struct Refusal {
  std::string why;
};

// The plain text of one member, deciphered; for lists, without the final comma.
std::optional<std::string> MemberText(const nlohmann::json& doc, Member m, const std::string& pass, Refusal& r) {
  const char* name = kMembers[m];
  auto it = doc.find(name);
  if (it == doc.end()) {
    r.why = std::string("member \"") + name + "\" is missing";
    return std::nullopt;
  }
  // Every member the game writes is Base64 text, so a string; anything else cannot decipher.
  if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
    r.why = std::string("member \"") + name + "\" is not an enciphered text";
    return std::nullopt;
  }
  auto plain = PrefCipher::Decrypt(it->get_ref<const std::string&>(), pass);
  if (!plain) {
    r.why = std::string("member \"") + name + "\" does not decipher";
    return std::nullopt;
  }
  if (m == kCArea) return plain;
  // Every list ends in the comma of its last entry; without it the last number could be cut.
  if (plain->empty() || plain->back() != ',') {
    r.why = std::string("member \"") + name + "\" is not a list of numbers";
    return std::nullopt;
  }
  plain->pop_back();
  return plain;
}

// At most count numbers (an older save holds fewer fighters or skins and covers only the first
// entries), each within [lo, hi] once lowered by unmask.
std::optional<std::vector<int>> ParseList(std::string_view text, size_t count, int64_t unmask, int64_t lo, int64_t hi,
                                          const char* name, Refusal& r) {
  std::vector<int> out;
  out.reserve(count);
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (out.size() == count) {
      r.why = std::string("member \"") + name + "\" has more than " + std::to_string(count) + " entries";
      return std::nullopt;
    }
    auto v = PrefCipher::ParseInt(part);
    if (!v) {
      r.why = std::string("member \"") + name + "\" entry " + std::to_string(out.size()) + " is not a whole number";
      return std::nullopt;
    }
    int64_t real = static_cast<int64_t>(*v) - unmask;
    if (real < lo || real > hi) {
      r.why = std::string("member \"") + name + "\" entry " + std::to_string(out.size()) + " is out of range";
      return std::nullopt;
    }
    out.push_back(*v);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

// The fields that hold each member's text, in member order.
std::array<std::string*, kMemberCount> MemberFields(Global& g) {
  return {&g.m_szDBLevel,  &g.m_szDBExp,  &g.m_szDBStatPoint, &g.m_szDBStatHP,    &g.m_szDBStatMP,
          &g.m_szDBStatPower, &g.m_szDBCoinDia, &g.m_szDBChar, &g.m_szDBUnLock, &g.m_szDBSkin,
          &g.m_szDBSkinEquip, &g.m_szDBClearArea};
}

// The entries the list covers; the rest keep what they hold.
template <size_t N>
void CopyInto(std::array<int, N>& dst, const std::vector<int>& src) {
  std::copy_n(src.begin(), std::min(N, src.size()), dst.begin());
}

}  // namespace

bool Global::InitDBSave() {
  std::array<std::string, kMemberCount> plain;
  plain[kLv] = JoinList(m_iLevel);
  plain[kExp] = JoinList(m_iExp);
  plain[kPt] = JoinList(m_iStatPoint);
  plain[kHp] = JoinList(m_iStatHP);
  plain[kMp] = JoinList(m_iStatMP);
  plain[kPow] = JoinList(m_iStatPower);
  plain[kCoinDia] = JoinList(std::array<int, 2>{m_iCoin, m_iDia});
  plain[kChar] = JoinList(m_iSelectChar);
  plain[kUnlock] = JoinList(m_iUnlockFlag);
  for (const FighterArray& skins : m_iSkin) plain[kSkin] += JoinList(skins);
  plain[kSkinE] = JoinList(m_iSkinEquip);
  plain[kCArea] = std::to_string(m_iClearArea);

  std::array<std::string, kMemberCount> cipher;
  for (int m = 0; m < kMemberCount; ++m) {
    auto c = PrefCipher::Encrypt(plain[m], m_szSecretKey);
    if (!c) {
      eng::LogError(std::string("Could not encipher the save blob member \"") + kMembers[m] + "\"; blob not rebuilt");
      return false;
    }
    cipher[m] = std::move(*c);
  }

  // Ordered: other copies of the game read the members by name, but the order is part of the
  // format as written.
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  for (int m = 0; m < kMemberCount; ++m) doc[kMembers[m]] = cipher[m];
  m_szDBSaveData = doc.dump();

  auto fields = MemberFields(*this);
  for (int m = 0; m < kMemberCount; ++m) *fields[m] = std::move(cipher[m]);
  return true;
}

bool Global::InitDBLoad() {
  Refusal r;
  auto refuse = [&]() {
    eng::LogWarning("Save blob refused (" + r.why + "); the progress is unchanged");
    ShowMsg("loadfail");
    return false;
  };

  const nlohmann::json doc = nlohmann::json::parse(m_szDBLoadData, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) {
    r.why = doc.is_discarded() ? "not JSON" : "not a JSON object";
    return refuse();
  }

  std::array<std::string, kMemberCount> text;
  for (int m = 0; m < kMemberCount; ++m) {
    auto t = MemberText(doc, static_cast<Member>(m), m_szSecretKey, r);
    if (!t) return refuse();
    text[m] = std::move(*t);
  }

  // Ranges are those play can reach; masked members are checked on their real value.
  const int64_t mask = m_iSecret;
  const int64_t topExp = m_iNextExp.back();
  struct ListSpec {
    Member member;
    size_t count;
    int64_t unmask, lo, hi;
  };
  const ListSpec specs[] = {
      {kLv, kEntries, mask, 0, kTopLevel},
      {kExp, kEntries, mask, 0, topExp},
      {kPt, kEntries, mask, 0, kTopLevel},  // one point per level-up
      {kHp, kEntries, mask, 0, kStatMax},
      {kMp, kEntries, mask, 0, kStatMax},
      {kPow, kEntries, mask, 0, kStatMax},
      // A balance can be negative: coins staked here are taken off a loaded blob's coins.
      {kCoinDia, 2, mask, -kMaxCurrency, kMaxCurrency},
      {kChar, kEntries, mask, 0, 1},
      {kUnlock, kEntries, mask, 0, 1},
      {kSkin, static_cast<size_t>(kEntries) * kEntries, 0, 0, 1},
      {kSkinE, kEntries, 0, -1, kEntries - 1},
  };
  std::array<std::vector<int>, kMemberCount> lists;
  for (const ListSpec& s : specs) {
    auto v = ParseList(text[s.member], s.count, s.unmask, s.lo, s.hi, kMembers[s.member], r);
    if (!v) return refuse();
    lists[s.member] = std::move(*v);
  }
  auto area = PrefCipher::ParseInt(text[kCArea]);
  if (!area || *area < 0 || *area > 1) {
    r.why = "member \"carea\" is not 0 or 1";
    return refuse();
  }

  // Everything checked: apply it all.
  CopyInto(m_iLevel, lists[kLv]);
  CopyInto(m_iExp, lists[kExp]);
  CopyInto(m_iStatPoint, lists[kPt]);
  CopyInto(m_iStatHP, lists[kHp]);
  CopyInto(m_iStatMP, lists[kMp]);
  CopyInto(m_iStatPower, lists[kPow]);
  // Coins staked on this device since its last cloud save are not given back by a load.
  m_iCoin = static_cast<int>(Clamp64(static_cast<int64_t>(lists[kCoinDia][0]) - m_iUseCoin));
  if (lists[kCoinDia].size() > 1) m_iDia = lists[kCoinDia][1];
  CopyInto(m_iSelectChar, lists[kChar]);
  CopyInto(m_iUnlockFlag, lists[kUnlock]);
  // Fighter by fighter, as written: a shorter list covers the first fighters' skins.
  for (size_t i = 0; i < lists[kSkin].size(); ++i) m_iSkin[i / kEntries][i % kEntries] = lists[kSkin][i];
  CopyInto(m_iSkinEquip, lists[kSkinE]);
  m_iClearArea = *area;

  auto fields = MemberFields(*this);
  for (int m = 0; m < kMemberCount; ++m) *fields[m] = std::move(text[m]);
  return true;
}

bool Global::SaveAllOption() {
  static const std::string clearAreaKey = PrefCipher::Md5Hex("m_iClearArea");
  // One flush, so a crash keeps either the whole loaded progress or none of it.
  if (!WriteOption() || !WriteOptionSkin()) return false;
  if (!WriteNumber(clearAreaKey, m_iClearArea)) {
    eng::LogError("Could not encipher the cleared area; nothing was saved");
    return false;
  }
  return Flush("the loaded progress");
}

}  // namespace core
