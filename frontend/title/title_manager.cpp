#include "core/scene_names.h"
#include "frontend/title/title_manager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ad_manager.h"
#include "core/game_main.h"
#include "core/global.h"
#include "core/http.h"
#include "core/msg_box.h"
#include "core/progress.h"
#include "core/sound_manager.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "fight/user/user.h"

namespace frontend {
namespace {

void SetShown(const eng::Handle<eng::GameObject>& o, bool on) {
  if (eng::GameObject* g = o.get()) g->SetActive(on);
}

void Sound(const char* name) {
  if (core::SoundManager* s = core::SoundManager::Instance()) s->PlaySound(name, false);
}

void Music(const char* name) {
  if (core::SoundManager* s = core::SoundManager::Instance()) s->PlayBGM(name, 1);
}

void Message(const char* key) {
  if (core::MsgBox* m = core::MsgBox::Instance()) m->ShowMsg(core::Global::GetLocalizedString("UITexts", key));
}

void NextScene(const char* name) {
  if (core::Global* g = core::Global::Instance()) g->InitNextScene(name);
}

}  // namespace

TitleManager* TitleManager::Instance() { return eng::Registered<TitleManager>(); }

void TitleManager::Awake() {
  eng::RegisterInScene(this, "TitleManager");
  eng::World& w = world();
  eng::Screen::SetResolution(1920, 1080, true);
  w.time().targetFrameRate = 60;
  eng::Screen::SetNeverSleep(true);

  if (AlphaImage* logo = m_pLogo.get()) logo->gameObject()->SetActive(false);
  if (AlphaImage* title = m_pTitle.get()) title->gameObject()->SetActive(false);
  for (auto* o : {&m_pCharacterSelect, &m_pAnyKeyText, &m_pMenu, &m_pMiniGameMenu, &m_pOptionMenu, &m_pAreaSelect})
    SetShown(*o, false);

  if (core::Global* g = core::Global::Instance()) {
    g->InitKey();
    g->LoadMusic();
  }
  RefreshOptionLabels();
  StartRoutine(TitleIntroRoutine());

  if (core::AdManager* ad = core::AdManager::Instance()) {
    ad->Init();
    ad->ShowBanner(true);
  }
}

void TitleManager::OnEnable() {
  // The main menu comes into view; the sub-panels start closed.
  if (PositionStart* root = m_pRoot.get()) root->PositionBegin({0, 0, 0}, {0, 0, 0}, 0.1f);
  for (auto* o : {&m_pMiniGameMenu, &m_pOptionMenu, &m_pMenuCharacter, &m_pMenuShop}) SetShown(*o, false);
}

void TitleManager::OnDestroy() { eng::Unregister(this); }

void TitleManager::Update() {
  // Only a change of the stored value rewrites a label: a purchase, an exchange or a loaded save
  // shows at once, and nothing is formatted on a quiet frame.
  if (core::Global* g = core::Global::Instance()) {
    if (!m_bLabelsShown || g->m_iCoin != m_iTempCoin) {
      m_iTempCoin = g->m_iCoin;
      if (eng::Text* t = m_pCoin.get()) t->SetText(std::to_string(g->GetCoin()));
    }
    if (!m_bLabelsShown || g->m_iDia != m_iTempDia) {
      m_iTempDia = g->m_iDia;
      if (eng::Text* t = m_pDia.get()) t->SetText(std::to_string(g->GetDia()));
    }
    m_bLabelsShown = true;
  }
  ProcMenuNavigation();
}

// ---------------------------------------------------------------- routines

eng::Routine TitleManager::TitleIntroRoutine() {
  Music("title");
  co_await eng::WaitSeconds(0.5f);
  AlphaImage* title = m_pTitle.get();
  if (title) title->gameObject()->SetActive(true);  // enabling it starts its fade-in
  co_await eng::WaitUntil([this] {
    AlphaImage* t = m_pTitle.get();
    return !t || t->m_iFlag == FadeScript::kIdle;
  });
  SetShown(m_pAnyKeyText, true);
  // The press that finished waiting must be a new one, so look from the next frame on.
  co_await eng::NextFrame{};
  while (!world().input().anyKeyDown()) co_await eng::NextFrame{};
  SetShown(m_pAnyKeyText, false);
  SetShown(m_pMenu, true);
  m_iSelectSun = 0;
  m_bSelectFlag = true;
  Sound("click");
  // The keyboard selection comes a frame later, so the key that opened the menu (Return or
  // Space) does not also press its first button.
  co_await eng::NextFrame{};
  SelectFirstButton(m_pMenu.get());
}

eng::Routine TitleManager::PanelSlideRoutine(int target) {
  // Leg 1 overshoots the screen by 380 units, leg 2 settles back.
  float from = 0, over = 0, to = 0;
  switch (target) {
    case kToCharacterSelect: from = kMainMenuX, to = kCharacterSelectX, over = to - 380; break;
    case kToAreaSelect: from = kCharacterSelectX, to = kAreaSelectX, over = to - 380; break;
    case kBackToMainMenu: from = kCharacterSelectX, to = kMainMenuX, over = to + 380; break;
    case kBackToCharacterSelect: from = kAreaSelectX, to = kCharacterSelectX, over = to + 380; break;
    default:
      eng::LogWarning("TitleManager: no slide to target " + std::to_string(target));
      m_bSelectFlag = true;
      co_return;
  }
  PositionStart* root = m_pRoot.get();
  if (root) root->PositionBegin({from, 0, 0}, {over, 0, 0}, 0.8f);
  co_await eng::WaitSeconds(0.9f);
  if ((root = m_pRoot.get())) root->PositionBegin({over, 0, 0}, {to, 0, 0}, 0.4f);
  co_await eng::WaitSeconds(0.4f);
  m_bSelectFlag = true;
  if (target == kToCharacterSelect || target == kBackToCharacterSelect)
    SelectFirstButton(m_pCharacterSelect.get());
  else if (target == kToAreaSelect)
    SelectFirstButton(m_pAreaSelect.get());
  else
    SelectFirstButton(m_pMenu.get());
}

eng::Routine TitleManager::ModeSelectRoutine() {
  co_await eng::WaitSeconds(1.0f);
  core::Global* g = core::Global::Instance();
  if (g && g->m_bSurvivalMode) {
    NextScene(core::kSurvivalScene);  // the gate stays closed: the scene is leaving
    co_return;
  }
  SetShown(m_pAreaSelect, true);
  StartRoutine(PanelSlideRoutine(kToAreaSelect));
}

eng::Routine TitleManager::GameStartRoutine() {
  Sound("select2");
  co_await eng::WaitSeconds(1.0f);
  if (core::Global* g = core::Global::Instance()) {
    g->m_iContinueCount = 0;
    g->m_iContinueCountMax = 10;
  }
  NextScene(core::kGameScene);
}

eng::Routine TitleManager::ServerSaveRoutine() {
  if (core::Progress* p = core::Progress::Instance()) p->Show(true);
  co_await eng::WaitSeconds(1.0f);
  if (core::Http* h = core::Http::Instance()) h->Save();
}

eng::Routine TitleManager::ServerLoadRoutine() {
  if (core::Progress* p = core::Progress::Instance()) p->Show(true);
  co_await eng::WaitSeconds(1.0f);
  if (core::Http* h = core::Http::Instance()) h->Load();
}

// ---------------------------------------------------------------- panel switches

void TitleManager::ShowPanels(bool menu, bool miniGame, bool option, bool character, bool shop) {
  SetShown(m_pMenu, menu);
  SetShown(m_pMiniGameMenu, miniGame);
  SetShown(m_pOptionMenu, option);
  SetShown(m_pMenuCharacter, character);
  SetShown(m_pMenuShop, shop);
  Sound("click");
}

void TitleManager::OnClickMiniGameMenu() {
  ShowPanels(false, true, false, false, false);
  SelectFirstButton(m_pMiniGameMenu.get());
}
void TitleManager::OnClickOptionMenu() {
  ShowPanels(false, false, true, false, false);
  RefreshOptionLabels();
  SelectFirstButton(m_pOptionMenu.get());
}
void TitleManager::OnClickCharacterMenu() {
  ShowPanels(false, false, false, true, false);
  SelectFirstButton(m_pMenuCharacter.get());
}
void TitleManager::OnClickShopMenu() {
  ShowPanels(false, false, false, false, true);
  SelectFirstButton(m_pMenuShop.get());
}
void TitleManager::OnClickMenuBack() {
  ShowPanels(true, false, false, false, false);
  SelectFirstButton(m_pMenu.get());
}

// ---------------------------------------------------------------- gated

void TitleManager::StartMode(bool survival) {
  if (!m_bSelectFlag) return;
  m_bSelectFlag = false;
  if (core::GameMain* gm = core::GameMain::Instance()) gm->m_iGameMode = core::GameMain::ARCADE_MODE;
  SetShown(m_pCharacterSelect, true);
  Sound("click");
  Music("select");
  if (core::Global* g = core::Global::Instance()) g->m_bSurvivalMode = survival;
  StartRoutine(PanelSlideRoutine(kToCharacterSelect));
}

void TitleManager::OnClickArcadeMode() { StartMode(false); }
void TitleManager::OnClickSurvivalMode() { StartMode(true); }

void TitleManager::OnClickSelectCharacter(int fighter) {
  if (!m_bSelectFlag) return;
  m_bSelectFlag = false;
  Sound("select2");
  if (core::Global* g = core::Global::Instance()) g->m_iSelectCharacter = fighter;
  StartRoutine(ModeSelectRoutine());
}

void TitleManager::OnClickBackButton(int target) {
  if (!m_bSelectFlag) return;
  m_bSelectFlag = false;
  Sound("click");
  StartRoutine(PanelSlideRoutine(target));
}

void TitleManager::InitGameStart() {
  if (!m_bSelectFlag) return;
  m_bSelectFlag = false;
  StartRoutine(GameStartRoutine());
}

// ---------------------------------------------------------------- other handlers

void TitleManager::OnClickArea(int area) {
  if (area <= 0) {
    if (core::Global* g = core::Global::Instance()) g->m_iSelectArea = area;
  } else {
    Message("inready");
  }
  Sound("select1");
}

void TitleManager::OnClickRacing() {
  Sound("select2");
  NextScene(core::kRaceScene);
}

void TitleManager::OnClickCoinDrop() {
  Sound("select2");
  NextScene(core::kCoinDropScene);
}

void TitleManager::OnClickRanking() {
  Sound("select2");
  Message("inready");
}

void TitleManager::OnClickSave() {
  Sound("select2");
  if (core::MsgBox* m = core::MsgBox::Instance())
    m->ShowQuestionPopup(core::Global::GetLocalizedString("UITexts", "save?"), core::MsgBox::kQuestionCloudSave);
}

void TitleManager::OnClickLoad() {
  Sound("select2");
  if (core::MsgBox* m = core::MsgBox::Instance())
    m->ShowQuestionPopup(core::Global::GetLocalizedString("UITexts", "load?"), core::MsgBox::kQuestionCloudLoad);
}

void TitleManager::OnClickBgmButton() {
  core::Global* g = core::Global::Instance();
  if (!g) return;
  core::SoundManager* s = core::SoundManager::Instance();
  if (g->m_iBGM == 1) {
    g->m_iBGM = 0;
    if (s) s->StopBGM();
  } else {
    g->m_iBGM = 1;
    if (s) s->PlayReBGM();
  }
  g->SaveMusic();
  RefreshOptionLabels();
  Sound("click");
}

void TitleManager::OnClickSoundButton() {
  core::Global* g = core::Global::Instance();
  if (!g) return;
  if (g->m_iSOUND == 1) {
    g->m_iSOUND = 0;
    if (core::SoundManager* s = core::SoundManager::Instance()) s->StopAllSound();
  } else {
    g->m_iSOUND = 1;
  }
  g->SaveMusic();
  RefreshOptionLabels();
  Sound("click");  // silent when the sound was just turned off
}

void TitleManager::OnClickDifficult() {
  Sound("click");
  core::GameMain* gm = core::GameMain::Instance();
  if (!gm) return;
  int& d = gm->m_iDifficult;
  if (d == core::GameMain::_DIFFICULT_VERYHARD)
    d = core::GameMain::_DIFFICULT_EASY;
  else if (d > core::GameMain::_DIFFICULT_VERYHARD && d <= core::GameMain::_DIFFICULT_EASY)
    --d;
  if (core::Global* g = core::Global::Instance()) g->SaveDifficult();
  RefreshOptionLabels();
}

void TitleManager::OnClickGameQuit() {
  if (eng::Platform* p = eng::Platform::Current()) {
    eng::LogInfo("TitleManager: quit asked");
    p->RequestQuit();
  } else {
    eng::LogInfo("TitleManager: quit asked, but there is no platform to quit");
  }
}

void TitleManager::AddSelectChar(int fighter) {
  core::GameMain* gm = core::GameMain::Instance();
  const int mode = gm ? gm->m_iGameMode : 0;
  if (mode == core::GameMain::ARCADE_MODE || mode == core::GameMain::VS_MODE) {
    AddUser(m_iSelectSun, {0, kPreviewY, 0}, fighter);
  } else if (mode == core::GameMain::TAG_MODE) {
    AddUser(m_iSelectSun, {m_iSelectSun == 0 ? -100.0f : 100.0f, kPreviewY, 0}, fighter);
    m_iSelectSun = m_iSelectSun == 0 ? 1 : 0;
  }
}

void TitleManager::AddUser(int slot, eng::Vec3 position, int fighter) {
  if (slot < 0 || slot >= static_cast<int>(m_pSelectChar.size())) return;
  m_iSlotFighter[slot] = fighter;
  if (eng::GameObject* old = m_pSelectChar[slot].get()) world().Destroy(old);
  m_pSelectChar[slot] = {};
  if (fighter < 0 || fighter >= static_cast<int>(m_szCharPath.size())) {
    eng::LogWarning("TitleManager: no preview for fighter " + std::to_string(fighter));
    return;
  }
  eng::GameObject* made = eng::Resources::Instantiate(world(), m_szCharPath[fighter], m_pPreviewParent.get());
  if (!made) return;  // logged by the resources
  made->localPosition = position;
  made->localScale = {1, 1, 1};
  if (fight::User* u = made->GetScript<fight::User>()) u->SetInfo(position.x, position.y, position.z, 0, fighter, 1, 0);
  m_pSelectChar[slot] = made;
}

// ---------------------------------------------------------------- labels and keyboard

std::string TitleManager::DifficultName(int difficult) {
  switch (difficult) {
    case core::GameMain::_DIFFICULT_EASY: return "EASY";
    case core::GameMain::_DIFFICULT_NORMAL: return "NORMAL";
    case core::GameMain::_DIFFICULT_HARD: return "HARD";
    case core::GameMain::_DIFFICULT_VERYHARD: return "VERY HARD";
    default: return "LEVEL " + std::to_string(difficult);
  }
}

void TitleManager::RefreshOptionLabels() {
  core::Global* g = core::Global::Instance();
  if (!g) return;
  if (eng::Text* t = m_pBgmLabel.get()) t->SetText(g->m_iBGM == 1 ? "MUSIC ON" : "MUSIC OFF");
  if (eng::Text* t = m_pSoundLabel.get()) t->SetText(g->m_iSOUND == 1 ? "SOUND ON" : "SOUND OFF");
  if (eng::Text* t = m_pDifficultLabel.get())
    if (core::GameMain* gm = core::GameMain::Instance()) t->SetText(DifficultName(gm->m_iDifficult));
}

void TitleManager::SelectFirstButton(eng::GameObject* panel) {
  if (!panel || !panel->activeInHierarchy()) return;
  for (eng::Button* b : panel->GetScriptsInChildren<eng::Button>())
    if (b->IsInteractable()) {
      b->Select();
      return;
    }
}

void TitleManager::ProcMenuNavigation() {
  eng::Input& in = world().input();
  const eng::Vec2 move = in.movement();
  int step = 0;
  const bool held = std::fabs(move.x) > 0.5f || std::fabs(move.y) > 0.5f;
  if (held && !m_bNavHeld) step = (move.y > 0.5f || move.x < -0.5f) ? -1 : 1;
  m_bNavHeld = held;

  eng::EventSystem& es = eng::EventSystem::Ensure(world());
  // The pad's A button presses the selected button, as Return does.
  if (in.GetKeyDown(eng::KeyCode::JoystickButton0))
    if (auto* b = dynamic_cast<eng::Button*>(es.selected())) b->Click();
  if (step == 0) return;

  // Candidates: a popup's buttons when one is up, else the shown buttons of the screen in view.
  std::vector<eng::Button*> buttons;
  if (core::MsgBox* m = core::MsgBox::Instance())
    for (eng::Button* b : m->gameObject()->GetScriptsInChildren<eng::Button>())
      if (b->IsInteractable()) buttons.push_back(b);
  if (buttons.empty())
    for (eng::Button* b : world().FindScripts<eng::Button>())
      if (b->IsInteractable() && std::fabs(b->gameObject()->position().x) < 960) buttons.push_back(b);
  if (buttons.empty()) return;
  std::stable_sort(buttons.begin(), buttons.end(), [](eng::Button* a, eng::Button* b) {
    const eng::Vec3 pa = a->gameObject()->position(), pb = b->gameObject()->position();
    if (std::fabs(pa.y - pb.y) > 1) return pa.y > pb.y;
    return pa.x < pb.x;
  });
  auto it = std::find(buttons.begin(), buttons.end(), es.selected());
  int index = 0;
  if (it != buttons.end()) {
    const int n = static_cast<int>(buttons.size());
    index = ((static_cast<int>(it - buttons.begin()) + step) % n + n) % n;
  }
  buttons[index]->Select();
}

}  // namespace frontend
