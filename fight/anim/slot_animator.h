#pragma once
// What the named-sprite animators share: slot 0 of their own FrameAni steps a frame number
// between a start and an end, and the picture shows prefix + number. Looping, once, once and
// hide, once and destroy, with an optional wait first.
#include <string>
#include <string_view>

#include "engine/object.h"
#include "fight/anim/frame_ani.h"

namespace fight {

class SlotAnimator : public eng::Script {
 public:
  FrameAni m_pAni;
  std::string m_szSprName;
  int m_iStart = 0;
  int m_iMaxCount = 0;
  float m_fDelay = 0;
  int m_iEndFlag = 0;  // 0 loop; 1 once, running; 2 once, finished
  bool m_bAutoDestory = false;
  bool m_bAutoDestruct = false;
  bool m_bStartDelayFlag = false;
  float m_fStartDelayTime = 0;
  float m_fStartNowTime = 0;
  int m_iAdd_Count = 0;
  int m_iStep = 1;

  // Slot 0 from frame 0 (not m_iStart) to last, rewound.
  void Set(std::string_view prefix, int last, float delay, int endFlag);
  void SetDelay(float delay);
  int GetFrame() const { return m_pAni.GetSlotFrame(0); }
  void ClearAni() { m_pAni.RewindSlots(); }

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 protected:
  float Now() const;
  virtual void DrawSlot() = 0;
  virtual float StartWait() const { return m_fStartDelayTime; }
  virtual void OnEnabled() {}
  virtual void OnPlayedOnce() {}  // m_iEndFlag has just become 2

 private:
  void SetUpSlot();
};

}  // namespace fight
