/*
 * Prepares the display and plays the logo once before the title. Awake applies the screen
 * settings, switches the logo image off and starts the sequence, which drives the AlphaImage and
 * polls its m_iFlag to learn when a fade is over. BuildBootScene creates the objects and links
 * them.
 */
#include "core/boot/logo.h"

#include "core/global.h"
#include "engine/instance.h"
#include "engine/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "core/fade/alpha_image.h"

namespace core {

Logo* Logo::Instance() { return eng::Registered<Logo>(); }

void Logo::Awake() {
  eng::RegisterInSceneByName(this, "Logo");
  eng::World& w = world();
  // The boot asks for 1920 x 1080 full screen; the desktop window keeps the canvas and leaves
  // full screen to the player.
  eng::Screen::SetResolution(1920, 1080, true);
  w.time().targetFrameRate = 60;
  eng::Screen::SetNeverSleep(true);
  if (AlphaImage* logo = m_pLogo.get()) logo->gameObject()->SetActive(false);
  StartRoutine(LogoSequence());
}

void Logo::OnDestroy() { eng::Unregister(this); }

// With the fades set below this lasts about 0.5 + 0.8 + 1.5 + 0.8 = 3.6 s. The handle is tested
// again after the waits because the image may be gone by then; the title is requested even without
// one.
eng::Routine Logo::LogoSequence() {
  co_await eng::WaitSeconds(0.5f);
  if (AlphaImage* logo = m_pLogo.get()) {
    logo->gameObject()->SetActive(true);  // enabling it starts the fade-in
    // A frame passes before m_iFlag is polled, so the wait does not test it in the same frame the
    // fade was started.
    co_await eng::NextFrame{};
    co_await eng::WaitUntil([this] { return !m_pLogo || m_pLogo->m_iFlag == 0; });
    co_await eng::WaitSeconds(1.5f);
    if (m_pLogo) m_pLogo->InitHide();
    co_await eng::NextFrame{};
    co_await eng::WaitUntil([this] { return !m_pLogo || m_pLogo->m_iFlag == 0; });
    if (m_pLogo) m_pLogo->gameObject()->SetActive(false);
  }
  core::Global::Instance()->InitNextScene(kTitleScene);
}

void BuildBootScene(eng::World& w) {
  eng::GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();
  eng::GameObject* logoObj = w.CreateObject("LogoImage", canvas);
  auto* img = logoObj->AddScript<eng::Image>();
  img->SetSprite("UI/logo", "logo");
  img->size = {1200, 400};
  img->preserveAspect = true;
  auto* fade = logoObj->AddScript<AlphaImage>();
  fade->m_pImg = img;
  fade->m_fAlphaSpeed = 1.25f;  // 0.8 s fades
  eng::GameObject* root = w.CreateObject("LogoScript");
  root->AddScript<Logo>()->m_pLogo = fade;
}

}  // namespace core
