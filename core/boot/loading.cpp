/*
 * Runs the screen between two scenes. Start launches one routine that begins the load, holds back
 * activation and then, once a frame, turns load progress and a timer into the label's percentage.
 * Activation is allowed only when the label has reached its full value.
 */
#include "core/scene_names.h"
#include "core/boot/loading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/global.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace core {

std::string Loading::Format(float fraction) {
  // {0:F0} rounds half away from zero.
  long pct = std::lround(static_cast<double>(fraction) * 100.0);
  // The longest result, with a 20-character long, takes 31 characters and the terminator, which
  // just fits.
  char buf[32];
  std::snprintf(buf, sizeof buf, "LOADING...%ld%%", pct);
  return buf;
}

void Loading::Show(float fraction) {
  if (eng::Text* t = m_pLoadText.get()) t->SetText(Format(fraction));
}

void Loading::Start() { StartRoutine(LoadingRoutine()); }

eng::Routine Loading::LoadingRoutine() {
  std::string next = Global::Instance() ? Global::Instance()->m_szNextScene : std::string();
  m_pAsync = world().LoadSceneAsync(next);
  if (!m_pAsync) {
    // A name no scene answers to would leave the player on this screen for good.
    eng::LogError("Loading: no scene named '" + next + "', opening the title instead");
    m_pAsync = world().LoadSceneAsync(kTitleScene);
    if (!m_pAsync) co_return;
  }
  m_pAsync->allowSceneActivation = false;
  m_fTimer = 0;
  if (m_pAsync->isDone()) co_return;
  co_await eng::NextFrame{};
  for (;;) {
    m_fTimer += world().time().deltaTime;
    float progress = m_pAsync->progress();
    if (progress < 0.9f) {
      // The timer eases the label towards the real progress: at progress 0.5 and 0.4 s it shows
      // 0.2, or 20%. After a full second the two are equal and the timer restarts; at progress 0
      // it restarts every frame.
      float shown = progress * std::clamp(m_fTimer, 0.0f, 1.0f);
      Show(shown);
      if (progress <= shown) m_fTimer = 0;
    } else {
      // The last tenth is filled by time alone: a timer of 0.5 gives 95%. At 1 the sum is exactly
      // 1.0, which the test below needs.
      float value = 0.9f + std::clamp(m_fTimer, 0.0f, 1.0f) * (1.0f - 0.9f);
      Show(value);
      if (value >= 1.0f) {
        m_pAsync->allowSceneActivation = true;
        co_return;
      }
    }
    if (m_pAsync->isDone()) co_return;
    co_await eng::NextFrame{};
  }
}

// The label is filled in here, so it reads "LOADING...0%" before the routine first updates it.
void BuildLoadingScene(eng::World& w) {
  eng::GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();
  eng::GameObject* bg = w.CreateObject("Background", canvas);
  auto* img = bg->AddScript<eng::Image>();
  img->size = {1920, 1080};
  img->SetSprite("UI/loading", "loading_bg");
  eng::GameObject* label = w.CreateObject("LoadText", canvas);
  label->localPosition = {0, -480, 0};  // in the dark band under the horizon line
  auto* text = label->AddScript<eng::Text>();
  text->size = {900, 80};
  text->fontSize = 56;
  text->bold = true;
  text->alignment = eng::TextAlign::Center;
  text->SetText(Loading::Format(0));
  eng::GameObject* root = w.CreateObject(kLoadingScene);
  root->AddScript<Loading>()->m_pLoadText = text;
}

}  // namespace core
