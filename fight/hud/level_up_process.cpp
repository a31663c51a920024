#include "fight/hud/level_up_process.h"

#include <chrono>

#include "core/global.h"
#include "engine/input.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/time_scale.h"
#include "fight/play/play_manager.h"

namespace fight {

namespace {
void Show(const eng::Handle<eng::GameObject>& h, bool show) {
  if (h) h->SetActive(show);
}
}  // namespace

LevelUpProcess* LevelUpProcess::Instance() { return eng::Registered<LevelUpProcess>(); }

void LevelUpProcess::Awake() {
  if (eng::RegisterInScene(this)) gameObject()->name = "LevelUpProcess";
}

void LevelUpProcess::OnDestroy() {
  if (world().GetInstance<LevelUpProcess>() == this) world().SetInstance<LevelUpProcess>(nullptr);
}

void LevelUpProcess::Update() {
  // The keyboard's answer to the open popup's OK button.
  if (open_ < 0) return;
  const eng::Input& in = world().input();
  if (in.GetKeyDown(eng::KeyCode::Return) || in.GetKeyDown(eng::KeyCode::Space)) OnClickOk();
}

void LevelUpProcess::OnEnable() {
  Show(m_pLevelUpEffect, false);
  Show(m_pLevelUpText, false);
  HideAll();
}

void LevelUpProcess::HideAll() {
  for (const auto& p : m_pPopup) Show(p, false);
}

int LevelUpProcess::PopupIndex(int level) {
  switch (level) {
    case 1: return 0;
    case 2: return 1;
    case 5: return 2;
    case 8: return 3;
    default: return -1;
  }
}

const char* LevelUpProcess::PopupKey(int index) {
  static constexpr const char* kKeys[] = {"LV1VIEW", "LV2VIEW", "LV3VIEW", "LV4VIEW"};
  return index >= 0 && index < 4 ? kKeys[index] : nullptr;
}

void LevelUpProcess::InitLvUp() {
  const core::Global* g = core::Global::Instance();
  StartRoutine(LevelUpRoutine(g ? g->GetLevel() : 0));
}

bool LevelUpProcess::IsPopupOpen() const { return open_ >= 0; }

eng::Routine LevelUpProcess::LevelUpRoutine(int level) {
  Show(m_pLevelUpEffect, true);
  co_await eng::WaitSeconds(kEffectSeconds);
  Show(m_pLevelUpText, true);
  co_await eng::WaitSeconds(kTextSeconds);
  // The text hides itself at the end of its fade.
  do {
    co_await eng::NextFrame();
  } while (m_pLevelUpText && m_pLevelUpText->activeSelf());

  const int index = PopupIndex(level);
  if (const char* key = PopupKey(index)) {
    eng::Prefs& prefs = eng::Prefs::Shared();
    if (prefs.GetInt(key, 0) == 0) {
      // Stored before it shows: a crash while it is open does not bring it back.
      prefs.SetInt(key, 1);
      if (!prefs.Save()) eng::LogError(std::string("LevelUpProcess: could not store ") + key + ": " + prefs.lastError());
      // The write happens off the game thread; the popup waits for it a few frames, never for
      // long (a failing disk has told the player already).
      const auto since = std::chrono::steady_clock::now();
      while (!prefs.Written() && std::chrono::steady_clock::now() - since < std::chrono::seconds(2))
        co_await eng::NextFrame();
      if (open_ >= 0)
        waiting_.push_back(index);
      else
        ShowPopup(index);
    }
  }
  if (PlayManager* pm = PlayManager::Instance()) pm->ShowPlayerHP();
}

void LevelUpProcess::ShowPopup(int index) {
  open_ = index;
  eng::TimeScale::Of(world()).Request(eng::TimeScale::kLevelUp, 0);
  Show(m_pPopup[static_cast<size_t>(index)], true);
}

void LevelUpProcess::OnClickOk() {
  HideAll();
  open_ = -1;
  if (!waiting_.empty()) {
    const int next = waiting_.front();
    waiting_.pop_front();
    ShowPopup(next);
    return;
  }
  // Only the popup's own stop goes: a pause or a slow motion keeps its hold.
  eng::TimeScale::Of(world()).Release(eng::TimeScale::kLevelUp);
}

}  // namespace fight
