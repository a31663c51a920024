/*
 * Runs the turns of the coin drop. Awake makes the coin and Start lays out the first rewards,
 * after which the coin swings and the drop control opens. DropCoin charges the player and releases
 * the coin, which reports back through CollectedRewardIndex and RewardResults. A miss goes
 * straight to NewTurn; a win opens the popup and waits for ClaimReward or InitDropCoin2x, which
 * then call it. isDropped and m_bRewardPending keep a turn from being charged or paid twice.
 */
#include "frontend/coindrop/game_controller.h"

#include <algorithm>
#include <cmath>

#include "core/ad_manager.h"
#include "core/global.h"
#include "core/msg_box.h"
#include "core/sound_manager.h"
#include "core/ui_kit.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/world.h"
#include "frontend/coindrop/confetti_effect.h"
#include "frontend/coindrop/flag_animator.h"
#include "frontend/coindrop/reward.h"
#include "frontend/coindrop/rigidbody_2d.h"

GameController* GameController::ins() { return eng::Registered<GameController>(); }

void GameController::Awake() {
  eng::RegisterInScene(this);
  if (eng::Text* t = dropCostText.get()) t->SetText(std::to_string(kDropCost));
  CreateCoin();
  StartRoutine(CountUpTotalsRoutine());
  UpdateCoin();
}

void GameController::Start() {
  m_pAmount.Clear();
  // A drawn 1 makes a slot a winner and a 0 leaves it empty, so two in five entries win.
  for (int v : {0, 0, 0, 1, 1}) m_pAmount.Add(v);
  m_pAmount.Shuffle();
  if (core::SoundManager* s = core::SoundManager::Instance()) s->PlayBGM("dropcoin_bgm", 1);
  // The doubled reward is paid by the advertisement service; it asks this scene for the amount
  // and hands the next turn back, and forgets both when the scene closes.
  if (core::AdManager* ads = core::AdManager::Instance()) {
    eng::Handle<GameController> me(this);
    ads->SetDropCoinHandlers(
        [me] {
          GameController* gc = me.get();
          // Only a popup still waiting for its reward can be doubled; a late or second report
          // after the reward was taken pays nothing.
          return gc && gc->m_bRewardPending ? gc->m_iGetCoin : 0;
        },
        [me] {
          if (GameController* gc = me.get()) gc->InitDropCoin2x();
        },
        this);
  }
  // False marks the first turn: there are no old rewards to clear, and the routine itself opens
  // the drop control and starts the swing when it is done.
  StartSpawn(false);
}

void GameController::OnDestroy() { eng::Unregister(this); }

// ---------------------------------------------------------------- turn

void GameController::CreateCoin() {
  eng::GameObject* parent = coinContainer.get();
  if (!coinObjectTemplate || !parent) {
    eng::LogError("GameController: no coin template or coin container");
    return;
  }
  // Placed before its body wakes, so the body starts where the coin is.
  eng::World::BuildScope scope(world());
  eng::GameObject* coin = coinObjectTemplate(world(), parent);
  if (!coin) return;
  coin->localPosition = coinStartPosition;
  coin->localRotation = 0;
  currentCoin = coin;
}

void GameController::StartSpawn(bool bReset) {
  if (m_iSpawnRoutine) StopRoutine(m_iSpawnRoutine);  // one turn's rewards at a time
  m_iSpawnRoutine = StartRoutine(SpawnRewardsRoutine(bReset));
}

void GameController::StartSwing() {
  if (m_iSwingRoutine) StopRoutine(m_iSwingRoutine);
  m_iSwingRoutine = StartRoutine(SwingCoinRoutine());
}

void GameController::SetDropEnabled(bool on) {
  eng::Button* b = dropButton.get();
  if (!b) return;
  b->interactable = on;
  if (on) b->Select();  // Return or Space drops the next coin
}

// A new message replaces the one on show and restarts its time.
void GameController::ShowResult(const std::string& text) {
  eng::Text* t = resultText.get();
  if (!t) return;
  t->SetText(text);
  t->gameObject()->SetActive(true);
  m_fResultTime = kResultSeconds;
}

void GameController::Update() {
  // Zero or less means no message is showing, so the label is hidden once and then left alone.
  if (m_fResultTime <= 0) return;
  m_fResultTime -= world().time().deltaTime;
  if (m_fResultTime <= 0)
    if (eng::Text* t = resultText.get()) t->gameObject()->SetActive(false);
}

eng::Routine GameController::SpawnRewardsRoutine(bool bReset) {
  if (bReset) {
    for (eng::GameObject* o : eng::Alive(m_szRewardList)) world().Destroy(o);
    m_szRewardList.clear();
  }
  // Every slot's outcome is drawn in this first pass, before any wait, so slotWins is settled
  // while the reward objects still appear one by one.
  for (int i = 0; i < kSlotCount; ++i) {
    slotAmounts[i] = 0;
    slotWins[i] = m_pAmount.DrawNext();
    if (slotWins[i] == 1) slotAmounts[i] = kRewardBase + core::Global::random(kRewardSpread);
  }
  for (int i = 0; i < kSlotCount; ++i) {
    MultiDimensionalArray& slot = RewardSlots[i];
    if (slotWins[i] == 0) {
      slot.rewardType = RewardType::None;
      // Skips the wait below as well, so only winning slots take up spawnInterval.
      continue;
    }
    slot.rewardType = RewardType::Gold;
    slot.rewardAmount = slotAmounts[i];
    eng::GameObject* at = rewardSpawnPosition[i].get();
    if (slot.rewardTemplate && at) {
      eng::World::BuildScope scope(world());
      if (eng::GameObject* r = slot.rewardTemplate(world(), at)) {
        // Placed inside the build scope, before its scripts wake, because FlagAnimator takes its
        // resting position in Awake.
        r->localPosition = {0, 0, 0};
        if (Reward* rw = r->GetScript<Reward>())
          if (eng::Text* t = rw->rewardAmountText.get()) t->SetText(std::to_string(slotAmounts[i]));
        // Remembered so that the next turn can destroy it.
        m_szRewardList.emplace_back(r);
      }
    } else {
      eng::LogWarning("GameController: slot " + std::to_string(i) + " has no reward template or spawn position");
    }
    co_await eng::WaitSeconds{spawnInterval};
  }
  // Later turns skip this because NewTurn has already started the swing and opened the control.
  if (!bReset) {
    SetDropEnabled(true);
    StartSwing();
  }
}

// Moves the coin one step per frame until isDropped is set. With kLeft x grows towards maxXLimit,
// otherwise it shrinks towards minXLimit. A frame that finds the coin at a limit only flips the
// direction, so the coin pauses there for that frame.
eng::Routine GameController::SwingCoinRoutine() {
  isDropped = false;
  while (!isDropped) {
    if (eng::GameObject* coin = currentCoin.get()) {
      // Whole units, halves to even, as the limits are whole numbers.
      const float x = std::nearbyint(coin->localPosition.x);
      if (swingDirection == kLeft) {
        if (x < static_cast<float>(maxXLimit))
          coin->localPosition.x += kSwingStep;
        else
          swingDirection = kRight;
      } else {
        if (x > static_cast<float>(minXLimit))
          coin->localPosition.x -= kSwingStep;
        else
          swingDirection = kLeft;
      }
    }
    co_await eng::NextFrame{};
  }
}

void GameController::DropCoin() {
  // The control is off while a coin falls; a second press must not charge twice.
  if (isDropped || m_bRewardPending) return;
  core::Global* g = core::Global::Instance();
  if (!g) return;
  // Checked before anything changes: a player short of coins sees the message while the coin keeps
  // swinging and the control stays open.
  if (g->GetCoin() < kDropCost) {
    if (core::MsgBox* box = core::MsgBox::Instance())
      box->ShowMsg(core::Global::GetLocalizedString("UITexts", "enoughcoin"));
    return;
  }
  g->AddCoin(-kDropCost);
  g->AddUseCoin(kDropCost);
  UpdateCoin();
  SetDropEnabled(false);
  // Ends the swing loop at its next check and blocks a second drop until NewTurn clears it.
  isDropped = true;
  // Turning the body Dynamic hands the coin to the physics, and from then on CoinObject watches
  // for it getting stuck.
  if (eng::GameObject* coin = currentCoin.get())
    if (auto* rb = coin->GetScript<frontend::Rigidbody2D>()) rb->SetBodyType(frontend::BodyType2D::Dynamic);
}

bool GameController::ValidSlot(int slot, const char* what) const {
  if (slot >= 0 && slot < kSlotCount) return true;
  eng::LogError(std::string("GameController: ") + what + " for slot " + std::to_string(slot));
  return false;
}

// The slot must already have passed ValidSlot. The result is null when the slot has no spawn
// position or holds no animated reward.
frontend::FlagAnimator* GameController::RewardAnimator(int slot) const {
  eng::GameObject* at = rewardSpawnPosition[static_cast<size_t>(slot)].get();
  return at ? at->GetScriptInChildren<frontend::FlagAnimator>() : nullptr;
}

void GameController::RewardResults() {
  const int k = CollectedRewardIndex;
  // ValidSlot comes first so that slotWins is never read with a bad index. A bad slot is logged
  // and then played as a miss.
  if (!ValidSlot(k, "a landing") || slotWins[k] != 1) {
    ShowResult("MISS!\nNO PRIZE IN THAT SLOT");
    NewTurn();
    return;
  }
  const MultiDimensionalArray& slot = RewardSlots[k];
  if (frontend::FlagAnimator* a = RewardAnimator(k)) a->SetBool(frontend::FlagAnimator::kRewardFly, true);
  if (eng::Image* img = rewardIcon.get(); img && !slot.icon.name.empty()) img->SetSprite(slot.icon.atlas, slot.icon.name);
  if (eng::Text* t = rewardAmount.get()) t->SetText(std::to_string(slot.rewardAmount));
  // From here until the reward is taken DropCoin refuses, and whichever of ClaimReward and
  // InitDropCoin2x comes first clears the flag.
  m_bRewardPending = true;
  if (eng::GameObject* p = popupPanel.get()) {
    p->SetActive(true);
    if (auto* b = p->GetScriptInChildren<eng::Button>()) b->Select();  // COLLECT
  }
}

void GameController::ClaimReward() {
  const int k = CollectedRewardIndex;
  if (!m_bRewardPending || !ValidSlot(k, "a claim")) return;  // paid once per landing
  m_bRewardPending = false;
  const MultiDimensionalArray& slot = RewardSlots[k];
  if (frontend::FlagAnimator* a = RewardAnimator(k)) a->SetBool(frontend::FlagAnimator::kRewardFly, false);
  frontend::ConfettiEffect* fx = confetiEffect.get();
  // Set before Play, which gives each piece the picture held at that moment. An empty name keeps
  // the previous picture.
  if (fx && !slot.confetiIcon.name.empty()) fx->SetTexture(slot.confetiIcon.atlas, slot.confetiIcon.name);
  if (core::Global* g = core::Global::Instance()) g->AddCoin(slot.rewardAmount);
  if (fx) fx->Play();
  UpdateCoin();
  ShowResult("+" + core::FormatCount(slot.rewardAmount) + " COINS");
  NewTurn();
}

void GameController::CallRewardedAd() {
  const int k = CollectedRewardIndex;
  if (!m_bRewardPending || !ValidSlot(k, "an advertisement")) return;
  // The amount is kept for the handler registered in Start. The reward stays pending meanwhile, so
  // it can still be collected normally, and the handler then reports 0.
  m_iGetCoin = RewardSlots[k].rewardAmount;
  if (core::AdManager* ads = core::AdManager::Instance()) ads->WatchRewardedAd(core::AdManager::kDropCoin2x);
}

void GameController::InitDropCoin2x() {
  if (!m_bRewardPending) {
    eng::LogWarning("GameController: a doubled reward arrived with no reward waiting; ignored");
    return;
  }
  m_bRewardPending = false;
  if (frontend::ConfettiEffect* fx = confetiEffect.get()) fx->Play();
  // Only refreshes the label: no coins are added in this method.
  UpdateCoin();
  // The advertisement service paid twice the amount remembered when it was asked.
  ShowResult("+" + core::FormatCount(2LL * m_iGetCoin) + " COINS\n(DOUBLED)");
  NewTurn();
}

void GameController::OnClickBackButton() {
  if (core::SoundManager* s = core::SoundManager::Instance()) s->PlaySound("select2", 0);
  if (core::Global* g = core::Global::Instance()) g->InitNextScene("title");
}

void GameController::UpdateCoin() {
  core::Global* g = core::Global::Instance();
  if (eng::Text* t = m_pCoin.get(); t && g) t->SetText(core::FormatCount(g->GetCoin()));
}

// Closes the popup, swaps the coin for a fresh one and restarts rewards and swing. Unlike the
// first turn, the drop control opens at once, without waiting for the rewards to appear.
void GameController::NewTurn() {
  if (eng::GameObject* p = popupPanel.get()) p->SetActive(false);
  isDropped = false;
  if (eng::GameObject* old = currentCoin.get()) {
    old->SetActive(false);  // its body leaves the simulation now, not at the end of the frame
    // On a miss this runs inside the old coin's own LandInSlot call.
    world().Destroy(old);
  }
  // Cleared first, so if CreateCoin fails the swing and the drop find no coin rather than the old
  // one.
  currentCoin.reset();
  CreateCoin();
  StartSpawn(true);
  StartSwing();
  SetDropEnabled(true);
}

// ---------------------------------------------------------------- totals

void GameController::ShowTotals(float fraction) {
  // The labels must stand in the same order as m_iTotals, since both are read with one index.
  const std::array<eng::Text*, 7> labels = {totalGoldText.get(),  totalEnergyText.get(), totalGem1Text.get(),
                                            totalGem2Text.get(),  totalGem3Text.get(),   totalGem4Text.get(),
                                            totalMoneyText.get()};
  for (size_t i = 0; i < labels.size(); ++i) {
    if (!labels[i]) continue;
    // Goes in a straight line from the shown value to the real one, rounded down: from 0 to 7 at a
    // fraction of 0.5 gives 3.5 and shows 3.
    const float v = static_cast<float>(m_iShownTotals[i]) +
                    static_cast<float>(m_iTotals[i] - m_iShownTotals[i]) * fraction;
    labels[i]->SetText(std::to_string(static_cast<int>(std::floor(v))));
  }
}

eng::Routine GameController::CountUpTotalsRoutine() {
  float t = 0;
  while (t < 0.5f) {
    co_await eng::NextFrame{};
    t += world().time().deltaTime;
    // Half a second covers the whole count. The clamp catches the last frame's overshoot: at t =
    // 0.52 the fraction would be 1.04.
    ShowTotals(std::clamp(2 * t, 0.0f, 1.0f));
  }
  // The final values become the starting point, so a further ShowTotals call no longer moves the
  // numbers.
  m_iShownTotals = m_iTotals;
  ShowTotals(1);
}
