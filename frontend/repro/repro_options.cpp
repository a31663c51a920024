#include "frontend/repro/repro_options.h"

#include <charconv>
#include <string_view>

#include "core/game_main.h"
#include "core/global.h"
#include "core/scene_names.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/world.h"
#include "frontend/repro/autoplay.h"

namespace frontend {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

template <class T>
bool Number(std::string_view s, T lo, T hi, T& out) {
  T v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

std::string ReproUsage() {
  return "  --fighter N         play fighter N (0 Brask, 1 Tolvek, 2 Halvo), owned or not\n"
         "  --skin N            wear skin N (-1: none)\n"
         "  --seed N            seed the random numbers\n"
         "  --replay FILE       replay keys: lines '<frame> down|up <key>' (see the README)\n"
         "  --report FILE       write a JSON report of the run's end state to FILE\n"
         "  --autoplay          the scripted player fights: it punches the nearest enemy and walks on,\n"
         "                      and takes the continue when the fighter falls\n"
         "  --give-up           with --autoplay: give up at the continue popup instead (the game over)\n";
}

int ParseReproOption(int argc, char** argv, int& i, ReproOptions& o, std::string& error) {
  const std::string_view a = argv[i];
  if (a == "--autoplay") {
    o.autoplay = true;
    return 1;
  }
  if (a == "--give-up") {
    o.giveUp = true;
    return 1;
  }
  const bool ours = a == "--fighter" || a == "--skin" || a == "--seed" || a == "--replay" || a == "--report";
  if (!ours) return 0;
  if (i + 1 >= argc) {
    error = std::string(a) + " needs a value";
    return -1;
  }
  const std::string_view v = argv[++i];
  if (a == "--fighter") {
    if (!Number(v, 0, 2, o.fighter)) {
      error = "--fighter needs 0, 1 or 2";
      return -1;
    }
  } else if (a == "--skin") {
    if (!Number(v, -1, core::Global::kEntries - 1, o.skin)) {
      error = "--skin needs a skin number from -1 to " + std::to_string(core::Global::kEntries - 1);
      return -1;
    }
  } else if (a == "--seed") {
    if (!Number<uint64_t>(v, 0, UINT64_MAX, o.seed)) {
      error = "--seed needs a whole number";
      return -1;
    }
    o.hasSeed = true;
  } else if (a == "--replay") {
    o.replay = std::string(v);
  } else {
    o.report = std::string(v);
  }
  return 1;
}

bool PrepareRun(eng::World& world, const ReproOptions& o, const std::string& firstScene, std::string& error) {
  std::vector<ReplayEvent> events;
  if (!o.replay.empty() && !LoadReplay(o.replay, events, error)) return false;
  if (o.hasSeed) eng::Random::Shared().Seed(o.seed);
  // A run meant to be played again must not depend on how fast the disk is: the one-time
  // level-up popup waits for its flag to be written, and a write that lands a frame later
  // would shift everything after it. Repro runs write each save within its frame.
  if (o.hasSeed || !o.replay.empty() || o.autoplay) eng::Prefs::SetWriteThroughForTests(true);

  const bool arcade = SameName(firstScene, core::kGameScene), survival = SameName(firstScene, core::kSurvivalScene);
  const bool touchesProgress = arcade || survival || o.fighter >= 0 || o.skin >= -1;
  if (touchesProgress) {
    world.MakeCurrent();
    core::Global* g = core::Global::Instance();
    core::GameMain* main = core::GameMain::Instance();
    if (g && o.fighter >= 0) g->m_iSelectCharacter = o.fighter;
    // In memory only: a repro run never changes the stored skins.
    if (g && o.skin >= -1) g->m_iSkinEquip[static_cast<size_t>(g->m_iSelectCharacter)] = o.skin;
    if (g && main && (arcade || survival)) {
      // As the title leaves things when its buttons open the fight.
      main->m_iGameMode = core::GameMain::ARCADE_MODE;
      g->LoadDifficult();
      g->m_bSurvivalMode = survival;
      if (arcade) {
        g->m_iContinueCount = 0;
        g->m_iContinueCountMax = 10;
      }
    }
  }
  if (!events.empty() || !o.replay.empty()) InstallReplay(world, std::move(events));
  if (o.autoplay) {
    // After each frame, the keys for the next, as the replay feeds them.
    auto player = std::make_shared<Autoplay>(world, o.giveUp ? Autoplay::OnFall::kGiveUp : Autoplay::OnFall::kContinue);
    world.AddFrameHook([player] { player->Step(); });
  }
  return true;
}

}  // namespace frontend
