/*
 * Drives slot 0 of m_pAni from the script callbacks: enabling fills the slot and stamps the start
 * of the wait, updates step and draw it, and disabling rewinds it. The two auto flags take
 * precedence over m_iEndFlag. Subclasses supply the drawing and may change the wait and what
 * follows a finished pass.
 */
#include "fight/anim/slot_animator.h"

#include "engine/world.h"

namespace fight {

void SlotAnimator::Set(std::string_view prefix, int last, float delay, int endFlag) {
  m_szSprName = std::string(prefix);
  m_iMaxCount = last;
  m_fDelay = delay;
  m_iEndFlag = endFlag;
  m_pAni.SetSlot(0, 0, last, delay, prefix);
  m_pAni.RewindSlots();
}

void SlotAnimator::SetDelay(float delay) {
  m_pAni.SetSlotDelay(0, delay);
  m_fDelay = delay;
}

float SlotAnimator::Now() const { return static_cast<float>(world().time().time); }

void SlotAnimator::SetUpSlot() {
  m_pAni.SetSlot(0, m_iStart, m_iMaxCount, m_fDelay, m_szSprName);
  DrawSlot();  // shows nothing yet: the set-up clears the current slot
}

void SlotAnimator::OnEnable() {
  SetUpSlot();
  m_fStartNowTime = Now();
  // Only looping uses this step; an m_iAdd_Count of 0 or 1 both advance by 1.
  m_iStep = m_iAdd_Count < 2 ? 1 : m_iAdd_Count;
  OnEnabled();
}

void SlotAnimator::Start() { SetUpSlot(); }

void SlotAnimator::Update() {
  if (m_bStartDelayFlag && Now() - m_fStartNowTime < StartWait()) return;
  if (m_bAutoDestory) {
    if (m_pAni.StepSlotOnce(0)) gameObject()->SetActive(false);
  } else if (m_bAutoDestruct) {
    if (m_pAni.StepSlotOnce(0)) world().Destroy(gameObject());
  } else if (m_iEndFlag == 0) {
    m_pAni.StepSlotLoop(0, m_iStep);
  } else if (m_iEndFlag == 1) {
    if (m_pAni.StepSlotOnce(0)) {
      // Set before the hook, because an override may put it back to 1 to replay.
      m_iEndFlag = 2;
      OnPlayedOnce();
    }
  }
  DrawSlot();
}

void SlotAnimator::OnDisable() {
  if (m_iEndFlag == 2) m_iEndFlag = 1;  // plays once more when shown again
  m_pAni.RewindSlots();
  DrawSlot();
}

}  // namespace fight
