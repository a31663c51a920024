#include "frontend/repro/autoplay.h"

#include <cmath>

#include "core/msg_box.h"
#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "fight/enemy/enemy.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/hud/game_manager.h"
#include "fight/hud/level_up_process.h"
#include "fight/play/play_manager.h"
#include "fight/stage/back_ground.h"
#include "fight/user/user.h"

namespace frontend {

namespace {

// The gunman shoots from kCloseIn out to past the screen's half, at a fighter within 15 of his
// lane; closer in he punches instead. kOffLane leaves room for the 5 the walk settles within.
constexpr float kCloseIn = 70, kGunReach = 360, kInLine = 16, kOffLane = 24;
constexpr float kBandNear = -148, kBandFar = -59;

bool Gunman(const fight::Enemy& e) { return e.m_iType == fight::Enemy::_BOSS_03; }

// The lane off a gunman's line on the fighter's side of it, or on the other when the band
// ends there.
float OffLine(float gunLane, float uy) {
  const float side = uy >= gunLane ? 1.0f : -1.0f;
  const float lane = gunLane + side * kOffLane;
  return lane > kBandFar || lane < kBandNear ? gunLane - side * kOffLane : lane;
}

}  // namespace

void Autoplay::Step() {
  // The continue popup of a fallen fighter waits for its answer.
  if (core::MsgBox* box = core::MsgBox::Instance())
    if (eng::GameObject* p = box->m_pContinuePopup.get(); p && p->activeInHierarchy()) return AnswerContinue();
  tapped_ = false;
  // A level-up popup holds the fight until its OK is pressed.
  if (fight::LevelUpProcess* lv = fight::LevelUpProcess::Instance(); lv && lv->IsPopupOpen()) {
    ReleaseAll();
    lv->OnClickOk();
    return;
  }
  fight::PlayManager* pm = fight::PlayManager::Instance();
  fight::User* u = pm ? pm->m_sMyUser.get() : nullptr;
  fight::GameManager* gm = fight::GameManager::Instance();
  if (!u || !gm || !gm->m_bPlayGame) return ReleaseAll();
  ++frame_;
  const float ux = u->gameObject()->localPosition.x, uy = u->m_iBADAKY;
  const fight::BackGround* bg = fight::BackGround::Instance();
  const float camX = bg ? bg->GetCameraX() : ux;
  const fight::Enemy* target = nullptr;
  const fight::Enemy* gunman = nullptr;  // one who can shoot the fighter where it stands
  float best = 1e9f;
  if (fight::EnemyManager* em = fight::EnemyManager::Instance())
    for (const auto& e : em->EnemyList) {
      // Waiting enemies are out of play until they come out.
      if (!e || e->m_cLife != 1 || e->m_iWaitType != 0 || !e->gameObject()->activeInHierarchy()) continue;
      if (std::fabs(e->m_iX - camX) > 230) continue;  // not on screen yet
      const float d = std::fabs(e->m_iX - ux) + 2 * std::fabs(e->m_iBADAKY - uy);
      if (d < best) best = d, target = e.get();
      const float gx = std::fabs(e->m_iX - ux);
      if (Gunman(*e) && gx >= kCloseIn && gx < kGunReach && std::fabs(e->m_iBADAKY - uy) < kInLine) gunman = e.get();
    }
  bool left = false, right = false, up = false, down = false, punch = false;
  // A prop in the way holds the walk: punch it down, and if that does not free the way, go
  // round it along the band.
  stuck_ = pushing_ && ux == lastX_ && uy == lastY_ ? stuck_ + 1 : 0;
  if (stuck_ >= 15) {
    stuck_ = 0;
    if (sidestep_ > 0) {
      // The way round is shut too (the band's edge, another prop): give it up and walk on, or
      // the walk round would start again for ever, the way ahead perhaps long open.
      sidestep_ = 0;
    } else if (++tries_ % 2 == 1) {
      smash_ = 30;
    } else {
      sidestep_ = 60;
      sideUp_ = !sideUp_;
    }
  }
  if (smash_ > 0) {
    --smash_;
    punch = true;
  } else if (sidestep_ > 0) {
    --sidestep_;
    (sideUp_ ? up : down) = true;  // straight along the band: a diagonal into the prop is held too
  } else if (target) {
    const float dx = target->m_iX - ux;
    float dy = target->m_iBADAKY - uy;
    const int facing = dx >= 0 ? 1 : 2;
    // A shot knocks the fighter back before it gets there: a gunman is walked up to off his
    // line, on the diagonal, and met in it once close. Out of reach of its target, the fighter
    // also steps off the line of any other gunman.
    if (Gunman(*target) && std::fabs(dx) > kCloseIn)
      dy = OffLine(target->m_iBADAKY, uy) - uy;
    else if (gunman && gunman != target && std::fabs(dx) > 50)
      dy = OffLine(gunman->m_iBADAKY, uy) - uy;
    if (dy > 5) up = true;
    if (dy < -5) down = true;
    if (std::fabs(dx) > 38 || u->m_iDir != facing) (facing == 1 ? right : left) = true;
    if (std::fabs(dx) < 14) (facing == 1 ? left : right) = true, (facing == 1 ? right : left) = false;
    punch = std::fabs(dx) <= 50 && std::fabs(dy) <= 9;
  } else {
    right = true;
  }
  pushing_ = (left || right || up || down) && smash_ == 0;
  if (ux != lastX_ && sidestep_ == 0) tries_ = 0;
  lastX_ = ux;
  lastY_ = uy;
  Hold(eng::KeyCode::LeftArrow, left);
  Hold(eng::KeyCode::RightArrow, right);
  Hold(eng::KeyCode::UpArrow, up);
  Hold(eng::KeyCode::DownArrow, down);
  // Two frames down in six: a key held for one frame can fall between two fixed steps.
  Hold(eng::KeyCode::Z, punch && frame_ % 6 < 2);
}

void Autoplay::AnswerContinue() {
  using K = eng::KeyCode;
  if (tapped_) {
    // Up again before the next key, so each counts as a fresh press.
    ReleaseAll();
    tapped_ = false;
    return;
  }
  ReleaseAll();
  const bool cont = onFall_ == OnFall::kContinue;
  const auto* sel = dynamic_cast<const eng::Button*>(eng::EventSystem::Ensure(world_).selected());
  // The continue is the leftmost button, giving up the rightmost.
  if (sel && sel->gameObject()->name == (cont ? "ContinueButton" : "ContinueCancelButton"))
    Hold(K::Return, true);
  else
    Hold(cont ? K::LeftArrow : K::RightArrow, true);
  tapped_ = true;
}

void Autoplay::ReleaseAll() {
  for (eng::KeyCode k : {eng::KeyCode::LeftArrow, eng::KeyCode::RightArrow, eng::KeyCode::UpArrow,
                         eng::KeyCode::DownArrow, eng::KeyCode::Z, eng::KeyCode::Return})
    Hold(k, false);
}

void Autoplay::Hold(eng::KeyCode k, bool on) {
  bool& held = held_[k];
  if (on == held) return;
  held = on;
  if (on)
    world_.input().KeyDownEvent(k);
  else
    world_.input().KeyUpEvent(k);
}

}  // namespace frontend
