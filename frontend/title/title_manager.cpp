/*
 * Runs the title scene: the intro, the menu panels, the slides between the main, character and
 * area screens, and the preview fighters. The screens move together under one root, which
 * PanelSlideRoutine shifts along x. m_bSelectFlag is the gate for clicks that start a slide or
 * leave for a fight: such a click closes it, and the slide opens it again when it ends, while a
 * change of scene leaves it closed. The usual path is StartMode, OnClickSelectCharacter,
 * ModeSelectRoutine and then InitGameStart. Update keeps the coin and diamond labels and the
 * previews' skins in step with core::Global.
 */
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
#include "core/ui_kit.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "fight/anim/frame_ani.h"
#include "fight/anim/user_ani.h"
#include "fight/fighter_templates.h"
#include "fight/user/user.h"

namespace frontend {
namespace {

// An empty handle is skipped, so callers can pass panels that were never assigned.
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
  // Everything the intro and the slides bring in later starts hidden; the intro shows the key
  // prompt and the menu, StartMode the character screen, ModeSelectRoutine the area screen.
  for (auto* o : {&m_pCharacterSelect, &m_pAnyKeyText, &m_pMenu, &m_pMiniGameMenu, &m_pOptionMenu, &m_pAreaSelect})
    SetShown(*o, false);

  if (core::Global* g = core::Global::Instance()) {
    g->InitKey();
    g->LoadMusic();
  }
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
    // m_bLabelsShown forces the first write, since the remembered value may already equal the
    // stored one and the label would then keep its initial text.
    if (!m_bLabelsShown || g->m_iCoin != m_iTempCoin) {
      m_iTempCoin = g->m_iCoin;
      if (eng::Text* t = m_pCoin.get()) t->SetText(core::FormatCount(g->GetCoin()));
    }
    if (!m_bLabelsShown || g->m_iDia != m_iTempDia) {
      m_iTempDia = g->m_iDia;
      if (eng::Text* t = m_pDia.get()) t->SetText(core::FormatCount(g->GetDia()));
    }
    m_bLabelsShown = true;
  }
  FollowSkins();
}

// ---------------------------------------------------------------- routines

eng::Routine TitleManager::TitleIntroRoutine() {
  Music("title");
  co_await eng::WaitSeconds(0.5f);
  AlphaImage* title = m_pTitle.get();
  if (title) title->gameObject()->SetActive(true);  // enabling it starts its fade-in
  co_await eng::WaitUntil([this] {
    // The handle is read again on each check because the title may be destroyed during the wait.
    // Without a title the wait ends at once and the intro goes on to the key prompt.
    AlphaImage* t = m_pTitle.get();
    return !t || t->m_iFlag == FadeScript::kIdle;
  });
  SetShown(m_pAnyKeyText, true);
  // The press that finished waiting must be a new one, so look from the next frame on.
  co_await eng::NextFrame{};
  while (!world().input().anyKeyDown()) co_await eng::NextFrame{};
  SetShown(m_pAnyKeyText, false);
  SetShown(m_pMenu, true);
  // Previews start in slot 0, and only from here on do the gated clicks have an effect.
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
  // Going forward the root travels toward smaller x, so the overshoot is subtracted; going back it
  // is added. If a forward slide should end at -2000, for example, leg 1 runs to -2380 and leg 2
  // returns to -2000.
  switch (target) {
    case kToCharacterSelect: from = kMainMenuX, to = kCharacterSelectX, over = to - 380; break;
    case kToAreaSelect: from = kCharacterSelectX, to = kAreaSelectX, over = to - 380; break;
    case kBackToMainMenu: from = kCharacterSelectX, to = kMainMenuX, over = to + 380; break;
    case kBackToCharacterSelect: from = kAreaSelectX, to = kCharacterSelectX, over = to + 380; break;
    default:
      eng::LogWarning("TitleManager: no slide to target " + std::to_string(target));
      // The caller has already closed the gate, and OnClickBackButton passes its target on
      // unchecked. Without this line an unknown target would block the gated clicks for good.
      m_bSelectFlag = true;
      co_return;
  }
  PositionStart* root = m_pRoot.get();
  if (root) root->PositionBegin({from, 0, 0}, {over, 0, 0}, 0.8f);
  // The first leg takes 0.8 seconds, which leaves 0.1 of rest before the root settles back.
  co_await eng::WaitSeconds(0.9f);
  // The root is fetched again because it may have gone during the wait.
  if ((root = m_pRoot.get())) root->PositionBegin({over, 0, 0}, {to, 0, 0}, 0.4f);
  co_await eng::WaitSeconds(0.4f);
  // The gate opens about 1.3 seconds after the slide began, when the root is due at its final
  // place. The keyboard selection also waits until now, so it does not land on a screen that is
  // still moving.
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
  // The area screen must be active before the slide ends, because SelectFirstButton ignores an
  // inactive panel. The gate is still closed from the fighter click, and the slide started here is
  // what reopens it.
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
  // Sets all five panels on every call, so whatever was open before is closed. Callers pass a
  // single true and select a button only afterwards, since a button in a hidden panel would not be
  // selected.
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
  // Clicks made while a slide or a scene change is under way are dropped here, so two slides never
  // pull at the root together.
  if (!m_bSelectFlag) return;
  m_bSelectFlag = false;
  // Survival also runs as ARCADE_MODE; m_bSurvivalMode alone tells the two apart, and
  // ModeSelectRoutine reads it later. The mode has to be set before ShowChosenFighter, which does
  // nothing in modes other than arcade and versus.
  if (core::GameMain* gm = core::GameMain::Instance()) gm->m_iGameMode = core::GameMain::ARCADE_MODE;
  SetShown(m_pCharacterSelect, true);
  Sound("click");
  Music("select");
  if (core::Global* g = core::Global::Instance()) g->m_bSurvivalMode = survival;
  ShowChosenFighter();
  StartRoutine(PanelSlideRoutine(kToCharacterSelect));
}

void TitleManager::OnClickArcadeMode() { StartMode(false); }
void TitleManager::OnClickSurvivalMode() { StartMode(true); }

void TitleManager::OnClickSelectCharacter(int fighter) {
  if (!m_bSelectFlag) return;
  m_bSelectFlag = false;
  Sound("select2");
  // Stored ahead of the routine, so the choice is in place whichever scene or screen follows.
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
  // Nothing on this path opens the gate again, so repeated clicks cannot start the game scene
  // twice.
  m_bSelectFlag = false;
  StartRoutine(GameStartRoutine());
}

// ---------------------------------------------------------------- other handlers

void TitleManager::OnClickArea(int area) {
  // Only areas up to 0 can be chosen. Area 0 is stored; area 2 shows the message and leaves the
  // earlier choice as it was. The sound plays in both cases.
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
  // Any value other than 1 counts as off, so a click on it turns the music on.
  if (g->m_iBGM == 1) {
    g->m_iBGM = 0;
    if (s) s->StopBGM();
  } else {
    g->m_iBGM = 1;
    if (s) s->PlayReBGM();
  }
  g->SaveMusic();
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
  Sound("click");  // silent when the sound was just turned off
}

void TitleManager::OnClickDifficult() {
  Sound("click");
  core::GameMain* gm = core::GameMain::Instance();
  if (!gm) return;
  // A reference, so the step changes GameMain's own field, which DifficultText polls for its
  // label.
  int& d = gm->m_iDifficult;
  // Each click goes one step down from EASY and wraps from VERYHARD back to EASY. A value outside
  // that range is not changed, though it is still saved.
  if (d == core::GameMain::_DIFFICULT_VERYHARD)
    d = core::GameMain::_DIFFICULT_EASY;
  else if (d > core::GameMain::_DIFFICULT_VERYHARD && d <= core::GameMain::_DIFFICULT_EASY)
    --d;
  if (core::Global* g = core::Global::Instance()) g->SaveDifficult();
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
  // One fighter stands in the middle, in the current slot, and a new pick replaces it.
  if (mode == core::GameMain::ARCADE_MODE || mode == core::GameMain::VS_MODE) {
    AddUser(m_iSelectSun, {0, kPreviewY, 0}, fighter);
  } else if (mode == core::GameMain::TAG_MODE) {
    // Tag picks alternate: the first goes to slot 0 at x -100, the second to slot 1 at x 100, and
    // a third replaces the first.
    AddUser(m_iSelectSun, {m_iSelectSun == 0 ? -100.0f : 100.0f, kPreviewY, 0}, fighter);
    m_iSelectSun = m_iSelectSun == 0 ? 1 : 0;
  }
}

std::string TitleManager::PreviewPath(int fighter) const {
  // An empty path means there is no preview; AddUser relies on this for fighter numbers outside
  // the table.
  if (fighter < 0 || fighter >= static_cast<int>(m_szCharPath.size())) return {};
  const std::string& own = m_szCharPath[fighter];
  const core::Global* g = core::Global::Instance();
  const int skin = g ? g->IsSkinEquip(fighter) : -1;
  // Skin 0 is a real skin; only a negative number means none. A skin without a template falls back
  // to the fighter's own path, so the preview still appears.
  if (skin < 0) return own;
  std::string skinned = fight::FighterSkinTemplate(own, skin);
  return skinned.empty() ? own : skinned;
}

void TitleManager::RemovePreview(int slot) {
  eng::GameObject* old = m_pSelectChar[slot].get();
  if (!old) return;
  // The fighter's ground shadow stands apart from it in the scene.
  if (fight::User* u = old->GetScript<fight::User>())
    if (eng::GameObject* shadow = u->m_pShadowObj.get()) world().Destroy(shadow);
  world().Destroy(old);
  // Clearing the handle makes the slot read as empty at once, whenever the engine carries out the
  // removal.
  m_pSelectChar[slot] = {};
}

void TitleManager::AddUser(int slot, eng::Vec3 position, int fighter) {
  if (slot < 0 || slot >= static_cast<int>(m_pSelectChar.size())) return;
  // The slot records its fighter before anything can fail, and its path as soon as one is known. A
  // failed build leaves no object in the slot, so FollowSkins passes over it instead of trying
  // again every frame.
  m_iSlotFighter[slot] = fighter;
  m_szSlotPath[slot].clear();
  RemovePreview(slot);
  // The view lets go of the old fighter here, so an early return below leaves an empty picture and
  // not a stale one.
  if (FighterPreview* view = m_pPreviewView[slot].get()) view->Show(nullptr);
  const std::string path = PreviewPath(fighter);
  if (path.empty()) {
    eng::LogWarning("TitleManager: no preview for fighter " + std::to_string(fighter));
    return;
  }
  m_szSlotPath[slot] = path;
  // An equipped skin together with the plain path means that PreviewPath fell back.
  if (const core::Global* g = core::Global::Instance(); g && g->IsSkinEquip(fighter) >= 0 && path == m_szCharPath[fighter])
    eng::LogInfo("TitleManager: fighter " + std::to_string(fighter) + " has no skin " +
                 std::to_string(g->IsSkinEquip(fighter)) + "; the preview wears none");
  eng::GameObject* made = eng::Resources::Instantiate(world(), path, m_pPreviewParent.get());
  if (!made) return;  // logged by the resources
  made->localPosition = position;
  made->localScale = {1, 1, 1};
  if (fight::User* u = made->GetScript<fight::User>()) {
    u->SetInfo(position.x, position.y, position.z, 0, fighter, 1, 0);
    // Its first picture at once, so the preview is not blank until its first step.
    u->m_pAni->PlayLoop(0);
    if (fight::UserAni* view = u->m_pUserSpr.get()) view->DrawUser(*u->m_pAni, u->m_iDir);
  }
  m_pSelectChar[slot] = made;
  // Show copies the fighter's sprite immediately, so it must come after DrawUser has given the
  // fighter its first picture.
  if (FighterPreview* view = m_pPreviewView[slot].get()) view->Show(made);
}

void TitleManager::ShowChosenFighter() {
  const core::Global* g = core::Global::Instance();
  if (!g || !g->GetSelectChar(g->m_iSelectCharacter)) return;
  const core::GameMain* gm = core::GameMain::Instance();
  const int mode = gm ? gm->m_iGameMode : 0;
  if (mode != core::GameMain::ARCADE_MODE && mode != core::GameMain::VS_MODE) return;
  // Builds only when the slot holds another fighter or none. Returning to the screen with the same
  // choice keeps the existing preview, while an earlier failed build is tried again.
  if (m_iSlotFighter[m_iSelectSun] != g->m_iSelectCharacter || !m_pSelectChar[m_iSelectSun])
    AddSelectChar(g->m_iSelectCharacter);
}

void TitleManager::FollowSkins() {
  for (size_t slot = 0; slot < m_pSelectChar.size(); ++slot) {
    eng::GameObject* made = m_pSelectChar[slot].get();
    if (!made) continue;
    const int fighter = m_iSlotFighter[slot];
    // Comparing paths catches a skin being put on, changed or taken off. AddUser stores the new
    // path, so the next frame finds them equal and one change causes one rebuild. A skin without a
    // template resolves to the plain path and causes none. The new preview takes over the old
    // one's position.
    if (PreviewPath(fighter) != m_szSlotPath[slot]) AddUser(static_cast<int>(slot), made->localPosition, fighter);
  }
}

// ---------------------------------------------------------------- labels and keyboard

void TitleManager::SelectFirstButton(eng::GameObject* panel) {
  // A panel hidden again in the meantime must not take the keyboard selection.
  if (!panel || !panel->activeInHierarchy()) return;
  for (eng::Button* b : panel->GetScriptsInChildren<eng::Button>())
    if (b->IsInteractable()) {
      b->Select();
      return;
    }
}

}  // namespace frontend
