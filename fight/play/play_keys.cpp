// The battle loop's input routing: every frame of live play, the key queries become fighter
// commands according to the fighter's move state.
#include "core/global.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/hud/game_manager.h"
#include "fight/input/key_command.h"
#include "fight/play/play_manager.h"
#include "fight/user/user.h"

namespace fight {

namespace {
using G = core::Global;
}

// The switch picks its case once from m_iMove, but the handlers inside may change the state, so
// their order within a case matters.
void PlayManager::KeyProc() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->m_bPlayGame || !m_sMyUser) return;
  // Nothing acts while paused; keys still held when play resumes are read again then.
  if (gm->IsPaused()) return;
  G* g = G::Instance();
  if (!g) return;
  User* u = m_sMyUser.get();
  // Runs before the switch so that the command buffer has been fed when ArcadeKeyProc asks
  // CommandCheck, and it runs even in states that accept no input.
  if (KeyCommand* k = KeyCommand::Instance()) k->InputCommand();

  const bool lt = g->CheckLtKey(false), rt = g->CheckRtKey(false);
  switch (u->m_iMove) {
    case G::_MOVE_STAND:
      // A special that takes the frame keeps the movement and attack keys from acting as well.
      if (u->ProcSpecial()) break;
      ArcadeKeyProc(true);
      KeyProcAttack();
      break;
    case G::_MOVE_LEFTWALK:
    case G::_MOVE_RIGHTWALK:
      // Standing is only the fallback: ArcadeKeyProc may replace it in the same frame, for
      // instance with an upward walk.
      if (!lt && !rt) u->SetMove(G::_MOVE_STAND);
      ArcadeKeyProc(true);
      CheckHoldingStart();
      KeyProcAttack();
      break;
    case G::_MOVE_LEFTDASH:
    case G::_MOVE_RIGHTDASH: {
      // Chosen before the stand below can overwrite m_iMove, so a jump pressed just as the
      // direction is released still becomes a dash jump to the right side.
      const int jump = u->m_iMove == G::_MOVE_LEFTDASH ? G::_MOVE_LEFT_DASH_JUMP : G::_MOVE_RIGHT_DASH_JUMP;
      if (!lt && !rt) u->SetMove(G::_MOVE_STAND);
      if (g->CheckFootKey(false)) u->SetMove(jump);
      KeyProcAttack();
      KeyProcCKey();
      break;
    }
    case G::_MOVE_JUMP:
    case G::_MOVE_LEFT_JUMP:
    case G::_MOVE_RIGHT_JUMP:
    case G::_MOVE_LEFT_DASH_JUMP:
    case G::_MOVE_RIGHT_DASH_JUMP:
      KeyProcAttack();
      break;
    case G::_MOVE_GUARD:
      if (!lt && !rt) u->SetMove(G::_MOVE_STAND);
      KeyProcAttack();
      break;
    case G::_MOVE_ATTACK:
      // In the punch chain the fighter may turn; turning starts the chain again.
      if (u->m_iAttackType == G::_ATTACK_PUNCH) {
        if (lt) {
          // Reset only on a real change of side: holding left while already facing 2 leaves the
          // count alone.
          if (u->m_iDir == 1) u->m_iPunchCount = 0;
          u->m_iDir = 2;
        }
        if (rt) {
          if (u->m_iDir == 2) u->m_iPunchCount = 0;
          u->m_iDir = 1;
        }
      }
      break;
    case G::_MOVE_LEFTUPWALK:
    case G::_MOVE_RIGHTUPWALK:
    case G::_MOVE_LEFTDNWALK:
    case G::_MOVE_RIGHTDNWALK: {
      const bool vertical = (u->m_iMove == G::_MOVE_LEFTUPWALK || u->m_iMove == G::_MOVE_RIGHTUPWALK)
                                ? g->CheckUpKey(false)
                                : g->CheckDnKey(false);
      const bool side = (u->m_iMove == G::_MOVE_LEFTUPWALK || u->m_iMove == G::_MOVE_LEFTDNWALK) ? lt : rt;
      // A diagonal falls back to standing only when both of its keys are up. With one still held,
      // ArcadeKeyProc turns it into the matching straight walk.
      if (!vertical && !side) u->SetMove(G::_MOVE_STAND);
      ArcadeKeyProc(true);
      CheckHoldingStart();
      KeyProcAttack();
      break;
    }
    case G::_MOVE_UPWALK:
      if (!g->CheckUpKey(false)) u->SetMove(G::_MOVE_STAND);
      ArcadeKeyProc(true);
      KeyProcAttack();
      break;
    case G::_MOVE_DNWALK:
      if (!g->CheckDnKey(false)) u->SetMove(G::_MOVE_STAND);
      ArcadeKeyProc(true);
      CheckHoldingStart();
      KeyProcAttack();
      break;
    case G::_MOVE_HOLDING:
      // Passing false leaves out walking, so of the movement keys only the jump can break out of a
      // hold.
      ArcadeKeyProc(false);
      if (u->m_fHoldingDelay <= 0 || u->m_iHoldingAttackCount <= 0) {
        u->m_bHoldingFlag = false;
        u->SetMove(G::_MOVE_STAND);
      }
      if (g->CheckHandKey(true)) u->A_ButtonSkill();
      if (g->CheckSkillKey(true)) u->InitSpecialSkill();
      break;
    default:  // back dash, hit reaction, dash through, pick-up, grabbed: no input
      break;
  }
}

// Movement first, then the jump. The jump is chosen from the state the movement part has just set,
// so right and foot pressed together from standing give a jump to the right.
void PlayManager::ArcadeKeyProc(bool movement) {
  G* g = G::Instance();
  User* u = m_sMyUser.get();
  if (!g || !u) return;
  if (movement && u->m_fMoveDelay <= 0) {
    KeyCommand* k = KeyCommand::Instance();
    const int command = k ? k->CommandCheck() : 0;
    // At level 0 a run command is ignored and the fighter walks.
    const bool canRun = g->GetLevel() > 0;
    if (g->CheckLtKey(false)) {
      const int state = command == 1 && canRun ? G::_MOVE_LEFTDASH : G::_MOVE_LEFTWALK;
      u->m_iDir = 2;
      u->SetMove(state);
    }
    if (g->CheckRtKey(false)) {
      const int state = command == 2 && canRun ? G::_MOVE_RIGHTDASH : G::_MOVE_RIGHTWALK;
      u->m_iDir = 1;
      u->SetMove(state);
    }
    const bool up = g->CheckUpKey(false), dn = g->CheckDnKey(false);
    const bool lt = g->CheckLtKey(false), rt = g->CheckRtKey(false);
    // Comes after the side keys, so a diagonal replaces the walk or dash requested above but keeps
    // the facing set there. Up or down alone leaves the facing unchanged.
    if (up && rt)
      u->SetMove(G::_MOVE_RIGHTUPWALK);
    else if (up && lt)
      u->SetMove(G::_MOVE_LEFTUPWALK);
    else if (dn && lt)
      u->SetMove(G::_MOVE_LEFTDNWALK);
    else if (dn && rt)
      u->SetMove(G::_MOVE_RIGHTDNWALK);
    else if (up)
      u->SetMove(G::_MOVE_UPWALK);
    else if (dn)
      u->SetMove(G::_MOVE_DNWALK);
  }
  // Outside the m_fMoveDelay test, so a jump works during the delay and clears it.
  if (!g->CheckFootKey(true)) return;
  u->m_fMoveDelay = 0;
  u->m_bHoldingFlag = false;
  switch (u->m_iMove) {
    case G::_MOVE_STAND:
    case G::_MOVE_UPWALK:
    case G::_MOVE_DNWALK:
      u->SetMove(G::_MOVE_JUMP);
      break;
    case G::_MOVE_LEFTWALK:
    case G::_MOVE_LEFTUPWALK:
    case G::_MOVE_LEFTDNWALK:
      u->SetMove(G::_MOVE_LEFT_JUMP);
      break;
    case G::_MOVE_RIGHTWALK:
    case G::_MOVE_RIGHTUPWALK:
    case G::_MOVE_RIGHTDNWALK:
      u->SetMove(G::_MOVE_RIGHT_JUMP);
      break;
    case G::_MOVE_LEFTDASH:
      u->SetMove(G::_MOVE_LEFT_DASH_JUMP);
      break;
    case G::_MOVE_RIGHTDASH:
      u->SetMove(G::_MOVE_RIGHT_DASH_JUMP);
      break;
    case G::_MOVE_HOLDING:
      // A hold carries no walking direction, so the side keys are read directly; left wins if both
      // are down.
      if (g->CheckLtKey(false)) {
        u->m_iDir = 2;
        u->SetMove(G::_MOVE_LEFT_JUMP);
      } else if (g->CheckRtKey(false)) {
        u->m_iDir = 1;
        u->SetMove(G::_MOVE_RIGHT_JUMP);
      } else {
        u->SetMove(G::_MOVE_JUMP);
      }
      break;
    default:
      break;
  }
}

// The three tests are independent, so a single frame can trigger more than one skill.
void PlayManager::KeyProcAttack() {
  G* g = G::Instance();
  User* u = m_sMyUser.get();
  if (!g || !u) return;
  if (g->CheckHandKey(false)) u->A_ButtonSkill();
  if (g->CheckFootKey(true)) u->B_ButtonSkill();
  if (g->CheckSkillKey(true)) u->InitSpecialSkill();
}

void PlayManager::KeyProcCKey() {
  G* g = G::Instance();
  User* u = m_sMyUser.get();
  if (g && u && g->CheckDefenseKey(true)) u->C_ButtonSkill();
}

// Called after ArcadeKeyProc, so a grab overrides the walk just chosen. The hold gets three
// attacks, and KeyProc ends it when those or m_fHoldingDelay run out.
void PlayManager::CheckHoldingStart() {
  User* u = m_sMyUser.get();
  EnemyManager* em = EnemyManager::Instance();
  if (!u || !em || !em->CheckHolding()) return;
  u->m_bHoldingFlag = true;
  u->m_iAniNumber = G::_ANI_HOLDING;
  u->m_iHoldingAttackCount = 3;
  u->SetMove(G::_MOVE_HOLDING);
}

}  // namespace fight
