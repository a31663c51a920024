// A save blob from outside: whatever it holds, applying it must either change nothing at all or
// leave a progress that builds a blob which applies again unchanged.
//
// Raw AES text is out of a fuzzer's reach, so an input starting with 'S' is taken as the plain
// member texts, one a line, which are enciphered into a blob here; that drives the list reader
// and its checks. Any other input is the blob itself (JSON reader, member and cipher checks).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/game_settings.h"
#include "core/global.h"
#include "core/pref_cipher.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace {

constexpr const char* kMembers[] = {"lv", "exp", "pt", "hp", "mp", "pow", "coindia", "char", "unlock", "skin", "skine", "carea"};

core::Global& Setup() {
  eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  core::GameSettings::SetShared(core::GameSettings{});
  eng::Prefs::SetShared(std::make_shared<eng::Prefs>());  // in memory: nothing reaches the disk
  static eng::World world;
  world.MakeCurrent();
  core::Global& g = *core::Global::Instance();
  // Some progress of every kind, so a half-applied blob would show.
  g.m_iLevel[1] = g.Mask(4);
  g.m_iExp[1] = g.Mask(33);
  g.m_iStatHP[0] = g.Mask(3);
  g.m_iCoin = g.Mask(1234);
  g.m_iDia = g.Mask(-5);
  g.m_iSelectChar[2] = g.Mask(1);
  g.m_iSkin[1][7] = 1;
  g.m_iSkinEquip[1] = 7;
  g.m_iClearArea = 1;
  return g;
}

std::string Structured(std::string_view plain, const std::string& pass) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  size_t i = 0;
  for (const char* name : kMembers) {
    if (i > plain.size()) break;  // fewer lines: the later members are missing
    size_t nl = plain.find('\n', i);
    std::string_view line = plain.substr(i, nl == std::string_view::npos ? std::string_view::npos : nl - i);
    auto c = core::PrefCipher::Encrypt(line, pass);
    if (!c) __builtin_trap();
    doc[name] = *c;
    i = nl == std::string_view::npos ? plain.size() + 1 : nl + 1;
  }
  return doc.dump();
}

}  // namespace

// Every field a blob can touch.
struct State {
  core::Global::FighterArray level, exp, point, hp, mp, power, chr, unlock, equip;
  std::array<core::Global::FighterArray, core::Global::kEntries> skin;
  int coin, dia, useCoin, clearArea;
  bool operator==(const State&) const = default;
};

State Snap(const core::Global& g) {
  return {g.m_iLevel,      g.m_iExp,        g.m_iStatPoint, g.m_iStatHP, g.m_iStatMP, g.m_iStatPower,
          g.m_iSelectChar, g.m_iUnlockFlag, g.m_iSkinEquip, g.m_iSkin,   g.m_iCoin,   g.m_iDia,
          g.m_iUseCoin,    g.m_iClearArea};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static core::Global& g = Setup();
  static const std::string baseline = [] {
    if (!g.InitDBSave()) __builtin_trap();
    return g.m_szDBSaveData;
  }();
  static const State baseState = Snap(g);
  static bool changed = false;
  if (changed) {  // back to the baseline progress after an input that was applied
    g.m_szDBLoadData = baseline;
    if (!g.InitDBLoad() || !(Snap(g) == baseState)) __builtin_trap();
    changed = false;
  }

  std::string_view in(reinterpret_cast<const char*>(data), size);
  g.m_szDBLoadData = (!in.empty() && in[0] == 'S') ? Structured(in.substr(1), g.m_szSecretKey) : std::string(in);
  if (!g.InitDBLoad()) {
    if (!(Snap(g) == baseState)) __builtin_trap();  // refused, yet something changed
    return 0;
  }
  changed = true;
  // What was applied is whole and within range: its own blob applies again to the same state.
  const State applied = Snap(g);
  if (!g.InitDBSave()) __builtin_trap();
  g.m_szDBLoadData = g.m_szDBSaveData;
  if (!g.InitDBLoad() || !(Snap(g) == applied)) __builtin_trap();
  return 0;
}
