/*
 * Collects the world's current state into one JSON object and can write it to disk. It only reads:
 * managers are looked up at the moment of the call, and one that isn't found leaves null, 0, false
 * or an empty list under its keys. The top-level keys are therefore the same in every report,
 * inside a fight or out of one.
 */
#include "frontend/repro/report.h"

#include <nlohmann/json.hpp>

#include "core/global.h"
#include "engine/file_io.h"
#include "engine/world.h"
#include "fight/enemy/enemy.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/hud/game_manager.h"
#include "fight/play/play_manager.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"

namespace frontend {

std::string BuildRunReport(const eng::World& world) {
  nlohmann::json j;
  j["scene"] = world.activeSceneName();
  j["frame"] = world.time().frameCount;
  const fight::PlayManager* pm = world.GetInstance<fight::PlayManager>();
  // Without a play manager u stays null, and em, bg and gm below are not looked up either, so all
  // the fight figures fall back together.
  const fight::User* u = pm ? pm->m_sMyUser.get() : nullptr;
  if (u) {
    const eng::Vec3 p = u->gameObject()->localPosition;
    j["fighter"] = {{"type", u->m_iCharacterType},   {"x", p.x},
                    {"y", p.y},                      {"hp", u->m_fHP},
                    {"hp_max", fight::PlayManager::FullHP()}, {"ki", u->m_iSpecialKi},
                    {"move", u->m_iMove},            {"facing", u->m_iDir}};
  } else {
    j["fighter"] = nullptr;
  }
  // Every listed enemy that has not finished dying, in list order.
  nlohmann::json enemies = nlohmann::json::array();
  const fight::EnemyManager* em = pm ? world.GetInstance<fight::EnemyManager>() : nullptr;
  if (em)
    for (const auto& h : em->EnemyList) {
      const fight::Enemy* e = h.get();
      // An empty handle or a life of 0 is left out, so this array can be shorter than EnemyList.
      if (!e || e->m_cLife == 0) continue;
      const eng::Vec3 p = e->gameObject()->localPosition;
      enemies.push_back({{"kind", e->m_iType}, {"x", p.x}, {"y", p.y}, {"hp", e->m_iHP}, {"action", e->m_iAction}});
    }
  j["enemies_alive"] = em ? em->GetEnemyCount() : 0;
  j["enemies"] = std::move(enemies);
  j["kills"] = em ? em->m_iKillCount : 0;
  const fight::BackGround* bg = pm ? world.GetInstance<fight::BackGround>() : nullptr;
  if (bg)
    j["stage"] = bg->m_iStage;
  else
    j["stage"] = nullptr;
  // Survival's wave (0 in the arcade, which has none) and whether the pause button holds play.
  const fight::GameManager* gm = pm ? world.GetInstance<fight::GameManager>() : nullptr;
  j["wave"] = gm ? gm->m_iWave : 0;
  j["paused"] = gm ? gm->IsPaused() : false;
  const core::Global* g = world.GetInstance<core::Global>();
  if (g) {
    const int f = g->m_iSelectCharacter;
    j["coins"] = g->GetCoin();
    // The index is range-checked before the array is read, and the stored figure goes through
    // Unmask. A selected fighter of -1 or kEntries reports 0.
    j["exp"] = f >= 0 && f < core::Global::kEntries ? g->Unmask(g->m_iExp[static_cast<size_t>(f)]) : 0;
    j["level"] = g->GetLevel();
  } else {
    j["coins"] = j["exp"] = j["level"] = nullptr;
  }
  return j.dump(2) + "\n";
}

bool WriteRunReport(const eng::World& world, const std::string& path, std::string& error) {
  std::string why;
  // error is written only on failure; success leaves the caller's string as it was.
  if (eng::WriteFileAtomic(path, BuildRunReport(world), &why)) return true;
  error = path + ": " + why;
  return false;
}

}  // namespace frontend
