/*
 * Takes enemies from the pools into one list, hands finished ones back, and walks that list to
 * answer for the group or change it. AddEnemy gives each enemy an index, by which Remove and
 * CheckEnemyHoldingCrash find it again after the list has shifted. Calls that pick one enemy stop
 * at the first match in list order, while counts and hit tests visit the whole list. A hold runs
 * from CheckHolding, which puts an enemy in the holding action, to the calls that use FirstHeld to
 * strike or throw it.
 */
#include "fight/enemy/enemy_manager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/instance.h"
#include "engine/log.h"
#include "engine/world.h"
#include "fight/enemy/enemy.h"
#include "fight/pool/p_manager.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"

namespace fight {

namespace {

// The stage in which a beaten boss does not take the others down with it.
constexpr int kNoSetDeadStage = 14;
// Both comparisons in SameLine are strict, so m_iBADAKY values 9 apart share a line and values
// exactly 10 apart do not.
constexpr float kSameLine = 10;

BackGround* Stage() {
  if (BackGround* bg = eng::Registered<BackGround>()) return bg;
  eng::World* w = eng::World::Current();
  return w ? w->FindScript<BackGround>() : nullptr;
}

// A held enemy is left out, which keeps CheckHolding from grabbing it a second time.
bool Grabbable(int a) {
  return a == Enemy::_ACTION_STAND || a == Enemy::_ACTION_WALK || a == Enemy::_ACTION_DASH ||
         a == Enemy::_ACTION_DAMAGE1 || a == Enemy::_ACTION_DAMAGE_10 || a == Enemy::_ACTION_GUARD;
}
bool Throwable(int a) { return Grabbable(a) || a == Enemy::_ACTION_HOLDING; }

bool SameLine(const Enemy& e, const User& u) {
  return u.m_iBADAKY > e.m_iBADAKY - kSameLine && u.m_iBADAKY < e.m_iBADAKY + kSameLine;
}

// Puts an enemy at the fighter's local position moved dx along x.
void PlaceAt(Enemy& e, const User& u, float dx) {
  const eng::Vec3 p = u.gameObject()->localPosition;
  eng::Vec3& q = e.gameObject()->localPosition;
  q.x = p.x + dx;
  q.y = p.y;
  e.m_iX = q.x;
  e.m_iY = q.y;
}

}  // namespace

EnemyManager* EnemyManager::Instance() { return eng::Registered<EnemyManager>(); }

void EnemyManager::Awake() {
  if (!eng::RegisterInScene(this)) return;
  gameObject()->name = "EnemyManager";
}

// The const covers the list, not the enemies: the handles give out mutable ones, which the hit
// tests and SetDead depend on.
template <class F>
void EnemyManager::ForEach(F&& f) const {
  // By index, the size read each time: no copy per query, and an enemy added by an answer
  // is simply asked too. Only Update, Remove and Release take entries out.
  for (size_t i = 0; i < EnemyList.size(); ++i)
    if (Enemy* e = EnemyList[i].get()) f(*e);
}

// ---------------------------------------------------------------- adding and removing

Enemy* EnemyManager::AddEnemy(int kind, int x, int y, int hp, int move, int wait, int facing, int power) {
  // The kind is added to a pool index below, so a bad one would reach a different pool: 14 would
  // land on the enemy shadows, -1 on the explosions.
  if (kind < 0 || kind >= Enemy::kKindCount) {
    eng::LogWarning("EnemyManager: no enemy kind " + std::to_string(kind) + "; the slot is skipped");
    return nullptr;
  }
  PManager* pm = PManager::Instance();
  Enemy* e = pm ? pm->SpawnEnemy(PManager::kPoolEnemy0 + kind, static_cast<float>(x), static_cast<float>(y), -2)
                : nullptr;
  if (!e) {
    eng::LogWarning("EnemyManager: no enemy of kind " + std::to_string(kind) + " to take from the pool");
    return nullptr;
  }
  e->gameObject()->localScale = {1, 1, 1};
  if (!e->Init(m_iEnemyIndex, x, y, kind, hp, move, wait, facing, power)) {
    // An enemy that cannot be hit would hold the stage's end for ever.
    e->RemoveShadow();
    e->Return();
    eng::LogWarning("EnemyManager: enemy of kind " + std::to_string(kind) + " refused; its set-up failed");
    return nullptr;
  }
  // Listed after Init has succeeded, so a refused enemy uses up no index.
  EnemyList.emplace_back(e);
  m_iEnemyIndex = m_iEnemyIndex == INT_MAX ? 0 : m_iEnemyIndex + 1;
  return e;
}

void EnemyManager::Release() {
  // The list is emptied before any enemy is returned, so code reached through Return finds no
  // half-released entries.
  const std::vector<eng::Handle<Enemy>> list = std::move(EnemyList);
  EnemyList.clear();
  for (const auto& h : list)
    if (Enemy* e = h.get()) {
      e->RemoveShadow();  // the shadow goes back with its enemy, or its pool runs dry
      e->Return();
    }
  m_iEnemyIndex = 0;
}

void EnemyManager::Remove(int index) {
  for (auto it = EnemyList.begin(); it != EnemyList.end(); ++it) {
    Enemy* e = it->get();
    if (!e || e->m_iIndex != index) continue;
    // Erasing drops the handle but not the enemy, so e stays valid for the two calls below. The
    // iterator does not, hence the return.
    EnemyList.erase(it);
    e->RemoveShadow();
    e->Return();
    return;
  }
}

void EnemyManager::Update() {
  // Entries whose object was destroyed (a closed scene's) are simply dropped.
  std::erase_if(EnemyList, [](const eng::Handle<Enemy>& h) { return !h; });
  // The purge above left no null handles, so h can be used unchecked. Remove erases from the very
  // list this loop walks, and going on after it would use dead iterators.
  for (const auto& h : EnemyList)
    if (h->m_cLife == 0) {
      Remove(h->m_iIndex);
      return;  // at most one a frame
    }
}

// ---------------------------------------------------------------- counting and boss HP

bool EnemyManager::IsEnemy() const {
  // True means nobody is left to fight, which an empty list also gives. Once the scroll has
  // stopped, enemies whose m_iMove is not 1 no longer count: a lone one with life 1 and m_iMove 0
  // still yields true.
  const BackGround* bg = Stage();
  const bool scrollStop = bg && bg->m_bScrollStop;
  bool left = false;
  ForEach([&](const Enemy& e) {
    if (e.m_cLife != 0 && (!scrollStop || e.m_iMove == 1)) left = true;
  });
  return !left;
}

int EnemyManager::GetEnemyCount() const {
  int n = 0;
  ForEach([&](const Enemy& e) { n += e.m_cLife == 1 ? 1 : 0; });
  return n;
}

// The lower limit is tested first because it lies inside the upper one. With m_iHPMAX 300, 99 HP
// gives 2, 100 to 149 gives 1, and 150 gives 0 unless a later boss is below half.
int EnemyManager::GetHPBossPer() const {
  for (const auto& h : EnemyList) {
    const Enemy* e = h.get();
    if (!e || !e->m_bBoss) continue;
    if (e->m_iHP < e->m_iHPMAX / 3) return 2;
    if (e->m_iHP < e->m_iHPMAX / 2) return 1;
  }
  return 0;
}

int EnemyManager::GetHPwithBoss() const {
  for (const auto& h : EnemyList)
    if (const Enemy* e = h.get(); e && e->m_bBoss) return e->m_iHP;
  return 0;
}

int EnemyManager::GetHP(int kind) const {
  for (const auto& h : EnemyList)
    if (const Enemy* e = h.get(); e && e->m_iType == kind) return e->m_iHP;
  return 0;
}

// ---------------------------------------------------------------- hit tests

bool EnemyManager::CheckEnemy(int x1, int y1, int x2, int y2, int type, int power, User* fighter) {
  if (m_TestHooks.checkEnemy) return m_TestHooks.checkEnemy(x1, y1, x2, y2, type, power, fighter);
  bool hit = false;
  // No stop at the first hit: each enemy in life state 1 runs its own CheckCrash, so one blow can
  // land on several.
  ForEach([&](Enemy& e) {
    if (e.m_cLife == 1 && e.CheckCrash(x1, y1, x2, y2, type, power, fighter)) hit = true;
  });
  return hit;
}

bool EnemyManager::CheckEnemyJang(int x1, int y1, int x2, int y2, int type, int power, Jang* projectile) {
  bool hit = false;
  ForEach([&](Enemy& e) {
    if (e.m_cLife == 1 && e.CheckCrashJang(x1, y1, x2, y2, type, power, projectile)) hit = true;
  });
  return hit;
}

bool EnemyManager::CheckEnemyThrow(int x1, int y1, int x2, int y2, int type, int damage, int facing,
                                   User* fighter) {
  bool hit = false;
  ForEach([&](Enemy& e) {
    if (e.m_cLife == 1 && e.m_iMove == 1 && e.CheckCrashThrow(x1, y1, x2, y2, type, damage, facing, fighter))
      hit = true;
  });
  return hit;
}

// ---------------------------------------------------------------- grab, throw and hold

bool EnemyManager::CheckHolding() {
  if (m_TestHooks.checkHolding) return m_TestHooks.checkHolding();
  User* u = Enemy::Player();
  if (!u) return false;
  for (const auto& h : EnemyList) {
    Enemy* e = h.get();
    if (!e || !Grabbable(e->m_iAction) || e->m_iDistance1 > kHoldReach || e->m_iMove != 1 || e->m_iDir == u->m_iDir ||
        !SameLine(*e, *u))
      continue;
    e->m_iDir = u->m_iDir == 1 ? 2 : 1;
    // With the fighter at x 100 and m_iDir 1, the enemy goes to 130 with m_iDir 2; with m_iDir 2
    // it goes to 70 and gets 1.
    PlaceAt(*e, *u, u->m_iDir == 1 ? kHoldOffset : -kHoldOffset);
    // Kept as an index, so an enemy that has since gone can be noticed instead of dereferenced.
    u->m_iHoldingEnemyIndex = e->m_iIndex;
    e->SetAction(Enemy::_ACTION_HOLDING);
    return true;
  }
  return false;
}

bool EnemyManager::CheckThrow(int distance) {
  if (m_TestHooks.checkThrow) return m_TestHooks.checkThrow(distance);
  const User* u = Enemy::Player();
  if (!u) return false;
  bool found = false;
  ForEach([&](const Enemy& e) {
    if (Grabbable(e.m_iAction) && e.m_iDistance1 <= distance && e.m_iMove == 1 && SameLine(e, *u)) found = true;
  });
  return found;
}

bool EnemyManager::CheckEnemyThrow(int distance) {
  if (m_TestHooks.checkEnemyThrow) return m_TestHooks.checkEnemyThrow(distance);
  User* u = Enemy::Player();
  if (!u) return false;
  for (const auto& h : EnemyList) {
    Enemy* e = h.get();
    if (!e || !Throwable(e->m_iAction) || e->m_iDistance1 > distance || e->m_iMove != 1 || !SameLine(*e, *u))
      continue;
    e->m_iDir = u->m_iDir;
    // Offset 0 puts the enemy on the fighter's own spot, facing the same way, where a hold keeps
    // it 30 away and turned round.
    PlaceAt(*e, *u, 0);
    e->SetAction(Enemy::_ACTION_JAPKI);
    return true;
  }
  return false;
}

Enemy* EnemyManager::FirstHeld() const {
  for (const auto& h : EnemyList)
    if (Enemy* e = h.get(); e && e->m_iAction == Enemy::_ACTION_HOLDING) return e;
  return nullptr;
}

bool EnemyManager::CheckEnemyHoldingAtt() {
  if (m_TestHooks.checkEnemyHoldingAtt) return m_TestHooks.checkEnemyHoldingAtt();
  Enemy* e = FirstHeld();
  if (!e) return false;
  // In this action the enemy is not found by FirstHeld, and CheckEnemyHoldingCrash answers true
  // for it.
  e->SetAction(Enemy::_ACTION_DAMAGE_HOLD);
  return true;
}

bool EnemyManager::CheckEnemyThrowWithHolding() {
  if (m_TestHooks.checkEnemyThrowWithHolding) return m_TestHooks.checkEnemyThrowWithHolding();
  Enemy* e = FirstHeld();
  User* u = Enemy::Player();
  if (!e || !u) return false;
  e->m_iDir = u->m_iDir;
  PlaceAt(*e, *u, 0);
  e->SetAction(Enemy::_ACTION_JAPKI);
  return true;
}

bool EnemyManager::CheckEnemyHoldingCrash(int index) {
  if (m_TestHooks.checkEnemyHoldingCrash) return m_TestHooks.checkEnemyHoldingCrash(index);
  for (const auto& h : EnemyList)
    if (const Enemy* e = h.get(); e && e->m_iIndex == index) return e->m_iAction != Enemy::_ACTION_HOLDING;
  // An enemy that left the list has left the hold too: the fighter must not go on holding air.
  return true;
}

// Looks at no action, so enemies that cannot be grabbed count too.
bool EnemyManager::CheckEnemyDistance(int distance) {
  if (m_TestHooks.checkEnemyDistance) return m_TestHooks.checkEnemyDistance(distance);
  const User* u = Enemy::Player();
  if (!u) return false;
  bool found = false;
  ForEach([&](const Enemy& e) {
    if (e.m_iDistance1 <= distance && e.m_iMove == 1 && SameLine(e, *u)) found = true;
  });
  return found;
}

// ---------------------------------------------------------------- group changes

void EnemyManager::SetDamageFlag(bool on) {
  // The hook is told in addition: unlike the queries, this goes on to change the real enemies.
  if (m_TestHooks.setDamageFlag) m_TestHooks.setDamageFlag(on);
  ForEach([on](Enemy& e) { e.m_bDamageFlag = on; });
}

void EnemyManager::RemoveShield() {
  if (m_TestHooks.removeShield) m_TestHooks.removeShield();
  ForEach([](Enemy& e) { e.m_bShieldFlag = false; });
}

void EnemyManager::SetDead() {
  if (const BackGround* bg = Stage(); bg && bg->m_iStage == kNoSetDeadStage) return;
  // Nobody leaves the list here. The enemies are put in the DAMAGE2 action with 0 HP, and Update
  // removes each once its m_cLife is 0.
  ForEach([](Enemy& e) {
    if (e.m_iMove != 1) return;
    e.m_iHP = 0;
    e.SetAction(Enemy::_ACTION_DAMAGE2);
  });
}

}  // namespace fight
