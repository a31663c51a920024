/*
 * Supplies the image drawing and the waits that the inherited stepping asks for; a looping
 * one-shot gets a fresh random wait after each pass.
 */
#include "fight/anim/img_ani_mgr.h"

#include "core/global.h"

namespace fight {
namespace {

constexpr float kRandomWait = -1;

float RandomWait() { return 0.1f + core::Global::randomf(2); }

}  // namespace

void ImgAniMgr::DrawSlot() {
  if (eng::Image* img = m_pSpr.get()) m_pAni.DrawSlotImage(0, *img, m_pAtlas.get());
}

float ImgAniMgr::StartWait() const {
  return m_fStartDelayTime == kRandomWait ? m_fStartDelayTime2 : m_fStartDelayTime;
}

void ImgAniMgr::OnEnabled() {
  if (m_fStartDelayTime == kRandomWait) m_fStartDelayTime2 = RandomWait();
}

// Putting the flag back to 1 lets the one-shot run again after the wait; without m_bStartDelayFlag
// it stays finished.
void ImgAniMgr::OnPlayedOnce() {
  if (!m_bAniLoop || !m_bStartDelayFlag) return;
  m_iEndFlag = 1;
  m_fStartNowTime = Now();
  m_fStartDelayTime2 = RandomWait();
  m_pAni.RewindSlots();
}

}  // namespace fight
