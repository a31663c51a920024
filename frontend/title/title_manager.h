#pragma once
// The title scene's controller: the intro (music, the title picture fading in, "press any key"),
// the main menu with its sub-panels, and the three screens side by side under one root (main
// menu, character select, area select) that slide into view. Every start of a game mode goes
// through Global::InitNextScene.
//
// The gate m_bSelectFlag keeps a second slide or start from overlapping a running one: the
// gated handlers do nothing while it is closed and close it when they act.
#include <array>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/text.h"
#include "core/fade/alpha_image.h"
#include "core/fade/tween_starters.h"
#include "frontend/title/fighter_preview.h"

namespace frontend {

class TitleManager : public eng::Script {
 public:
  // Screen x of the root for each screen, 1920 units apart.
  static constexpr float kMainMenuX = 0, kCharacterSelectX = -1920, kAreaSelectX = -3840;
  // Slide targets.
  static constexpr int kToCharacterSelect = 0, kToAreaSelect = 1, kBackToMainMenu = 10, kBackToCharacterSelect = 11;
  static constexpr float kPreviewY = -126.8f;

  // The title manager of the loaded scene, or null.
  static TitleManager* Instance();

  // ---- scene references (set by the scene builder)
  eng::Handle<eng::Text> m_pCoin;
  eng::Handle<eng::Text> m_pDia;
  int m_iTempCoin = 0;  // stored (masked) values last shown
  int m_iTempDia = 0;
  eng::Handle<AlphaImage> m_pLogo;
  eng::Handle<AlphaImage> m_pTitle;
  eng::Handle<eng::GameObject> m_pAnyKeyText;
  eng::Handle<eng::GameObject> m_pMenu;
  eng::Handle<eng::GameObject> m_pMiniGameMenu;
  eng::Handle<eng::GameObject> m_pOptionMenu;
  eng::Handle<eng::GameObject> m_pMenuCharacter;
  eng::Handle<eng::GameObject> m_pMenuShop;
  eng::Handle<PositionStart> m_pRoot;
  eng::Handle<eng::GameObject> m_pCharacterSelect;
  eng::Handle<eng::GameObject> m_pAreaSelect;
  std::array<eng::Handle<eng::GameObject>, 2> m_pSelectChar;
  int m_iSelectSun = 0;
  bool m_bSelectFlag = false;
  std::array<std::string, 2> m_szCharPath{"CharPrefabs/Brask", "CharPrefabs/Tolvek"};

  // Where the fighter previews are made (a world object; the character-select screen draws them
  // through m_pPreviewView); without one they go to the scene root.
  eng::Handle<eng::GameObject> m_pPreviewParent;
  // The fighter recorded for each selection slot (-1 none), and the template its preview was
  // made from (the fighter's equipped skin, when it wears one).
  std::array<int, 2> m_iSlotFighter{-1, -1};
  std::array<std::string, 2> m_szSlotPath;
  // Where each slot's preview is seen on the character-select screen (set by the scene builder).
  std::array<eng::Handle<FighterPreview>, 2> m_pPreviewView;

  // The template a fighter's preview is made from: its equipped skin's, else its own; empty
  // for a fighter without a preview.
  std::string PreviewPath(int fighter) const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // ---- main-menu panel switches (no gate)
  void OnClickMiniGameMenu();
  void OnClickOptionMenu();
  void OnClickCharacterMenu();
  void OnClickShopMenu();
  void OnClickMenuBack();

  // ---- gated
  void OnClickArcadeMode();
  void OnClickSurvivalMode();
  void OnClickSelectCharacter(int fighter);
  void OnClickBackButton(int target);
  void InitGameStart();

  // ---- other handlers
  void OnClickArea(int area);
  void OnClickRacing();
  void OnClickCoinDrop();
  void OnClickRanking();
  void OnClickSave();
  void OnClickLoad();
  void OnClickBgmButton();
  void OnClickSoundButton();
  void OnClickDifficult();
  void OnClickGameQuit();
  void AddSelectChar(int fighter);

  // Web-server save and load; no button starts them yet.
  void StartServerSave() { StartRoutine(ServerSaveRoutine()); }
  void StartServerLoad() { StartRoutine(ServerLoadRoutine()); }

 private:
  eng::Routine TitleIntroRoutine();
  eng::Routine PanelSlideRoutine(int target);
  eng::Routine ModeSelectRoutine();
  eng::Routine GameStartRoutine();
  eng::Routine ServerSaveRoutine();
  eng::Routine ServerLoadRoutine();

  void StartMode(bool survival);
  void ShowPanels(bool menu, bool miniGame, bool option, bool character, bool shop);
  void AddUser(int slot, eng::Vec3 position, int fighter);
  void RemovePreview(int slot);
  // The character-select screen opens on the fighter chosen last.
  void ShowChosenFighter();
  // A skin put on or taken off since a preview was made remakes it.
  void FollowSkins();
  // The keyboard selection starts on the panel's first button (the scene's key navigator
  // walks it from there).
  void SelectFirstButton(eng::GameObject* panel);

  bool m_bLabelsShown = false;
};

}  // namespace frontend
