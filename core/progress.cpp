/*
 * Builds the busy overlay on demand and turns its spinner. Show switches the overlay object on or
 * off, and switching it on enables ProgressBar, whose OnEnable starts the turning routine.
 * Instance, Awake and Show go through EnsureOverlay, so it does not matter which comes first.
 */
#include "core/progress.h"

#include <cmath>

#include "engine/instance.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace core {

// ---------------------------------------------------------------- spinner

void ProgressBar::OnEnable() {
  if (!m_pSprite) {
    eng::LogWarning("ProgressBar on '" + gameObject()->name + "' has no image to turn");
    return;
  }
  StartRoutine(SpinnerRoutine());
}

eng::Routine ProgressBar::SpinnerRoutine() {
  for (;;) {
    co_await eng::WaitSeconds(kStepTime);
    // The handle is read again after each wait, because the image may be destroyed meanwhile; the
    // routine then ends.
    eng::Image* img = m_pSprite.get();
    if (!img) co_return;
    // Kept within one turn, so hours of waiting do not wear the angle's precision away.
    eng::GameObject* o = img->gameObject();
    // From 0 the angle steps down to -337.5; the sixteenth step reaches -360, which fmod turns
    // into zero.
    o->localRotation = std::fmod(o->localRotation + kStepAngle, 360.0f);
  }
}

// ---------------------------------------------------------------- overlay

Progress* Progress::Instance() {
  Progress* p = eng::FoundOrCreated<Progress>("Progress", eng::Lifetime::Surviving);
  if (!p) return nullptr;
  p->EnsureOverlay();
  return p;
}

void Progress::Awake() {
  if (!eng::RegisterSurviving(this)) {
    if (eng::GameObject* o = m_pProgressBar.get()) o->SetActive(false);
    return;
  }
  EnsureOverlay();
}

void Progress::OnEnable() {
  if (IsDestroyed()) return;
  if (eng::GameObject* o = m_pProgressBar.get()) o->SetActive(false);
}

void Progress::EnsureOverlay() {
  if (m_bOverlayChecked) return;
  // Set before any work, so this runs once: an overlay destroyed later is not rebuilt, and Show
  // then only logs a warning.
  m_bOverlayChecked = true;
  if (m_pProgressBar) return;
  eng::World& w = world();
  eng::GameObject* self = gameObject();
  if (!self->GetScript<eng::Canvas>()) self->AddScript<eng::Canvas>()->sortingOrder = kSortingOrder;
  eng::GameObject* overlay = w.CreateObject("ProgressBar", self);
  overlay->SetActive(false);
  // The dim layer takes the pointer, so nothing under it is pressed while the operation runs.
  auto* dim = overlay->AddScript<eng::Image>();
  dim->size = {1920, 1080};
  dim->SetColor({0, 0, 0, 0.45f});
  eng::GameObject* spinner = w.CreateObject("Spinner", overlay);
  auto* img = spinner->AddScript<eng::Image>();
  img->SetSprite("UI/ui", "spinner");
  img->size = {160, 160};
  img->raycastTarget = false;
  // The image is handed over while the overlay is still inactive, because ProgressBar::OnEnable
  // starts no routine without one.
  overlay->AddScript<ProgressBar>()->m_pSprite = img;
  m_pProgressBar = overlay;
}

void Progress::Show(bool on) {
  EnsureOverlay();
  if (eng::GameObject* o = m_pProgressBar.get())
    o->SetActive(on);
  else
    eng::LogWarning("Progress: no overlay to show");
}

bool Progress::IsShown() const {
  const eng::GameObject* o = m_pProgressBar.get();
  return o && o->activeInHierarchy();
}

}  // namespace core
