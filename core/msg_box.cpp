#include "core/msg_box.h"

#include "core/ui_kit.h"

#include <utility>

#include "core/global.h"
#include "core/sound_manager.h"
#include "engine/instance.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/world.h"

namespace core {
namespace {

constexpr const char* kAtlas = kUiKitAtlas;
constexpr eng::Vec2 kFrameSize{900, 520};
constexpr float kButtonY = -165;
constexpr float kButtonX = 175;
constexpr float kButtonWidth = 300;
// Three buttons in a row: narrower, so the row stays inside the frame with room between them.
constexpr float kButtonX3 = 290;
constexpr float kButtonWidth3 = 270;

eng::Text* PopupLabel(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                    float fontSize, eng::Color color, const std::string& text) {
  return core::AddLabel(w, parent, name, at, size, fontSize, color, text, {.wrap = true});
}

// A popup: a dim layer over the whole screen (it also keeps the scene's controls from being
// pressed through it), the kit's popup frame and a title in the frame's header band.
eng::GameObject* AddPopup(eng::World& w, eng::GameObject* parent, const std::string& name, const std::string& title) {
  eng::GameObject* root = w.CreateObject(name, parent);
  auto* dim = root->AddScript<eng::Image>();
  dim->size = {1920, 1080};
  dim->SetColor({0, 0, 0, 0.55f});
  eng::GameObject* frame = w.CreateObject(name + "Frame", root);
  auto* img = frame->AddScript<eng::Image>();
  img->SetSprite(kAtlas, "popup_frame");
  img->size = kFrameSize;
  eng::Text* t = PopupLabel(w, root, name + "Title", {0, kFrameSize.y / 2 - 39, 0}, {kFrameSize.x - 80, 60}, 40, kInk, title);
  t->bold = true;
  t->wrap = false;
  return root;
}

eng::GameObject* AddButton(eng::World& w, eng::GameObject* parent, const std::string& name, const std::string& label,
                           float x, std::function<void()> onClick) {
  eng::Button* b = AddCaptionButton(w, parent, name, {x, kButtonY, 0}, {kButtonWidth, 110}, label, 40);
  b->SetOnClick(std::move(onClick));
  return b->gameObject();
}

void PlaceButton(eng::GameObject* o, float x, float width) {
  if (!o) return;
  o->localPosition.x = x;
  if (auto* img = o->GetScript<eng::Image>()) img->size.x = width;
  if (eng::Text* t = CaptionOf(o->GetScript<eng::Button>())) t->size.x = width - 20;
}

}  // namespace

MsgBox* MsgBox::Instance() {
  MsgBox* m = eng::FoundOrCreated<MsgBox>("MsgBox", eng::Lifetime::Surviving);
  if (!m) return nullptr;
  // One placed inactive in a scene has not woken; it must still be able to show a message.
  m->EnsurePanels();
  return m;
}

void MsgBox::Awake() {
  if (!eng::RegisterSurviving(this)) {
    // Its prepared panels would stay on screen with buttons that lead nowhere.
    HideAll();
    return;
  }
  EnsurePanels();
  // Global's own messages (the purchase results) come here; looked up at each message, so a
  // message box made later still gets them.
  if (Global* g = Global::Instance())
    g->SetMessageSink([](const std::string& text) {
      if (MsgBox* m = MsgBox::Instance()) m->ShowMsg(text);
    });
}

void MsgBox::OnEnable() {
  if (IsDestroyed()) return;
  HideAll();
}

void MsgBox::EnsurePanels() {
  if (m_bPanelsChecked) return;
  m_bPanelsChecked = true;
  if (!m_pRoot && !m_pBuyPopup && !m_pContinuePopup && !m_pQuestionPopup) {
    BuildPanels();
    HideAll();
  }
}

void MsgBox::BuildPanels() {
  eng::World& w = world();
  eng::GameObject* self = gameObject();
  if (!self->GetScript<eng::Canvas>()) self->AddScript<eng::Canvas>()->sortingOrder = kSortingOrder;
  // A button leads to its handler only while this message box lives.
  eng::Handle<MsgBox> me(this);
  auto call = [me](void (MsgBox::*handler)()) {
    return [me, handler] {
      if (MsgBox* m = me.get()) (m->*handler)();
    };
  };

  // Later siblings draw on top: the plain message comes last, as it answers the others.
  eng::GameObject* buy = AddPopup(w, self, "BuyPopup", "PURCHASE");
  PopupLabel(w, buy, "BuyText", {0, 25, 0}, {780, 240}, 40, kCloud, "Do you want to buy this item?");
  AddButton(w, buy, "BuyOkButton", "BUY", -kButtonX, call(&MsgBox::OnClickOkButton));
  AddButton(w, buy, "BuyCancelButton", "CANCEL", kButtonX, call(&MsgBox::OnClickCancelButton));
  m_pBuyPopup = buy;

  eng::GameObject* cont = AddPopup(w, self, "ContinuePopup", "CONTINUE?");
  const char* offers[2] = {"Watch a video to get back up and keep fighting!", "Get back up and keep fighting!"};
  for (int i = 0; i < 2; ++i) {
    eng::GameObject* panel = w.CreateObject("ContinuePanel" + std::to_string(i), cont);
    PopupLabel(w, panel, "ContinueOffer" + std::to_string(i), {0, 70, 0}, {780, 120}, 40, kCloud, offers[i]);
    eng::Text* count = PopupLabel(w, panel, "ContinueCount" + std::to_string(i), {0, -35, 0}, {400, 70}, 52, kGold, "");
    count->bold = true;
    m_pContinuePanel[static_cast<size_t>(i)] = panel;
    m_szContinue[static_cast<size_t>(i)] = count;
  }
  m_pContinueOkButton = AddButton(w, cont, "ContinueButton", "CONTINUE", -kButtonX, call(&MsgBox::OnClickContinueButton));
  // Between the two: the popup selects its first button, so Return still takes the plain continue.
  m_pContinueAdButton = AddButton(w, cont, "ContinueAdButton", Global::GetLocalizedString("UITexts", "continuead"), 0,
                                  call(&MsgBox::OnClickContinueAdButton));
  m_pContinueCancelButton =
      AddButton(w, cont, "ContinueCancelButton", "GIVE UP", kButtonX, call(&MsgBox::OnClickContinueCancelButton));
  // No screen under a fight walks its buttons: the arrows move between this popup's own.
  cont->AddScript<KeyNavigator>();
  m_pContinuePopup = cont;

  eng::GameObject* question = AddPopup(w, self, "QuestionPopup", "CONFIRM");
  m_szQuestionText = PopupLabel(w, question, "QuestionText", {0, 25, 0}, {780, 240}, 40, kCloud, "");
  AddButton(w, question, "QuestionOkButton", "OK", -kButtonX, call(&MsgBox::OnClickQuestionOkButton));
  AddButton(w, question, "QuestionCancelButton", "CANCEL", kButtonX, call(&MsgBox::OnClickQuestionCancelButton));
  m_pQuestionPopup = question;

  eng::GameObject* msg = AddPopup(w, self, "MsgPanel", "NOTICE");
  m_szSubject = PopupLabel(w, msg, "MsgSubject", {0, 25, 0}, {780, 240}, 40, kCloud, "");
  AddButton(w, msg, "MsgYesButton", "OK", 0, call(&MsgBox::OnClickYesButton));
  m_pRoot = msg;
}

void MsgBox::HideAll() {
  for (const auto* panel : {&m_pRoot, &m_pBuyPopup, &m_pContinuePopup, &m_pQuestionPopup})
    if (eng::GameObject* o = panel->get()) o->SetActive(false);
}

void MsgBox::Show(const eng::Handle<eng::GameObject>& panel, bool on, const char* what) {
  if (eng::GameObject* o = panel.get()) {
    o->SetActive(on);
    // The first button takes the keyboard, so Return answers a popup without the mouse.
    if (on)
      if (auto* b = o->GetScriptInChildren<eng::Button>()) b->Select();
  } else
    eng::LogWarning(std::string("MsgBox: no ") + what + " panel to " + (on ? "show" : "hide"));
}

void MsgBox::ClickSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySound("click");
}

// ---------------------------------------------------------------- showing

void MsgBox::ShowMsg(const std::string& text) {
  EnsurePanels();
  if (eng::Text* t = m_szSubject.get())
    t->SetText(text);
  else
    eng::LogInfo("Message: " + text);  // no label to show it in; the text at least is kept
  Show(m_pRoot, true, "message");
}

void MsgBox::ShowBuyPopup() {
  EnsurePanels();
  Show(m_pBuyPopup, true, "purchase");
}

std::string MsgBox::FormatContinueCount(int used, int max) {
  return "(" + std::to_string(used) + "/" + std::to_string(max) + ")";
}

void MsgBox::ShowContinuePopup() {
  EnsurePanels();
  if (eng::GameObject* p = m_pContinuePanel[0].get()) p->SetActive(false);
  if (eng::Text* t = m_szContinue[0].get()) t->gameObject()->SetActive(false);
  if (eng::GameObject* p = m_pContinuePanel[1].get()) p->SetActive(true);
  if (eng::Text* t = m_szContinue[1].get()) {
    t->gameObject()->SetActive(true);
    const Global* g = Global::Instance();
    t->SetText(FormatContinueCount(g ? g->m_iContinueCount : 0, g ? g->m_iContinueCountMax : 0));
  }
  LayOutContinueButtons(m_continueAd.Usable());
  Show(m_pContinuePopup, true, "continue");
}

void MsgBox::LayOutContinueButtons(bool withAd) {
  eng::GameObject* ad = m_pContinueAdButton.get();
  if (ad) ad->SetActive(withAd);
  if (ad && withAd) {
    PlaceButton(m_pContinueOkButton.get(), -kButtonX3, kButtonWidth3);
    PlaceButton(ad, 0, kButtonWidth3);
    PlaceButton(m_pContinueCancelButton.get(), kButtonX3, kButtonWidth3);
  } else {
    PlaceButton(m_pContinueOkButton.get(), -kButtonX, kButtonWidth);
    PlaceButton(m_pContinueCancelButton.get(), kButtonX, kButtonWidth);
  }
}

void MsgBox::ShowQuestionPopup(const std::string& text, int type) {
  EnsurePanels();
  if (eng::Text* t = m_szQuestionText.get()) t->SetText(text);
  m_iMsgType = type;
  Show(m_pQuestionPopup, true, "question");
}

// ---------------------------------------------------------------- buttons

void MsgBox::OnClickYesButton() {
  ClickSound();
  if (eng::Text* t = m_szSubject.get()) t->SetText("");
  Show(m_pRoot, false, "message");
  ShowNextNotice();
}

void MsgBox::OnClickOkButton() {
  ClickSound();
  Show(m_pBuyPopup, false, "purchase");
  if (Global* g = Global::Instance()) g->CheckBuyItem();
}

void MsgBox::OnClickCancelButton() {
  ClickSound();
  Show(m_pBuyPopup, false, "purchase");
}

void MsgBox::OnClickContinueButton() {
  ClickSound();
  Show(m_pContinuePopup, false, "continue");
  m_continue.Call("the continue");
  if (Global* g = Global::Instance()) g->m_iContinueCount += 1;
}

void MsgBox::OnClickContinueCancelButton() {
  ClickSound();
  Show(m_pContinuePopup, false, "continue");
  m_giveUp.Call("the game over");
}

void MsgBox::OnClickContinueAdButton() {
  // Only as offered: a second press, or one after the popup closed or without the button (no
  // fight takes it), asks for nothing.
  if (!IsShown(m_pContinuePopup) || !IsShown(m_pContinueAdButton)) return;
  ClickSound();
  Show(m_pContinuePopup, false, "continue");
  m_continueAd.Call("the continue advertisement");
}

void MsgBox::OnClickQuestionOkButton() {
  ClickSound();
  if (m_iMsgType == kQuestionCloudLoad) {
    m_cloudLoad.Call("the cloud load");
  } else if (m_iMsgType == kQuestionCloudSave) {
    m_cloudSave.Call("the cloud save");
  } else if (m_iMsgType == kQuestionQuit) {
    if (eng::Platform* p = eng::Platform::Current()) {
      eng::LogInfo("quit confirmed: quitting");
      p->RequestQuit();
    } else {
      eng::LogInfo("quit confirmed, but there is no platform to quit");
    }
  }
  Show(m_pQuestionPopup, false, "question");
}

void MsgBox::OnClickQuestionCancelButton() {
  ClickSound();
  Show(m_pQuestionPopup, false, "question");
}

// ---------------------------------------------------------------- back key and notices

bool MsgBox::IsShown(const eng::Handle<eng::GameObject>& panel) const {
  const eng::GameObject* o = panel.get();
  return o && o->activeInHierarchy();
}

void MsgBox::OnBackKey() {
  EnsurePanels();
  // The one drawn on top answers first: the message, then the question, then the purchase.
  if (IsShown(m_pRoot))
    OnClickYesButton();
  else if (IsShown(m_pQuestionPopup))
    OnClickQuestionCancelButton();
  else if (IsShown(m_pBuyPopup))
    OnClickCancelButton();
  else
    AskQuit();
}

void MsgBox::AskQuit() {
  if (m_bUnsavedOwned && !m_pUnsavedOwner) m_fnUnsaved = nullptr;  // its scene has closed
  const bool unsaved = m_fnUnsaved && m_fnUnsaved();
  ShowQuestionPopup(Global::GetLocalizedString("UITexts", unsaved ? "quitunsaved" : "quit?"), kQuestionQuit);
}

void MsgBox::SetUnsavedCheck(std::function<bool()> hasUnsavedWork, eng::Script* owner) {
  m_fnUnsaved = std::move(hasUnsavedWork);
  m_pUnsavedOwner = owner;
  m_bUnsavedOwned = owner != nullptr;
}

void MsgBox::QueueNotice(const std::string& text) {
  m_szNotices.push_back(text);
  ShowNextNotice();
}

void MsgBox::ShowNextNotice() {
  if (m_szNotices.empty() || IsShown(m_pRoot)) return;
  std::string text = std::move(m_szNotices.front());
  m_szNotices.pop_front();
  ShowMsg(text);
}

// ---------------------------------------------------------------- handlers

bool MsgBox::Handler::Call(const char* what) const {
  if (!fn) {
    eng::LogWarning(std::string("MsgBox: nothing handles ") + what);
    return false;
  }
  if (owned && !owner) {
    eng::LogWarning(std::string("MsgBox: the handler of ") + what + " belonged to a closed scene; ignored");
    return false;
  }
  // A copy: the handler may hand over new handlers, replacing this one while it runs.
  std::function<void()> f = fn;
  f();
  return true;
}

void MsgBox::SetContinueHandlers(std::function<void()> onContinue, std::function<void()> onGiveUp, eng::Script* owner) {
  m_continue = {std::move(onContinue), owner, owner != nullptr};
  m_giveUp = {std::move(onGiveUp), owner, owner != nullptr};
}

void MsgBox::SetContinueAdHandler(std::function<void()> onWatchAd, eng::Script* owner) {
  m_continueAd = {std::move(onWatchAd), owner, owner != nullptr};
  // An open popup follows at once: a fight that has just handed it over offers it now.
  if (IsShown(m_pContinuePopup)) LayOutContinueButtons(m_continueAd.Usable());
}

void MsgBox::SetCloudHandlers(std::function<void()> onSave, std::function<void()> onLoad, eng::Script* owner) {
  m_cloudSave = {std::move(onSave), owner, owner != nullptr};
  m_cloudLoad = {std::move(onLoad), owner, owner != nullptr};
}

}  // namespace core
