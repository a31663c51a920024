/*
 * Plays the banners as timed routines. InitStageView and InitWave only choose the text and the
 * music stop, and both run Slide, which moves the one label through a chain of tweens, waiting
 * between them. The calls return at once, so callers time their own next step.
 */
#include "fight/stage/stage_view.h"

#include "core/sound_manager.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/tween/tween_position.h"
#include "engine/world.h"

namespace fight {

StageView* StageView::Instance() { return eng::FoundOrCreated<StageView>("StageView"); }

void StageView::OnEnable() { ShowLabel(false); }

// Whatever is not listed reads as GAME OVER, 0 and 7 included.
std::string StageView::StageBannerText(int n) {
  if (n >= 1 && n <= 6) return "STAGE " + std::to_string(n);
  if (n == 10) return "STAGE CLEAR";
  if (n == 11) return "STAGE ALL CLEAR";
  return "GAME OVER";
}

bool StageView::StageBannerStopsMusic(int n) { return !(n >= 1 && n <= 6); }

void StageView::InitStageView(int n) { StartRoutine(StageBannerRoutine(n)); }

void StageView::InitWave(int n) { StartRoutine(WaveBannerRoutine(n)); }

eng::Routine StageView::StageBannerRoutine(int n) {
  co_await Slide(StageBannerText(n), StageBannerStopsMusic(n));
}

eng::Routine StageView::WaveBannerRoutine(int n) { co_await Slide("WAVE " + std::to_string(n), false); }

// text is taken by value because the routine uses it after its first wait, when the caller's
// string may be gone. The waits add up to 1.5 + 0.4 + 2.2 + 0.4 + 0.4 = 4.9 s.
eng::Routine StageView::Slide(std::string text, bool stopMusic) {
  co_await eng::WaitSeconds{kStartDelay};
  // Stands before the label test, so the music stops even in a scene without a label.
  if (stopMusic) {
    if (core::SoundManager* s = core::SoundManager::Instance()) s->StopBGM();
  }
  eng::Text* label = m_pStageText.get();
  if (!label) {
    eng::LogWarning("StageView: no banner label for \"" + text + "\"");
    co_return;
  }
  label->SetText(text);
  label->gameObject()->localPosition = {kOffLeft, 0, 0};
  ShowLabel(true);
  Tween(kOffLeft, kOvershoot, 0.4f);
  co_await eng::WaitSeconds{0.4f};
  Tween(kOvershoot, 0, 0.2f);
  // Covers the 0.2 s settling move and 2 s at rest.
  co_await eng::WaitSeconds{2.2f};
  Tween(0, -kOvershoot, 0.4f);
  co_await eng::WaitSeconds{0.4f};
  Tween(-kOvershoot, kOffRight, 0.4f);
  co_await eng::WaitSeconds{0.4f};
  ShowLabel(false);
}

// The label's one position tween, restarted: a later banner takes the label over.
void StageView::Tween(float from, float to, float seconds) {
  eng::Text* label = m_pStageText.get();
  if (!label) return;
  auto& t = eng::Tween::Get<eng::TweenPosition>(*label->gameObject());
  t.from = {from, 0, 0};
  t.to = {to, 0, 0};
  t.duration = seconds;
  t.style = eng::TweenStyle::Once;
  t.Play();
}

void StageView::ShowLabel(bool show) {
  if (eng::Text* label = m_pStageText.get()) label->gameObject()->SetActive(show);
}

}  // namespace fight
