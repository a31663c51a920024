/*
 * Polls shared game state and shows it: each frame the badge and the two label scripts read
 * core::Global or core::GameMain and write the result to their own image or text, so no one has to
 * notify them of a change. A repeating sound runs on a countdown. The log window puts itself in
 * one static handle, through which any caller can reach it to add lines.
 */
#include "frontend/shop/status_labels.h"

#include "core/game_main.h"
#include "core/global.h"
#include "core/sound_manager.h"
#include "engine/world.h"

namespace frontend {

namespace {
std::string Ui(const char* key) { return core::Global::GetLocalizedString("UITexts", key); }
eng::Handle<mLogWindow>& LogInstance() {
  static eng::Handle<mLogWindow> instance;
  return instance;
}
}  // namespace

void RedPoint::Update() {
  core::Global* g = core::Global::Instance();
  eng::Image* img = m_pPoint.get();
  if (!g || !img) return;
  // Only the alpha changes: with 3 points the badge is opaque, with 0 it is fully transparent. The
  // object itself stays active.
  img->SetColor({1, 1, 1, g->GetStatAllPoint() > 0 ? 1.0f : 0.0f});
}

void DifficultText::Update() {
  core::GameMain* main = core::GameMain::Instance();
  eng::Text* t = m_pFlagText.get();
  if (!main || !t) return;
  switch (main->m_iDifficult) {
    case 4: t->SetText(Ui("easy")); break;
    case 3: t->SetText(Ui("normal")); break;
    case 2: t->SetText(Ui("hard")); break;
    case 1: t->SetText(Ui("hell")); break;
    // A value outside 1 to 4 leaves the label with its last text.
    default: break;
  }
}

void MusicFlagText::Update() {
  core::Global* g = core::Global::Instance();
  eng::Text* t = m_pFlagText.get();
  if (!g || !t) return;
  if (m_iFlag == 0)
    t->SetText(Ui(g->m_iBGM == 1 ? "bgmon" : "bgmoff"));
  else if (m_iFlag == 1)
    t->SetText(Ui(g->m_iSOUND == 1 ? "soundon" : "soundoff"));
}

// Enabling starts a full delay, so the first sound comes after it and not at once.
void SoundPlay::OnEnable() { m_fNowDelay = m_fDelay; }

void SoundPlay::Update() {
  m_fNowDelay -= world().time().deltaTime;
  if (m_fNowDelay > 0) return;
  // The countdown restarts from the full delay and the overshoot is dropped. With a delay of 1.0
  // and frames of 0.3 the sound plays after the fourth frame, at 1.2, and the next count starts
  // from there. One frame plays at most one sound, however long it took.
  m_fNowDelay = m_fDelay;
  if (core::SoundManager* s = core::SoundManager::Instance()) s->PlaySound(m_szSound);
}

mLogWindow* mLogWindow::Instance() { return LogInstance().get(); }

void mLogWindow::Awake() {
  gameObject()->name = "mLogWindow";
  // A later window takes the handle over from an earlier one.
  LogInstance() = this;
  // Below this window first, then anywhere in the scene.
  auto find = [this](const char* name) -> eng::GameObject* {
    // A depth-first walk that starts with this object itself, so a part of this window wins over
    // an object of the same name elsewhere.
    std::vector<eng::GameObject*> stack{gameObject()};
    while (!stack.empty()) {
      eng::GameObject* o = stack.back();
      stack.pop_back();
      if (o->name == name) return o;
      for (eng::GameObject* c : o->children()) stack.push_back(c);
    }
    return world().FindIncludingInactive(name);
  };
  // A text or view assigned before Awake is kept; the search only fills empty handles.
  if (!m_pLogText)
    if (eng::GameObject* o = find("log_Text")) m_pLogText = o->GetScript<eng::Text>();
  if (!m_pScrollView)
    if (eng::GameObject* o = find("Scroll_View")) m_pScrollView = o->GetScript<eng::ScrollView>();
}

void mLogWindow::OnDestroy() {
  // An older window destroyed after a newer one has registered must not clear the newer one's
  // handle.
  if (LogInstance().get() == this) LogInstance().reset();
}

void mLogWindow::AddLog(const std::string& line) {
  if (eng::Text* t = m_pLogText.get()) t->SetText(t->GetText() + line + "\n");
  if (eng::ScrollView* v = m_pScrollView.get()) v->SetVerticalNormalizedPosition(0);
}

}  // namespace frontend
