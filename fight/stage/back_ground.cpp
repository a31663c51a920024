#include "fight/stage/back_ground.h"

#include <algorithm>
#include <cmath>

#include "core/game_main.h"
#include "core/global.h"
#include "core/scene_names.h"
#include "core/sound_manager.h"
#include "engine/world.h"
#include "fight/pool/effect_manager.h"
#include "fight/stage/stage_manager.h"
#include "fight/stage/stage_view.h"

namespace fight {

BackGround* BackGround::Instance() {
  eng::World* w = eng::World::Current();
  return w ? w->FindOrCreateInstance<BackGround>("BackGround") : nullptr;
}

void BackGround::Awake() {
  if (!world().GetInstance<BackGround>()) world().SetInstance<BackGround>(this);
}

float BackGround::GetCameraX() const { return m_pCamera ? m_pCamera->position().x : 0; }

void BackGround::InitTarget(eng::GameObject* target) {
  m_pTarget = target;
  if (!target) return;
  const eng::Vec3 t = target->position();
  gameObject()->SetPosition({t.x, t.y, -150});
}

void BackGround::InitArcadeStart() {
  m_iStage = 0;
  m_iStageCount = 0;
  m_iSaveStageCount = -1;
  if (core::Global* g = core::Global::Instance()) {
    g->LoadStageInfo(kArcadeStageTable);
    g->LoadObjectInfo(kArcadeObjectTable);
  }
  SetStage(0);
  SpawnStage();
}

void BackGround::InitSurvivalStart() {
  m_bGameOver = true;
  m_fLimitX1 = 0;
  m_fLimitX2 = kSurvivalLimitX2;
  m_fLimitY1 = kLimitY;
  m_fLimitY2 = -kLimitY;
}

void BackGround::InitStageCameraLimit() {
  m_fLimitX1 = 0;
  m_fLimitX2 = static_cast<float>(m_iStageLast) * kScreenWidth - kScreenWidth;
  m_fLimitY1 = kLimitY;
  m_fLimitY2 = -kLimitY;
}

void BackGround::InitReset() {
  if (m_pCamera) m_pCamera->localPosition.x = 0;
}

void BackGround::SetStage(int stage) {
  core::Global* g = core::Global::Instance();
  const core::StageInfo* info = g ? g->GetStageInfo(stage) : nullptr;
  if (info && info->m_iStart > 0) {
    if (core::SoundManager* s = core::SoundManager::Instance())
      s->PlayBGM("stage" + std::to_string(info->m_iStart), 1);
    if (StageView* v = StageView::Instance()) v->InitStageView(info->m_iStart);
  }
  if (StageManager* sm = StageManager::Instance()) {
    sm->InitStage(stage);
    if (info) m_iStageLast = sm->m_iStageLast;
  }
  InitReset();
  InitStageCameraLimit();
  // The enemies come with their list; the effect spawner has nothing to free.
  if (EffectManager* e = EffectManager::Instance()) e->Release();
  m_iStage = stage;
  m_bStageClearCheck = true;
  m_bGameOver = true;
  m_iStageCount = 0;
}

void BackGround::SpawnStage() {
  m_iBossHPFlag = 0;
  m_iLastStage = 0;
  core::Global* g = core::Global::Instance();
  const core::StageInfo* info = g ? g->GetStageInfo(m_iStage) : nullptr;
  // The enemies and props of the row are placed once their lists exist.
  if (info) m_iLastStage = info->m_iEnd;
}

void BackGround::InitStage() {
  SetStage(0);
  SpawnStage();
}

void BackGround::AddBg(float dx) {
  if (m_pCamera) m_pCamera->localPosition.x += dx;
}

void BackGround::Follow() {
  eng::GameObject* cam = m_pCamera.get();
  eng::GameObject* target = m_pTarget.get();
  if (!cam || !target) return;
  // Real time, so the view keeps following while the fight is frozen.
  const float t = std::clamp(world().time().unscaledDeltaTime * kFollowRate, 0.0f, 1.0f);
  const eng::Vec3 goal{target->localPosition.x, target->localPosition.y + kCameraRaise, target->localPosition.z};
  eng::Vec3 p = cam->localPosition;
  p.x += (goal.x - p.x) * t;
  p.y += (goal.y - p.y) * t;
  p.z += (goal.z - p.z) * t;
  p.z += kDepthStep;
  cam->localPosition = p;
}

void BackGround::ProcBackGround() {
  core::GameMain* main = core::GameMain::Instance();
  if (!main || main->m_iGameMode != core::GameMain::ARCADE_MODE) return;
  eng::GameObject* cam = m_pCamera.get();
  if (cam && m_pTarget) {
    Follow();
    const float cx = cam->localPosition.x;
    m_iStageCount = static_cast<int>(std::nearbyint(cx / kScreenWidth));  // ties to even
    if (m_iStageCount != m_iSaveStageCount) m_iSaveStageCount = m_iStageCount;  // stops come with enemies
    if (!m_bScrollStop) {
      m_fLimitX1_2 = std::min(cx - kLookBack, m_fLimitX2);
      if (m_fLimitX1_2 > m_fLimitX1) m_fLimitX1 = m_fLimitX1_2;
    }
    eng::Vec3 w = cam->position();
    if (w.x < m_fLimitX1) w.x = m_fLimitX1;
    if (m_bScrollStop) {
      if (w.x > m_fLimitX1 + kLookBack) w.x = m_fLimitX1 + kLookBack;
    } else if (w.x > m_fLimitX2) {
      w.x = m_fLimitX2;
    }
    w.y = std::clamp(w.y, m_fLimitY2, m_fLimitY1);
    cam->SetPosition(w);
  }
}

void BackGround::ProcSurvival() {
  eng::GameObject* cam = m_pCamera.get();
  if (!cam || !m_pTarget) return;
  Follow();
  eng::Vec3 w = cam->position();
  w.x = std::clamp(w.x, m_fLimitX1, m_fLimitX2);
  w.y = std::clamp(w.y, m_fLimitY2, m_fLimitY1);
  cam->SetPosition(w);
}

void BackGround::InitGameOver() {
  if (!m_bGameOver) return;
  m_bGameOver = false;
  StartRoutine(GameOverRoutine());
}

void BackGround::InitKangjeGameOver() { StartRoutine(GameOverRoutine()); }

eng::Routine BackGround::GameOverSequence() { return GameOverRoutine(); }

eng::Routine BackGround::GameOverRoutine() {
  if (StageView* v = StageView::Instance()) v->InitStageView(100);
  co_await eng::WaitSeconds(5);
  if (core::Global* g = core::Global::Instance()) g->InitNextScene(core::kTitleScene);
}

}  // namespace fight
