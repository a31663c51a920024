#include "frontend/race/dog.h"

#include <algorithm>

#include "core/global.h"
#include "engine/world.h"

void dog::OnEnable() {
  m_pAni.SetSlot(0, 0, 0, 1.0f, "dog_");
  m_pAni.SetSlot(1, 1, 3, 0.1f, "dog_");
  m_iAni = 0;
}

void dog::Update() {
  m_pAni.StepSlotLoop(m_iAni, 1);
  if (eng::SpriteRenderer* spr = m_pSpr.get()) m_pAni.DrawSlot(0, *spr);
}

void dog::InitRace(int ifinishnum) {
  m_bStart = true;
  // A run still going would move the dog twice a frame.
  if (m_runId) StopRoutine(m_runId);
  m_runId = StartRoutine(DogRunRoutine(ifinishnum));
}

void dog::DrawDelays() {
  m_fDelay = 0.1f + core::Global::randomf(0.3f);
  m_fMvDelay = 0.5f + core::Global::randomf(0.5f);
}

eng::Routine dog::DogRunRoutine(int ifinishnum) {
  m_iAni = 1;
  m_iDir = 1;
  m_iSaveDir = 1;
  DrawDelays();
  co_await eng::NextFrame{};

  // Jostle: runs forward and back with pauses between them, until the flag is cleared.
  for (;;) {
    const float dt = world().time().deltaTime;
    if (m_iDir == 0) {
      m_fDelay -= dt;
      if (m_fDelay <= 0) m_iDir = m_iSaveDir == 1 ? 2 : 1;
    }
    if (m_iDir != 0) {
      if (m_iDir == 1) {
        m_iSaveDir = 1;
        X() = std::min(X() + 1.5f, kFrontLimit);
      } else {
        m_iSaveDir = 2;
        X() = std::max(X() - 1.5f, kBackLimit);
      }
      m_fMvDelay -= dt;
      if (m_fMvDelay <= 0) {
        m_iDir = 0;
        DrawDelays();
      }
    }
    if (!m_bStart) break;
    co_await eng::NextFrame{};
  }

  // Finish run, until the flag is set again.
  for (;;) {
    co_await eng::NextFrame{};
    if (m_iNum == ifinishnum)
      X() = std::min(X() + 3.5f, kWinnerMark);
    else
      X() = std::max(X() - 0.3f, kBackLimit);
    if (m_bStart) break;
  }
  m_runId = 0;
}
