#include "frontend/title/title_scene.h"

#include "core/ui_kit.h"

#include <functional>
#include <string>
#include <utility>

#include "core/cloud_save.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "core/fade/alpha_image.h"
#include "core/fade/tween_starters.h"
#include "frontend/shop/shop_widgets.h"
#include "frontend/shop/status_labels.h"
#include "frontend/title/fighter_preview.h"
#include "frontend/title/title_manager.h"

namespace frontend {
namespace {

using core::kCloud;
using core::kGold;
constexpr const char* kUiAtlas = core::kUiKitAtlas;
constexpr eng::Vec2 kButtonSize{420, 110};
// The fighter preview of the character-select screen: its feet, its room between the cards (from
// a little under the feet, where the floor's shadow and the lowest outline lie), and canvas units
// per world unit (a standing fighter is some 67 units tall).
constexpr float kPreviewFeetY = -330;
constexpr float kPreviewFloorDepth = 20;
constexpr eng::Vec2 kPreviewAreaSize{300, 480};
constexpr float kPreviewScale = 6;

eng::Text* AddLabel(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                    float fontSize, eng::Color color, const std::string& text) {
  return core::AddLabel(w, parent, name, at, size, fontSize, color, text, {.bold = true});
}

eng::Image* AddImage(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size) {
  return core::AddImage(w, parent, name, at, size);
}

// A button with its caption; the caption label is named after the button plus "Label".
eng::Text* AddButton(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at,
                     const std::string& caption, std::function<void(int)> onClick, int argument = 0,
                     eng::Vec2 size = kButtonSize) {
  return core::CaptionOf(core::AddCaptionButton(w, parent, name, at, size, caption, 44, std::move(onClick), argument));
}

// A sub-panel with its heading. The small ones sit under the title picture; the large ones
// (character, shop) cover it, below the currencies and the banner's corner.
constexpr float kLargePanelY = -70;
eng::GameObject* AddPanel(eng::World& w, eng::GameObject* parent, const std::string& name, const std::string& heading,
                          bool large = false) {
  eng::GameObject* o = w.CreateObject(name, parent);
  o->localPosition = {0, large ? kLargePanelY : -180.0f, 0};
  auto* back = o->AddScript<eng::Image>();
  back->SetSprite(kUiAtlas, "panel");
  back->size = large ? eng::Vec2{1860, 880} : eng::Vec2{1100, 640};
  back->raycastTarget = true;  // clicks on the panel do not reach the menu under it
  AddLabel(w, o, name + "Heading", {0, large ? 380.0f : 250.0f, 0}, {1000, 90}, 56, kGold, heading);
  return o;
}

void AttachMusicFlagText(eng::Text* label, int flag) {
  auto* m = label->gameObject()->AddScript<MusicFlagText>();
  m->m_pFlagText = label;
  m->m_iFlag = flag;
}

void AttachDifficultText(eng::Text* label) { label->gameObject()->AddScript<DifficultText>()->m_pFlagText = label; }

struct ShopEntry {
  int tap, item, coin, dia;
  const char* caption;
};
// Tab 0: the free diamonds and the exchanges (their rates are fixed by the shop itself);
// tab 1: fighters, paid in diamonds; tab 2: skins, paid in coins.
constexpr ShopEntry kShopEntries[] = {
    {0, 0, 0, 0, "FREE 10 DIA\n(WATCH AD)"},      {0, 6, 0, 100, "100 DIA\n1,000 COINS"},
    {0, 7, 0, 590, "590 DIA\n6,000 COINS"},         {0, 8, 0, 1100, "1,100 DIA\n12,000 COINS"},
    {0, 9, 0, 2300, "2,300 DIA\n25,000 COINS"},     {0, 10, 0, 3000, "3,000 DIA\n35,000 COINS"},
    {1, 0, 0, 300, "TOLVEK\n300 DIA"},              {1, 1, 0, 500, "HALVO\n500 DIA"},
    {2, 0, 3000, 0, "BRASK SKIN\n3,000 COINS"},
};

}  // namespace

void BuildTitleScene(eng::World& w) {
  eng::World::BuildScope scope(w);

  // The manager first, so it hides the screens before any of them starts its own fade.
  eng::GameObject* managerObj = w.CreateObject("TitleManager");
  auto* tm = managerObj->AddScript<TitleManager>();
  eng::Handle<TitleManager> me(tm);
  auto call = [me](void (TitleManager::*fn)()) {
    return [me, fn](int) {
      if (TitleManager* t = me.get()) (t->*fn)();
    };
  };
  auto callInt = [me](void (TitleManager::*fn)(int)) {
    return [me, fn](int v) {
      if (TitleManager* t = me.get()) (t->*fn)(v);
    };
  };

  eng::GameObject* camObj = w.CreateObject("Main Camera");
  auto* cam = camObj->AddScript<eng::Camera>();
  cam->backgroundColor = {0.09f, 0.11f, 0.2f, 1};
  // The fighter previews stand here, in the world; the character-select screen draws them.
  tm->m_pPreviewParent = w.CreateObject("CharacterPreview");

  // The games-service cloud save lives with the title: the question popup's OK reaches it.
  w.CreateObject("PlayCloudDataManager")->AddScript<core::PlayCloudDataManager>();

  eng::GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();
  AddImage(w, canvas, "Background", {0, 0, 0}, {1920, 1080})->SetColor({0.09f, 0.11f, 0.2f, 1});
  AddImage(w, canvas, "Skyline", {0, -540, 0}, {1920, 540})->SetSprite("UI/title", "title_skyline");

  // The boot's logo, kept hidden here.
  eng::Image* logoImg = AddImage(w, canvas, "TitleLogo", {0, 120, 0}, {1200, 400});
  logoImg->SetSprite("UI/logo", "logo");
  logoImg->preserveAspect = true;
  auto* logo = logoImg->gameObject()->AddScript<AlphaImage>();
  logo->m_pImg = logoImg;
  tm->m_pLogo = logo;

  // The three screens ride on one root, 1920 units apart.
  eng::GameObject* root = w.CreateObject("Root", canvas);
  auto* slide = root->AddScript<PositionStart>();
  slide->m_pTemp = root;
  tm->m_pRoot = slide;

  // ---- main menu screen
  eng::GameObject* main = w.CreateObject("MainScreen", root);
  eng::Image* titleImg = AddImage(w, main, "TitleImage", {0, 260, 0}, {1100, 403});
  titleImg->SetSprite("UI/title", "title");
  titleImg->preserveAspect = true;
  auto* title = titleImg->gameObject()->AddScript<AlphaImage>();
  title->m_pImg = titleImg;
  title->m_fAlphaSpeed = 1;
  tm->m_pTitle = title;

  tm->m_pAnyKeyText = AddLabel(w, main, "AnyKeyText", {0, -250, 0}, {1200, 100}, 60, kCloud, "PRESS ANY KEY")->gameObject();

  eng::GameObject* menu = w.CreateObject("Menu", main);
  tm->m_pMenu = menu;
  struct Entry {
    const char* name;
    const char* caption;
    void (TitleManager::*fn)();
  };
  const Entry entries[] = {
      {"ArcadeButton", "ARCADE", &TitleManager::OnClickArcadeMode},
      {"SurvivalButton", "SURVIVAL", &TitleManager::OnClickSurvivalMode},
      {"MiniGameButton", "MINI GAMES", &TitleManager::OnClickMiniGameMenu},
      {"CharacterButton", "CHARACTER", &TitleManager::OnClickCharacterMenu},
      {"ShopButton", "SHOP", &TitleManager::OnClickShopMenu},
      {"OptionButton", "OPTIONS", &TitleManager::OnClickOptionMenu},
      {"RankingButton", "RANKING", &TitleManager::OnClickRanking},
      {"QuitButton", "QUIT", &TitleManager::OnClickGameQuit},
  };
  for (int i = 0; i < 8; ++i) {
    const float x = (i % 2 == 0) ? -240.0f : 240.0f;
    const float y = -20.0f - 130.0f * static_cast<float>(i / 2);
    AddButton(w, menu, entries[i].name, {x, y, 0}, entries[i].caption, call(entries[i].fn));
  }
  // The badge on CHARACTER: there are stat points to spend in the panel it opens.
  if (eng::GameObject* character = w.FindIncludingInactive("CharacterButton"))
    BuildRedPoint(w, character, {kButtonSize.x / 2 - 24, kButtonSize.y / 2 - 18, 0});

  eng::GameObject* mini = AddPanel(w, main, "MiniGameMenu", "MINI GAMES");
  AddButton(w, mini, "RaceButton", {0, 110, 0}, "DOG RACE", call(&TitleManager::OnClickRacing));
  AddButton(w, mini, "CoinDropButton", {0, -20, 0}, "COIN DROP", call(&TitleManager::OnClickCoinDrop));
  AddButton(w, mini, "MiniGameBackButton", {0, -200, 0}, "BACK", call(&TitleManager::OnClickMenuBack));
  tm->m_pMiniGameMenu = mini;

  // The switch captions come from the string table and follow the switches every frame.
  eng::GameObject* option = AddPanel(w, main, "OptionMenu", "OPTIONS");
  AttachMusicFlagText(AddButton(w, option, "BgmButton", {-240, 120, 0}, "", call(&TitleManager::OnClickBgmButton)), 0);
  AttachMusicFlagText(AddButton(w, option, "SoundButton", {240, 120, 0}, "", call(&TitleManager::OnClickSoundButton)),
                      1);
  AddLabel(w, option, "DifficultCaption", {-260, -10, 0}, {300, 80}, 44, kGold, "DIFFICULTY");
  AttachDifficultText(AddButton(w, option, "DifficultButton", {190, -10, 0}, "", call(&TitleManager::OnClickDifficult)));
  AddButton(w, option, "SaveButton", {-240, -140, 0}, "CLOUD SAVE", call(&TitleManager::OnClickSave));
  AddButton(w, option, "LoadButton", {240, -140, 0}, "CLOUD LOAD", call(&TitleManager::OnClickLoad));
  AddButton(w, option, "OptionBackButton", {0, -260, 0}, "BACK", call(&TitleManager::OnClickMenuBack));
  tm->m_pOptionMenu = option;

  // The stat panels, skins and shop entries are their own widgets; they go under the hosts.
  // Stat panels for the three fighters and their skin popups.
  eng::GameObject* character = AddPanel(w, main, "CharacterPanel", "CHARACTER", true);
  for (int f = 0; f < 3; ++f) BuildCharStat(w, character, f, {-600.0f + 600.0f * static_cast<float>(f), 60, 0});
  BuildMenuCharacter(w, character, {0, -60, 0});
  AddButton(w, character, "CharacterBackButton", {-700, -360, 0}, "BACK", call(&TitleManager::OnClickMenuBack), 0,
            {300, 100});
  tm->m_pMenuCharacter = character;

  eng::GameObject* shop = AddPanel(w, main, "MenuShop", "SHOP", true);
  int slot = 0;
  for (const ShopEntry& e : kShopEntries) {
    const float x = -420.0f + 420.0f * static_cast<float>(slot % 3);
    const float y = 240.0f - 200.0f * static_cast<float>(slot / 3);
    BuildBuyItem(w, shop, e.tap, e.item, e.coin, e.dia, e.caption, {x, y, 0});
    ++slot;
  }
  AddButton(w, shop, "ShopBackButton", {-700, -360, 0}, "BACK", call(&TitleManager::OnClickMenuBack), 0, {300, 100});
  tm->m_pMenuShop = shop;

  // ---- character-select screen
  eng::GameObject* charSel = w.CreateObject("CharacterSelect", root);
  charSel->localPosition = {1920, 0, 0};
  // The chosen fighter stands between the cards, behind everything else on the screen.
  eng::GameObject* area = w.CreateObject("FighterPreviewArea", charSel);
  area->localPosition = {0, kPreviewFeetY - kPreviewFloorDepth, 0};
  auto* areaRect = area->AddScript<eng::UIElement>();
  areaRect->size = kPreviewAreaSize;
  areaRect->pivot = {0.5f, 0};
  areaRect->raycastTarget = false;
  eng::Image* floor = AddImage(w, area, "FighterPreviewFloor", {0, kPreviewFloorDepth, 0}, {260, 40});
  floor->SetSprite("Fighters/fx", "shadow");
  floor->raycastTarget = false;
  floor->gameObject()->SetActive(false);  // until a fighter stands on it
  for (int slot = 0; slot < 2; ++slot) {
    eng::GameObject* o = w.CreateObject("FighterPreview" + std::to_string(slot), area);
    o->localPosition = {0, kPreviewFloorDepth, 0};
    auto* view = o->AddScript<FighterPreview>();
    view->m_vOrigin = {0, TitleManager::kPreviewY};
    view->m_fScale = kPreviewScale;
    if (slot == 0) view->m_pFloor = floor->gameObject();
    eng::Image* picture = AddImage(w, o, "FighterPreview" + std::to_string(slot) + "Picture", {0, 0, 0}, {1, 1});
    picture->raycastTarget = false;
    picture->SetEnabled(false);  // until a fighter is chosen
    view->m_pImage = picture;
    tm->m_pPreviewView[slot] = view;
  }
  AddLabel(w, charSel, "CharacterSelectHeading", {0, 380, 0}, {1200, 100}, 72, kGold, "SELECT YOUR FIGHTER");
  const char* fighters[] = {"BRASK", "TOLVEK"};
  for (int i = 0; i < 2; ++i) {
    const float x = i == 0 ? -300.0f : 300.0f;
    // The fighter button checks ownership; the preview shows at once, the choice waits for the gate.
    BuildSelectCharacter(
        w, charSel, i,
        [me](int f) {
          if (TitleManager* t = me.get()) {
            t->AddSelectChar(f);
            t->OnClickSelectCharacter(f);
          }
        },
        {x, 120, 0});
    AddLabel(w, charSel, std::string("FighterName") + std::to_string(i), {x, -110, 0}, {300, 70}, 48, kCloud,
             fighters[i]);
  }
  AddButton(w, charSel, "CharacterSelectBackButton", {-700, -440, 0}, "BACK", callInt(&TitleManager::OnClickBackButton),
            TitleManager::kBackToMainMenu, {300, 100});
  tm->m_pCharacterSelect = charSel;

  // ---- area-select screen
  eng::GameObject* areaSel = w.CreateObject("AreaSelect", root);
  areaSel->localPosition = {3840, 0, 0};
  AddLabel(w, areaSel, "AreaSelectHeading", {0, 380, 0}, {1200, 100}, 72, kGold, "SELECT AREA");
  for (int i = 0; i < 3; ++i) {
    const float x = -480.0f + 480.0f * static_cast<float>(i);
    // The marker rests 91 units above its place and bobs from there.
    BuildWorldMapPoint(w, areaSel, i, {x, 200, 0});
    AddButton(w, areaSel, "Area" + std::to_string(i) + "Button", {x, 160, 0}, "AREA " + std::to_string(i + 1),
              callInt(&TitleManager::OnClickArea), i);
  }
  AddButton(w, areaSel, "StartButton", {0, -200, 0}, "START", call(&TitleManager::InitGameStart));
  AddButton(w, areaSel, "AreaSelectBackButton", {-700, -440, 0}, "BACK", callInt(&TitleManager::OnClickBackButton),
            TitleManager::kBackToCharacterSelect, {300, 100});
  tm->m_pAreaSelect = areaSel;

  // ---- currencies, over every screen (top left: the banner takes the top right)
  eng::Image* coinIcon = AddImage(w, canvas, "CoinIcon", {-880, 482, 0}, {80, 80});
  coinIcon->SetSprite(kUiAtlas, "coin");
  coinIcon->preserveAspect = true;
  tm->m_pCoin = AddLabel(w, canvas, "CoinText", {-730, 482, 0}, {220, 80}, 48, kGold, "");
  eng::Image* diaIcon = AddImage(w, canvas, "DiaIcon", {-580, 482, 0}, {80, 80});
  diaIcon->SetSprite(kUiAtlas, "diamond");
  diaIcon->preserveAspect = true;
  tm->m_pDia = AddLabel(w, canvas, "DiaText", {-420, 482, 0}, {220, 80}, 48, kCloud, "");
  // Arrows, Return and the pad walk the buttons of whatever is in view.
  managerObj->AddScript<core::KeyNavigator>();
}

}  // namespace frontend
