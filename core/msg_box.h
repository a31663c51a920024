#pragma once
// The message box: four popups over any scene, on a canvas of its own that draws above the
// scenes' UI. A plain message with one button, the confirmation of a shop purchase, the offer
// to continue a lost fight, and a yes/no question before a cloud save or load. It survives
// scene changes; a second message box removes itself.
//
// The panels may be prepared by a scene (set the fields before the script wakes); a message box
// made by Instance() builds them itself from the UI kit.
//
// The continue popup and the question lead into code this library cannot see (the fight, the
// cloud save). That code hands its handlers over once:
//
//   MsgBox::Instance()->SetContinueHandlers([] { ... InitContinue(); }, [] { ... InitKangjeGameOver(); }, this);
//
// A handler given with an owner script is dropped when the owner is destroyed, so a fight scene
// that has closed is never called back.
//
// The continue popup can also offer a continue for watching an advertisement; its button shows
// only while a live handler for it has been given (SetContinueAdHandler), so outside a fight the
// popup has its two buttons.
#include <array>
#include <deque>
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/ui/text.h"

namespace core {

class MsgBox : public eng::Script {
 public:
  static constexpr int kSortingOrder = 1000;
  // m_iMsgType: what the question's OK starts.
  static constexpr int kQuestionCloudSave = 0;
  static constexpr int kQuestionCloudLoad = 1;
  // The question Escape asks; well apart from the cloud types.
  static constexpr int kQuestionQuit = 100;

  // The registered message box, else one found in the loaded scenes, else a new object
  // "MsgBox" with its panels built. Null only when there is no world.
  static MsgBox* Instance();

  // ---- panels (scene references)
  eng::Handle<eng::GameObject> m_pRoot;  // the plain message panel
  eng::Handle<eng::Text> m_szSubject;
  eng::Handle<eng::GameObject> m_pBuyPopup;
  eng::Handle<eng::GameObject> m_pContinuePopup;
  std::array<eng::Handle<eng::Text>, 2> m_szContinue;  // the second is the one used
  std::array<eng::Handle<eng::GameObject>, 2> m_pContinuePanel;
  eng::Handle<eng::GameObject> m_pContinueAdButton;  // the continue popup's advertisement button
  eng::Handle<eng::GameObject> m_pQuestionPopup;
  eng::Handle<eng::Text> m_szQuestionText;
  int m_iMsgType = 0;

  void Awake() override;
  void OnEnable() override;  // every popup starts hidden

  // ---- showing
  void ShowMsg(const std::string& text);
  void ShowBuyPopup();  // the item is already recorded in Global's buy selection
  void ShowContinuePopup();
  void ShowQuestionPopup(const std::string& text, int type);

  // ---- button handlers (each first plays "click")
  void OnClickYesButton();
  void OnClickOkButton();
  void OnClickCancelButton();
  void OnClickContinueButton();
  void OnClickContinueCancelButton();
  // Only while the continue popup is open: closes it and asks for the advertisement.
  void OnClickContinueAdButton();
  void OnClickQuestionOkButton();
  void OnClickQuestionCancelButton();

  // ---- where the answers go
  void SetContinueHandlers(std::function<void()> onContinue, std::function<void()> onGiveUp,
                           eng::Script* owner = nullptr);
  // Optional; the continue popup shows its advertisement button only while this is set and its
  // owner lives. Null takes the button away.
  void SetContinueAdHandler(std::function<void()> onWatchAd, eng::Script* owner = nullptr);
  void SetCloudHandlers(std::function<void()> onSave, std::function<void()> onLoad, eng::Script* owner = nullptr);

  // ---- the back key and notices
  // Escape (the phone's back key): answers an open question or purchase "no", closes an open
  // message, and with nothing open asks whether to quit ("quit?", or "quitunsaved" when the
  // unsaved check says work would be lost). OK on that question quits.
  void OnBackKey();
  void AskQuit();
  // Asked each time the quit question opens; dropped with its owner.
  void SetUnsavedCheck(std::function<bool()> hasUnsavedWork, eng::Script* owner = nullptr);
  // A problem the player must hear about (a save that failed): shown in the message panel;
  // several wait their turn, each shown when the one before is closed.
  void QueueNotice(const std::string& text);
  bool IsShown(const eng::Handle<eng::GameObject>& panel) const;

  // "({0}/{1})" of the continues used and allowed.
  static std::string FormatContinueCount(int used, int max);

 private:
  struct Handler {
    std::function<void()> fn;
    eng::Handle<eng::Script> owner;
    bool owned = false;
    // False (logged) when there is nothing to call.
    bool Call(const char* what) const;
    bool Usable() const { return fn && (!owned || owner); }
  };

  void EnsurePanels();  // builds the default panels when none were prepared
  void BuildPanels();
  void HideAll();
  void ClickSound();
  void ShowNextNotice();
  void LayOutContinueButtons(bool withAd);
  static void Show(const eng::Handle<eng::GameObject>& panel, bool on, const char* what);

  bool m_bPanelsChecked = false;
  Handler m_continue, m_giveUp, m_continueAd, m_cloudSave, m_cloudLoad;
  eng::Handle<eng::GameObject> m_pContinueOkButton, m_pContinueCancelButton;
  std::function<bool()> m_fnUnsaved;
  eng::Handle<eng::Script> m_pUnsavedOwner;
  bool m_bUnsavedOwned = false;
  std::deque<std::string> m_szNotices;
};

}  // namespace core
