/*
 * Carries a fight from the creation of the player's fighter to its death and revival. Start builds
 * the fighter through AddUser, prepares stage and HUD for the mode and hands out the continue
 * callbacks; from then on Update drives the steps stored in m_steps. The lists hold handles that
 * go empty when their object is gone, so loops test the entries or drop the empty ones first.
 * SetDeath stops play and starts the time effect, and InitContinue undoes the death. AddHP,
 * AddSpecialKi, a continue and an arcade reset redraw the panel through ShowPlayerHP.
 */
#include "fight/play/play_manager.h"

#include <algorithm>

#include "core/ad_manager.h"
#include "core/game_main.h"
#include "core/global.h"
#include "core/msg_box.h"
#include "core/sound_manager.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time_scale.h"
#include "engine/world.h"
#include "fight/hud/game_manager.h"
#include "fight/hud/skill_manager.h"
#include "fight/input/key_command.h"
#include "fight/jang/enemy_jang.h"
#include "fight/jang/jang.h"
#include "fight/pool/p_manager.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"

namespace fight {

namespace {

constexpr float kArcadeStartX = -137, kSurvivalStartX = 200, kStartY = -105, kStartZ = -2;

template <class T>
void Show(const eng::Handle<T>& h, bool show) {
  if (T* t = h.get()) {
    // Decided at compile time, so only the branch that fits T is instantiated; a plain if would
    // need both calls to compile for T.
    if constexpr (std::is_same_v<T, eng::GameObject>)
      t->SetActive(show);
    else
      t->gameObject()->SetActive(show);
  }
}

// Removes the first entry that holds p; false when none does.
template <class T>
bool Unlist(std::vector<eng::Handle<T>>& list, T* p) {
  // Matches by pointer, so a null p would pick the first empty handle; RemoveJang and
  // RemoveEnemyJang turn null away before they get here.
  auto it = std::find_if(list.begin(), list.end(), [&](const eng::Handle<T>& h) { return h.get() == p; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

template <class T>
void DropEmpty(std::vector<eng::Handle<T>>& list) {
  std::erase_if(list, [](const eng::Handle<T>& h) { return !h; });
}

}  // namespace

PlayManager* PlayManager::Instance() { return eng::Registered<PlayManager>(); }

void PlayManager::Awake() {
  if (eng::RegisterInScene(this)) gameObject()->name = "PlayManager";
  m_steps.slowMotion = [this] { ProcSlowMotion(); };
  m_steps.jang = [this] { ProcJang(); };
  m_steps.key = [this] { KeyProc(); };
  m_steps.stage = [this] { StageStep(); };
  m_steps.face = [this] { ProcFace(); };
}

void PlayManager::OnDestroy() {
  // Only the registered manager clears the slot, so destroying a duplicate leaves the live one
  // reachable through Instance.
  if (world().GetInstance<PlayManager>() == this) world().SetInstance<PlayManager>(nullptr);
}

void PlayManager::Start() {
  Show(m_pPlayerFace, false);
  Show(m_pPlayerHPBg, false);
  Show(m_pPlayerHPBar, false);
  Show(m_pPlayerSkillBar, false);
  Show(m_pPlayerExpBar, false);

  core::Global* g = core::Global::Instance();
  const int fighter = g ? g->m_iSelectCharacter : 0;
  BackGround* bg = BackGround::Instance();
  GameManager* gm = GameManager::Instance();
  // AddUser comes first in both modes because it sets m_sMyUser, which InitTarget needs. The rest
  // differs: survival sets the target before the start routines and runs the HUD's first, while
  // arcade runs the stage's first and sets the target last.
  if (g && g->m_bSurvivalMode) {
    if (core::SoundManager* s = core::SoundManager::Instance()) s->PlayBGM("stage1", 1);
    AddUser(kSurvivalStartX, kStartY, kStartZ, 1, fighter, 1, 0);
    if (bg) bg->InitTarget(m_sMyUser ? m_sMyUser->gameObject() : nullptr);
    if (gm) gm->InitSurvivalStart();
    if (bg) bg->InitSurvivalStart();
  } else {
    AddUser(kArcadeStartX, kStartY, kStartZ, 1, fighter, 1, 0);
    if (bg) bg->InitArcadeStart();
    if (gm) gm->InitArcadeStart();
    if (bg) bg->InitTarget(m_sMyUser ? m_sMyUser->gameObject() : nullptr);
  }
  if (KeyCommand* k = KeyCommand::Instance()) k->InitCommand();
  Show(m_pSkillButton, true);
  Show(m_pSkillButtonFlash, false);
  HandOverContinue();
}

void PlayManager::HandOverContinue() {
  // The continue popup and the "Continue" advertisement revive the fighter here; they drop
  // these handlers when this scene closes.
  eng::Handle<PlayManager> me(this);
  // Holds a handle instead of this, so an answer that arrives after the manager is gone finds null
  // and does nothing.
  auto revive = [me] {
    if (PlayManager* p = me.get()) p->InitContinue();
  };
  if (core::MsgBox* box = core::MsgBox::Instance()) {
    box->SetContinueHandlers(revive, [] {
      if (BackGround* bg = BackGround::Instance()) bg->InitKangjeGameOver();
    }, this);
    // The popup's advertisement button: the HUD asks for the "Continue" advertisement.
    box->SetContinueAdHandler([] {
      if (GameManager* gm = GameManager::Instance()) gm->RequestAdContinue();
    }, this);
  }
  // The advertisement's reward is a continue of its own (ContinueByAd counts it).
  if (core::AdManager* ad = core::AdManager::SafeInstance())
    ad->SetContinueHandlers(
        [me] {
          if (PlayManager* p = me.get()) p->ContinueByAd();
        },
        [] {
          HideContinuePopup();
          if (BackGround* bg = BackGround::Instance()) bg->StartRoutine(bg->GameOverSequence());
        },
        this);
}

void PlayManager::Update() {
  // The fight's frame, always in this order.
  if (m_steps.slowMotion) m_steps.slowMotion();
  // Calling an empty std::function throws, so a step that has been cleared is skipped instead.
  if (m_steps.jang) m_steps.jang();
  if (m_steps.key) m_steps.key();
  if (m_steps.stage) m_steps.stage();
  if (m_steps.face) m_steps.face();
}

void PlayManager::StageStep() {
  BackGround* bg = BackGround::Instance();
  if (!bg) return;
  core::Global* g = core::Global::Instance();
  // Without a Global the stage runs as arcade, the same default that Start uses.
  if (g && g->m_bSurvivalMode)
    bg->ProcSurvival();
  else
    bg->ProcBackGround();
}

// ---------------------------------------------------------------- fighters

std::string PlayManager::CharPath(int fighter) const {
  // The size is cast to int to keep the comparison signed, and negative numbers are turned away
  // before they can index the table.
  if (fighter < 0 || fighter >= static_cast<int>(m_szCharPath.size())) {
    eng::LogError("PlayManager: no fighter template for fighter " + std::to_string(fighter));
    return {};
  }
  core::Global* g = core::Global::Instance();
  const int skin = g ? g->IsSkinEquip(fighter) : -1;
  if (skin < 0) return m_szCharPath[fighter];
  // The skin table has rows for fighters 0 and 1 with two skins each. Fighter 1 with skin 1 gets
  // CharPrefabs/TolvekSkin1; fighter 2 fails the first test and falls through to its own template.
  if (fighter < static_cast<int>(m_szSkinPath.size()) && skin < static_cast<int>(m_szSkinPath[fighter].size()))
    return m_szSkinPath[fighter][skin];
  eng::LogInfo("PlayManager: fighter " + std::to_string(fighter) + " has no skin " + std::to_string(skin) +
           "; it plays in its own look");
  return m_szCharPath[fighter];
}

User* PlayManager::AddUser(float x, float y, float z, int userIndex, int fighter, int facing, int playerType) {
  for (const auto& u : m_sUserList)
    if (u && u->m_iUserIndex == userIndex) {
      // A user index stands for one fighter, so the one already holding it goes first. Remove
      // erases from the list being walked, which is why the break must follow at once.
      Remove(userIndex);
      break;
    }
  const std::string path = CharPath(fighter);
  if (path.empty()) return nullptr;
  eng::GameObject* o = eng::Resources::Instantiate(world(), path);  // logs a missing template
  if (!o) return nullptr;
  o->localPosition = {x, y, z};
  o->localRotation = 0;
  o->localScale = {1, 1, 1};
  User* u = o->GetScript<User>();
  if (!u) {
    eng::LogError("PlayManager: template '" + path + "' carries no fighter");
    // The object already exists in the world but is in no list yet, so nothing else here would
    // ever clean it up.
    world().Destroy(o);
    return nullptr;
  }
  u->SetInfo(x, y, z, userIndex, fighter, facing, playerType);
  UserList.emplace_back(o);
  m_sUserList.emplace_back(u);
  core::Global* g = core::Global::Instance();
  // Index 1 counts as the player's own when there is no Global. The HP, meter, reset and stand
  // operations act on m_sMyUser and do nothing while it is empty.
  if (userIndex == (g ? g->m_iMyIndex : 1)) m_sMyUser = u;
  if (SkillManager* sm = SkillManager::Instance()) sm->SetSkill(fighter);
  return u;
}

void PlayManager::Remove(int userIndex) {
  for (auto it = m_sUserList.begin(); it != m_sUserList.end(); ++it)
    if (*it && (*it)->m_iUserIndex == userIndex) {
      // Fetched before the erase, because the iterator is no longer valid afterwards.
      eng::GameObject* o = (*it)->gameObject();
      m_sUserList.erase(it);
      Unlist(UserList, o);
      world().Destroy(o);
      break;
    }
  DropEmpty(UserList);
  // Its projectile goes back to the pool: pooled objects are never destroyed.
  for (const auto& j : JangList)
    if (j && j->m_iUserIndex == userIndex) {
      // RemoveJang erases from JangList, so the loop must not go on with its old iterators.
      RemoveJang(j.get());
      break;
    }
}

void PlayManager::Release() {
  for (const auto& o : UserList)
    if (o) world().Destroy(o.get());
  UserList.clear();
  m_sUserList.clear();
  m_sMyUser.reset();
  for (Jang* j : eng::Alive(JangList)) j->Return();
  JangList.clear();
}

// True when each live fighter either stands or is in damage type 3. With no live fighter 0 equals
// 0, so an empty list also gives true.
bool PlayManager::IsStandOrDie() const {
  int live = 0, count = 0;
  for (const auto& u : m_sUserList) {
    if (!u) continue;
    ++live;
    if (u->m_iMove == core::Global::_MOVE_STAND ||
        (u->m_iMove == core::Global::_MOVE_DAMAGE && u->m_cDamageType == core::Global::_DAMAGE_TYPE_3))
      ++count;
  }
  return count == live;
}

// ---------------------------------------------------------------- HP and meter

float PlayManager::FullHP() {
  core::Global* g = core::Global::Instance();
  // Worked out anew on each call, so a changed bonus counts from the next cap or redraw.
  return static_cast<float>(g ? g->GetAddHP() : 0) + core::GameMain::MAX_HP;
}

float PlayManager::FullKi() {
  core::Global* g = core::Global::Instance();
  return static_cast<float>(g ? g->GetAddMP() : 0) + core::GameMain::MAX_KI;
}

float PlayManager::GetHP() const { return m_sMyUser ? m_sMyUser->m_fHP : 0; }

void PlayManager::AddHP(float amount) {
  if (!m_sMyUser) return;
  m_sMyUser->m_fHP += amount;
  // Only the top is capped: with a full value of 120, 110 plus 30 ends at 120. A negative amount
  // lowers HP, but reaching zero does not start the death here; that takes a call to SetDeath.
  if (m_sMyUser->m_fHP >= FullHP()) m_sMyUser->m_fHP = FullHP();
  ShowPlayerHP();
}

float PlayManager::GetSpecialKi() const { return m_sMyUser ? m_sMyUser->m_iSpecialKi : 0; }

void PlayManager::AddSpecialKi(float amount) {
  if (!m_sMyUser) return;
  m_sMyUser->m_iSpecialKi += amount;
  ShowPlayerHP();
}

// ---------------------------------------------------------------- time effect, death, stage moves

void PlayManager::InitSlowMotion() {
  // A call while the effect runs is ignored, so a second death neither restarts the freeze nor
  // lengthens the slow phase.
  if (m_iSlowMotion != 0) return;
  m_iSlowMotion = 1;
  m_fSlowDelay = kFreezeSeconds;
  ApplySlowScale(0);
}

void PlayManager::ProcSlowMotion() {
  // Real time, so the freeze runs out while the scale is 0.
  const float dt = world().time().unscaledDeltaTime;
  if (m_iSlowMotion == 1) {
    // With frames of 0.2 seconds the 0.5 falls to 0.3, 0.1 and -0.1, so the freeze ends on the
    // third frame. The overshoot is not carried over; the slow phase starts from its full 2
    // seconds.
    m_fSlowDelay -= dt;
    if (m_fSlowDelay <= 0) {
      m_iSlowMotion = 2;
      m_fSlowDelay = kSlowSeconds;
      ApplySlowScale(kSlowScale);
    }
  } else if (m_iSlowMotion == 2) {
    m_fSlowDelay -= dt;
    if (m_fSlowDelay < 0) {
      m_iSlowMotion = 0;
      ClearSlowScale();
    }
  }
}

// Request and Release must name the same kEffect entry, or the slowed scale would outlast the
// effect.
void PlayManager::ApplySlowScale(float scale) { eng::TimeScale::Of(world()).Request(eng::TimeScale::kEffect, scale); }
void PlayManager::ClearSlowScale() { eng::TimeScale::Of(world()).Release(eng::TimeScale::kEffect); }

// Takes effect once per death: a fighter whose m_bDeathFlag is set is passed over, so further
// calls change nothing until the flag is cleared, as InitContinue does.
void PlayManager::SetDeath(int userIndex) {
  User* u = nullptr;
  for (const auto& h : m_sUserList)
    if (h && h->m_iUserIndex == userIndex && !h->m_bDeathFlag) {
      u = h.get();
      break;
    }
  if (!u) return;
  InitSlowMotion();
  GameManager* gm = GameManager::Instance();
  if (gm) gm->m_bPlayGame = false;
  u->m_bDeathFlag = true;
  u->m_fHP = 0;
  if (gm) gm->SetHP(u->m_iPlayerType, 0);
}

void PlayManager::InitContinue() {
  // A continue revives a fallen fighter; asked for a live one (or none) it would hand out a
  // free refill and re-arm the game over twice.
  if (!CanContinue()) {
    eng::LogWarning("PlayManager: no continue while the fighter is alive");
    return;
  }
  if (GameManager* gm = GameManager::Instance()) gm->m_bPlayGame = true;
  if (BackGround* bg = BackGround::Instance()) bg->m_bGameOver = true;
  // From here m_sMyUser is used without a test, relying on CanContinue being true only when there
  // is a fallen fighter.
  m_sMyUser->m_bDeathFlag = false;
  m_sMyUser->m_fHP = FullHP();
  // A continue fills the meter as well, whereas InitArcadeReset with resetHP empties it.
  m_sMyUser->m_iSpecialKi = FullKi();
  ShowPlayerHP();
  m_sMyUser->InitFlash();
}

void PlayManager::InitArcadeReset(bool resetHP) {
  if (!m_sMyUser) return;
  User* u = m_sMyUser.get();
  eng::GameObject* o = u->gameObject();
  // The place is held twice, on the object and in m_fPX and m_fPY, so both are set to agree. The
  // object's z is kept.
  o->localPosition = {kArcadeStartX, kStartY, o->localPosition.z};
  u->m_fPX = kArcadeStartX;
  u->m_fPY = kStartY;
  u->m_iBADAKY = kStartY;  // it stands at the start line, not at the depth it left
  u->m_iDir = 1;
  u->ClearFlag();
  u->SetMove(core::Global::_MOVE_STAND);
  // Without resetHP, the HP and meter carry over into the next stretch of the fight.
  if (resetHP) {
    u->m_fHP = FullHP();
    u->m_iSpecialKi = 0;
  }
  ShowPlayerHP();
}

void PlayManager::InitStand() {
  if (!m_sMyUser) return;
  User* u = m_sMyUser.get();
  const int m = u->m_iMove;
  // The range test relies on the move constants from _MOVE_LEFT_JUMP to _MOVE_RIGHT_DASH_JUMP
  // being consecutive; any move numbered between them counts as a jump and is left to finish.
  if (m == core::Global::_MOVE_JUMP || (m >= core::Global::_MOVE_LEFT_JUMP && m <= core::Global::_MOVE_RIGHT_DASH_JUMP))
    return;
  // A dying fighter, or one lying with no HP left, keeps falling: standing it up would
  // bring a dead fighter back on its feet.
  if (u->m_bDeathFlag || u->m_fHP <= 0) return;
  u->ClearFlag();
  u->SetMove(core::Global::_MOVE_STAND);
}

// ---------------------------------------------------------------- projectiles

void PlayManager::AddJang(int owner, int fighter, float x, float y, float speedX, float speedY, int ground,
                          float lifeTime, int facing) {
  // A request for any other fighter is dropped without a log line.
  if (fighter != core::Global::_CHARACTER_BRASK) return;
  PManager* pm = PManager::Instance();
  if (!pm) {
    eng::LogError("PlayManager: no pools to throw a projectile from");
    return;
  }
  Jang* j = pm->SpawnJang(PManager::kPoolJang, x, y, -1);
  if (!j) return;
  j->SetJang(owner, 0, speedX, speedY, ground, facing, lifeTime);
  // Its damage follows the thrower's projectile power, as the power stat raises every blow.
  for (const auto& u : m_sUserList)
    if (u && u->m_iUserIndex == owner && u->m_fJangPower > 0) {
      // Written after SetJang, so this value stands whatever SetJang left. The fraction is cut
      // off: a power of 12.9 gives 12. When no listed thrower has a power above 0, the damage
      // stays as it was.
      j->m_iDamage = static_cast<int>(u->m_fJangPower);
      break;
    }
  JangList.emplace_back(j);
}

bool PlayManager::IsJang(int userIndex) const {
  for (const auto& j : JangList)
    if (j && j->m_iUserIndex == userIndex) return true;
  return false;
}

void PlayManager::RemoveJang(Jang* j) {
  if (!j) return;
  // Taken off the list before it goes back, so the list does not keep a projectile that the pool
  // may hand out again.
  Unlist(JangList, j);
  j->Return();
}

void PlayManager::AddEnemyJang(int kind, float x, float y, float speedX, float speedY, int ground, float lifeTime,
                               int facing, int slot) {
  PManager* pm = PManager::Instance();
  if (!pm) {
    eng::LogError("PlayManager: no pools to launch an enemy projectile from");
    return;
  }
  // slot picks the pool to take from, while kind goes to SetJang; the two are separate numbers.
  EnemyJang* j = pm->SpawnEnemyJang(slot, x, y, -1);
  if (!j) return;
  j->SetJang(kind, speedX, speedY, ground, facing, lifeTime);
  EnemyJangList.emplace_back(j);
}

void PlayManager::RemoveEnemyJang(EnemyJang* j) {
  if (!j) return;
  Unlist(EnemyJangList, j);
  j->Return();
}

void PlayManager::ProcJang() {
  // The empty handles must go first, because the loops below dereference each entry without a
  // test.
  DropEmpty(JangList);
  DropEmpty(EnemyJangList);
  // One of each list a frame; the rest wait for the next frames.
  for (const auto& j : JangList)
    if (!j->m_bJangLife) {
      // This erases from the list being walked, so the break is also what keeps the loop valid.
      RemoveJang(j.get());
      break;
    }
  for (const auto& j : EnemyJangList)
    if (j->m_iJangLife == 0) {
      RemoveEnemyJang(j.get());
      break;
    }
}

void PlayManager::CheckEnemyJang(int x1, int y1, int x2, int y2, User* user) {
  for (EnemyJang* j : eng::Alive(EnemyJangList)) j->CheckCrash(x1, y1, x2, y2, user);
}

}  // namespace fight
