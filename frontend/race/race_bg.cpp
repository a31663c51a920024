/*
 * Takes a bet, runs the race as one long routine and settles the bet at its end. OnClickSelect and
 * InitRaceStart both go through StartRace, which raises m_bRacing against a second race;
 * RaceRoutine lowers it after the payout. The routine moves the track throughout, and the dogs
 * too, except between full speed and the freeze, when each dog moves itself, steered through
 * InitRace and its m_bStart flag. InitReset draws new multipliers, so it must come after the
 * payout.
 */
#include "core/scene_names.h"
#include "frontend/race/race_bg.h"

#include <algorithm>
#include <string>

#include "core/global.h"
#include "core/msg_box.h"
#include "core/sound_manager.h"
#include "core/ui_kit.h"
#include "engine/ui/button.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

constexpr const char* kTexts = "UITexts";

core::Global& G() { return *core::Global::Instance(); }

void ShowObject(const eng::Handle<eng::GameObject>& o, bool on) {
  if (eng::GameObject* p = o.get()) p->SetActive(on);
}

void ShowMsg(const std::string& text) {
  if (core::MsgBox* m = core::MsgBox::Instance()) m->ShowMsg(text);
}

}  // namespace

void RaceBg::OnEnable() {
  ShowObject(m_pSelectPubbyMsg, true);
  SetTileSprites();
  RefillBets();
  UpdateCoin();
  if (core::SoundManager* s = core::SoundManager::Instance()) s->PlayBGM("race_bg", 1);
  // The keyboard starts on the first dog's bet.
  if (eng::GameObject* bet = m_pBet[0].get())
    if (auto* b = bet->GetScript<eng::Button>()) b->Select();
}

void RaceBg::OnDisable() {
  // The routine ends with this script; a freeze it started must not outlive it.
  if (m_bFrozen) world().SetTimeScale(1);
  // A routine cut short cannot clear its own flags. Left set, m_bRacing would refuse every bet
  // once the screen is enabled again.
  m_bFrozen = false;
  m_bRacing = false;
}

void RaceBg::Update() {
  if (core::Global::random(500) == 5) PlaySound("bark");
}

void RaceBg::PlaySound(const char* name) {
  if (core::SoundManager* s = core::SoundManager::Instance()) s->PlaySound(name);
}

// ---------------------------------------------------------------- handlers

void RaceBg::OnClickSelect(int dogNum) {
  PlaySound("select2");
  if (dogNum < 0 || dogNum >= kDogs) {
    eng::LogWarning("RaceBg: no dog " + std::to_string(dogNum) + " to bet on");
    return;
  }
  if (m_bRacing) {
    eng::LogWarning("RaceBg: a race is running; the bet waits for the next one");
    return;
  }
  if (G().GetCoin() < kStake) {
    ShowMsg(core::Global::GetLocalizedString(kTexts, "enoughcoin"));
    return;
  }
  G().AddCoin(-kStake);
  G().AddUseCoin(kStake);
  UpdateCoin();
  m_iSelect = dogNum;
  Show();
  m_iFinishSelect = core::Global::random(kDogs);
  StartRace();
}

void RaceBg::OnClickBackButton() {
  PlaySound("select2");
  G().InitNextScene(core::kTitleScene);
}

void RaceBg::InitRaceStart() {
  if (m_bRacing) {
    eng::LogWarning("RaceBg: a race is already running");
    return;
  }
  StartRace();
}

void RaceBg::StartRace() {
  m_bRacing = true;
  StartRoutine(RaceRoutine());
}

// ---------------------------------------------------------------- screen

void RaceBg::UpdateCoin() {
  if (eng::Text* t = m_pCoin.get()) t->SetText(core::FormatCount(G().GetCoin()));
}

void RaceBg::Show() {
  for (int i = 0; i < kDogs; ++i) {
    ShowObject(m_pArrow[i], false);
    ShowObject(m_pBet[i], false);
  }
  if (m_iSelect >= 0 && m_iSelect < kDogs) ShowObject(m_pArrow[m_iSelect], true);
}

void RaceBg::RefillBets() {
  m_pBetPick.Clear();
  // One value per dog: a change of kDogs needs this list to match, as does the start line in
  // RaceRoutine.
  for (int v : {2, 4, 8, 16, 32}) m_pBetPick.Add(v);
  m_pBetPick.Shuffle();
  for (int i = 0; i < kDogs; ++i) {
    m_iBetX[i] = m_pBetPick.DrawNext();
    if (eng::Text* t = m_pBetX[i].get()) t->SetText("x " + std::to_string(m_iBetX[i]));
  }
}

// Also undoes the finish, where tile 2 is switched to race_2.
void RaceBg::SetTileSprites() {
  const char* names[kTiles] = {"race_0", "race_1", "race_1"};
  for (int i = 0; i < kTiles; ++i)
    if (eng::SpriteRenderer* s = m_pBg[i].get()) s->SetSpriteName(names[i]);
}

eng::GameObject* RaceBg::Tile(int i) const {
  eng::SpriteRenderer* s = m_pBg[i].get();
  return s ? s->gameObject() : nullptr;
}

// Tiles 1 and 2 hang on tile 0, so 200 and 400 are offsets from it, and putting tile 0 at 0 takes
// back the whole scroll.
void RaceBg::LayTiles() {
  for (int i = 0; i < kTiles; ++i)
    if (eng::GameObject* t = Tile(i)) t->localPosition = {200.0f * i, 0, 0};
}

void RaceBg::InitReset() {
  ShowObject(m_pSelectPubbyMsg, true);
  LayTiles();
  for (int i = 0; i < kDogs; ++i) {
    ShowObject(m_pArrow[i], true);
    ShowObject(m_pBet[i], true);
  }
  for (const auto& h : m_pDog)
    if (dog* d = h.get()) {
      d->gameObject()->localPosition.x = kResetX;
      d->m_iAni = 0;
    }
  SetTileSprites();
  RefillBets();
  UpdateCoin();
}

// ---------------------------------------------------------------- the race

eng::Routine RaceBg::RaceRoutine() {
  ShowObject(m_pSelectPubbyMsg, false);
  co_await eng::WaitSeconds(1.0f);
  const float fStartSun[kDogs] = {20, 8, -6, -20, -33};
  co_await eng::NextFrame{};

  // Walk to the start line.
  for (;;) {
    bool allThere = true;
    for (int i = 0; i < kDogs; ++i) {
      dog* d = m_pDog[i].get();
      if (!d) continue;
      float& x = d->gameObject()->localPosition.x;
      // Tests the position this step would reach, so a dog landing exactly on its mark counts as
      // there.
      if (x + 1 < fStartSun[i]) allThere = false;
      x = std::min(x + 1, fStartSun[i]);
      d->m_iAni = 1;
    }
    if (allThere) break;
    co_await eng::NextFrame{};
  }
  for (const auto& h : m_pDog)
    if (dog* d = h.get()) d->m_iAni = 0;
  PlaySound("race_go");
  co_await eng::WaitSeconds(2.1f);

  // Lay the strip and scroll it.
  LayTiles();
  m_iBgCount = 0;
  m_fSpeedX = 0;
  m_bStartFlag = true;
  for (const auto& h : m_pDog)
    if (dog* d = h.get()) d->m_iAni = 1;
  co_await eng::NextFrame{};

  for (;;) {
    // The strip moves by the previous frame's speed. Gaining 0.1 a frame, it takes about 100
    // frames to reach 10 and covers some 500 units, so the dogs start jostling before the first
    // wrap.
    const float old = m_fSpeedX;
    m_fSpeedX = old + 0.1f;
    if (m_fSpeedX > kMaxSpeed) {
      m_fSpeedX = kMaxSpeed;
      // The limit is passed again on every later frame; the flag lets InitRace run once, as
      // another call would restart each dog's routine.
      if (m_bStartFlag) {
        m_bStartFlag = false;
        for (const auto& h : m_pDog)
          if (dog* d = h.get()) d->InitRace(m_iFinishSelect);
      }
    }
    eng::GameObject* tile0 = Tile(0);
    float x = (tile0 ? tile0->localPosition.x : 0) - old;
    if (x < -800) {
      // At 10 units a frame, going from -400 to below -800 takes 41 frames, so wraps 19 to 21
      // leave 82 for the finish run. The winner needs at most 53, from -145 to 40 at 3.5 a frame.
      ++m_iBgCount;
      if (m_iBgCount == kFinishRunWrap)
        for (const auto& h : m_pDog)
          if (dog* d = h.get()) d->m_bStart = false;
      if (m_iBgCount >= kFinishWraps) {
        if (eng::SpriteRenderer* s = m_pBg[2].get()) s->SetSpriteName("race_2");
        break;
      }
      // The repeating tiles look alike, so jumping back two tiles is seamless.
      x = -400;
    }
    if (tile0) tile0->localPosition.x = x;
    co_await eng::NextFrame{};
  }

  // Finish: freeze the game for a moment of real time.
  co_await eng::NextFrame{};
  // Ends the dogs' own routines before the run-off. Still running, the winner's would pull it back
  // to 40 each frame and the run-off would never finish.
  for (const auto& h : m_pDog)
    if (dog* d = h.get()) d->m_bStart = true;
  world().SetTimeScale(0);
  // Lets OnDisable restore the time scale if the screen closes during the wait, which counts real
  // time because game time stands still.
  m_bFrozen = true;
  co_await eng::WaitRealSeconds(kFreezeSeconds);
  const bool won = m_iSelect == m_iFinishSelect && m_iSelect >= 0 && m_iSelect < kDogs;
  PlaySound(won ? "race_win" : "race_lose");
  world().SetTimeScale(1);
  m_bFrozen = false;
  co_await eng::NextFrame{};

  // Run-off.
  for (;;) {
    bool allOff = true;
    for (const auto& h : m_pDog) {
      dog* d = h.get();
      if (!d) continue;
      float& x = d->gameObject()->localPosition.x;
      x = std::min(x + 3, kRunOffX);
      if (x < kRunOffX) allOff = false;
    }
    if (allOff) break;
    co_await eng::NextFrame{};
  }
  if (won) {
    // After the 100-coin stake, a multiplier of 8 pays 800, a net gain of 700.
    const int payout = m_iBetX[m_iSelect] * kStake;
    ShowMsg(core::Global::GetLocalizedString(kTexts, "gotcoin") + " " + std::to_string(payout));
    G().AddCoin(payout);
  } else {
    ShowMsg(core::Global::GetLocalizedString(kTexts, "lose"));
  }
  m_bRacing = false;
  InitReset();
}
