/*
 * Assembles the shop, character-select and area-select widgets, and a few small labels and
 * helpers, as trees of scene objects. A builder creates the objects, adds the script that runs the
 * widget and gives it the parts it will show, hide or write to. Button callbacks keep a handle to
 * that script and look it up at the click, so a click after the script is gone does nothing. Most
 * object names carry the widget's numbers plus a suffix for the part.
 */
#include "frontend/shop/shop_widgets.h"

#include "core/ui_kit.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "core/fade/tween_starters.h"
#include "frontend/shop/buy_item.h"
#include "frontend/shop/char_stat.h"
#include "frontend/shop/equip_item.h"
#include "frontend/shop/select_character.h"
#include "frontend/shop/status_labels.h"

namespace frontend {

namespace {

constexpr const char* kUi = core::kUiKitAtlas;
constexpr const char* kShop = "UI/shop";
using core::kGold;
using core::kInk;
constexpr int kPips = 10;  // a row holds the highest stat value
constexpr const char* kFighterNames[3] = {"BRASK", "TOLVEK", "HALVO"};

std::string Num(int n) { return std::to_string(n); }

// Positions are local to the parent, so a widget's parts move with its root.
eng::GameObject* AddObject(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at) {
  eng::GameObject* o = w.CreateObject(name, parent);
  o->localPosition = at;
  return o;
}

eng::Image* AddImage(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                     const char* atlas, const char* sprite) {
  return core::AddImage(w, parent, name, at, size, atlas, sprite);
}

eng::Text* AddLabel(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                    float fontSize, eng::Color color, const std::string& text) {
  return core::AddLabel(w, parent, name, at, size, fontSize, color, text, {.bold = true});
}

// A sprite button; its label (if any) is "<name>Label".
eng::Button* AddButton(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                       const std::string& label) {
  if (label.empty()) return core::AddKitButton(w, parent, name, at, size);
  return core::AddCaptionButton(w, parent, name, at, size, label, 32);
}

// The caller must store the result where a script can reach it, or the mark stays hidden.
eng::GameObject* AddMark(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                         const char* sprite) {
  eng::Image* img = AddImage(w, parent, name, at, size, kShop, sprite);
  img->gameObject()->SetActive(false);  // the widget decides when it first checks
  return img->gameObject();
}

}  // namespace

// The pair of tap and itemType must be one that BuyItem::OnClick knows; any other builds a button
// that only logs a warning when clicked. Tab 1 with item 1 gives an object named BuyItem_1_1.
BuyItem* BuildBuyItem(eng::World& world, eng::GameObject* parent, int tap, int itemType, int coin, int dia,
                      const std::string& caption, eng::Vec3 at) {
  eng::World::BuildScope scope(world);
  std::string name = "BuyItem_" + Num(tap) + "_" + Num(itemType);
  eng::Button* b = AddButton(world, parent, name, at, {320, 140}, "");
  eng::GameObject* o = b->gameObject();
  AddLabel(world, o, name + "Caption", {0, 6, 0}, {300, 120}, 30, kInk, caption);
  auto* item = o->AddScript<BuyItem>();
  item->m_iTAP = tap;
  item->m_iItemType = itemType;
  item->m_szSubject = caption;
  item->m_iCoin = coin;
  item->m_iDia = dia;
  // These are the three entries CheckSoldOut can find already owned. The rest get no mark, and
  // their empty handle makes BuyItem skip that check. A new one-time offer has to be added in both
  // places.
  bool canSellOut = (tap == 1 && (itemType == 0 || itemType == 1)) || (tap == 2 && itemType == 0);
  if (canSellOut) item->m_pSoldOut = AddMark(world, o, name + "SoldOut", {0, 0, 0}, {200, 72}, "sold_out");
  if (tap == 1 && itemType == 1) item->m_pLock = AddMark(world, o, name + "Lock", {120, 40, 0}, {72, 72}, "lock");
  b->SetOnClick([h = eng::Handle<BuyItem>(item)] {
    if (BuyItem* i = h.get()) i->OnClick();
  });
  return item;
}

// Only the "+" buttons go into m_pUI, so the captions and dimmed pips stay visible for a fighter
// that is not owned.
CharStat* BuildCharStat(eng::World& world, eng::GameObject* parent, int character, eng::Vec3 at) {
  eng::World::BuildScope scope(world);
  std::string name = "CharStat_" + Num(character);
  eng::GameObject* root = AddObject(world, parent, name, at);
  auto* stat = root->AddScript<CharStat>();
  stat->m_iCharacter = character;
  eng::Image* portrait = AddImage(world, root, name + "Portrait", {0, 160, 0}, {220, 220}, kUi, "panel");
  // CharStat halves this image's opacity while the fighter is not owned.
  stat->m_pCharacter = portrait;
  stat->m_pLock = AddMark(world, root, name + "Lock", {0, 160, 0}, {96, 96}, "lock");
  stat->m_pStatPoint = AddLabel(world, root, name + "StatPoint", {0, 20, 0}, {400, 50}, 34, eng::Color::White(), "");

  // A row: caption, ten pip places (the empty ones dimmed, so a row reads as a value out of
  // ten even at 0) and the "+" button; the whole panel stays within 560 units, so three
  // panels 600 apart never touch.
  const char* rows[3] = {"HP", "MP", "Power"};
  // The order here must match CharStat's kinds, because row r is wired to kind r + 1: HP 1, MP 2,
  // power 3.
  std::vector<eng::Handle<eng::GameObject>>* pips[3] = {&stat->m_pStatHPPoint, &stat->m_pStatMPPoint,
                                                        &stat->m_pStatPowerPoint};
  for (int r = 0; r < 3; ++r) {
    float y = -50.0f - 70.0f * r;
    AddLabel(world, root, name + rows[r] + "Caption", {-250, y, 0}, {100, 50}, 28, eng::Color::White(), rows[r]);
    for (int i = 0; i < kPips; ++i) {
      // Ten places 30 apart run from x -170 to 100; at a width of 28, neighbours keep a gap of 2.
      const eng::Vec3 at{-170.0f + 30.0f * i, y, 0};
      AddImage(world, root, name + rows[r] + "Empty_" + Num(i), at, {28, 40}, kShop, "stat_pip")
          ->SetColor({1, 1, 1, 0.2f});
      // Pips are stored from left to right because CharStat shows a stat of 4 by turning on the
      // first four entries.
      pips[r]->push_back(AddMark(world, root, name + rows[r] + "_" + Num(i), at, {28, 40}, "stat_pip"));
    }
    eng::Button* up = AddButton(world, root, name + rows[r] + "Up", {220, y, 0}, {90, 60}, "+");
    // The value given after the callback, r + 1, is what arrives as kind.
    up->SetOnClick([h = eng::Handle<CharStat>(stat)](int kind) {
      if (CharStat* s = h.get()) s->OnClickStatUpButton(kind);
    }, r + 1);
    stat->m_pUI.push_back(up->gameObject());
  }
  return stat;
}

EquipItem* BuildEquipItem(eng::World& world, eng::GameObject* parent, int fighter, int skin, eng::Vec3 at) {
  eng::World::BuildScope scope(world);
  std::string name = "EquipItem_" + Num(fighter) + "_" + Num(skin);
  // The marks sit above the caption, so a locked skin still shows its name.
  eng::Button* b = AddButton(world, parent, name, at, {200, 200}, "");
  // Skins count from 0 in the data and from 1 on screen, so skin 0 reads SKIN 1.
  AddLabel(world, b->gameObject(), name + "Label", {0, -50, 0}, {180, 50}, 32, kInk, "SKIN " + Num(skin + 1));
  auto* item = b->gameObject()->AddScript<EquipItem>();
  item->m_iCharacterType = fighter;
  item->m_iSkinType = skin;
  item->m_pEquip = AddMark(world, b->gameObject(), name + "Equip", {62, 62, 0}, {50, 50}, "equip_check");
  item->m_pLock = AddMark(world, b->gameObject(), name + "Lock", {0, 28, 0}, {80, 80}, "lock");
  b->SetOnClick([h = eng::Handle<EquipItem>(item)] {
    if (EquipItem* i = h.get()) i->OnClickEquip();
  });
  return item;
}

// Button f opens popup f: OnClickShow takes an index into m_pCharSkinSelectPopup, so both loops
// must go through the fighters in the same order.
MenuCharacter* BuildMenuCharacter(eng::World& world, eng::GameObject* parent, eng::Vec3 at) {
  eng::World::BuildScope scope(world);
  eng::GameObject* root = AddObject(world, parent, "MenuCharacter", at);
  auto* menu = root->AddScript<MenuCharacter>();
  eng::Handle<MenuCharacter> h(menu);
  // One SKINS button under each fighter's stat panel.
  for (int f = 0; f < 3; ++f) {
    // The buttons stand at x -600, 0 and 600.
    eng::Button* show = AddButton(world, root, "MenuCharacterShow_" + Num(f), {-600.0f + 600.0f * f, -190, 0},
                                  {240, 90}, "SKINS");
    show->SetOnClick([h](int index) {
      if (MenuCharacter* m = h.get()) m->OnClickShow(index);
    }, f);
  }
  for (int f = 0; f < 3; ++f) {
    eng::Image* popup = AddImage(world, root, "CharSkinSelectPopup_" + Num(f), {0, 0, 0}, {700, 500}, kUi,
                                 "popup_frame");
    popup->raycastTarget = true;  // blocks the panel under it
    // The frame's header band carries the title.
    AddLabel(world, popup->gameObject(), "CharSkinSelectTitle_" + Num(f), {0, 211, 0}, {620, 60}, 40, kInk,
             std::string("SKINS: ") + kFighterNames[f]);
    // Each popup offers one skin, number 0. Another would need its own call here and its own place
    // in the 700 by 500 frame.
    BuildEquipItem(world, popup->gameObject(), f, 0, {0, 20, 0});
    eng::Button* close = AddButton(world, popup->gameObject(), "MenuCharacterClose", {0, -180, 0}, {240, 90}, "CLOSE");
    // Closing hides every popup in the list, so this callback needs no fighter number.
    close->SetOnClick([h] {
      if (MenuCharacter* m = h.get()) m->OnClickClose();
    });
    popup->gameObject()->SetActive(false);
    menu->m_pCharSkinSelectPopup.push_back(popup->gameObject());
  }
  return menu;
}

// onSelect ends up in the script, which calls it only after its ownership check. It may be empty;
// a click on an owned fighter then just lights the highlight.
SelectCharacter* BuildSelectCharacter(eng::World& world, eng::GameObject* parent, int fighter,
                                      std::function<void(int)> onSelect, eng::Vec3 at) {
  eng::World::BuildScope scope(world);
  std::string name = "SelectCharacter_" + Num(fighter);
  eng::GameObject* o = AddObject(world, parent, name, at);
  // The highlight is 40 units wider and taller than the 260 by 340 button image, so it reaches 20
  // units past it on each side.
  eng::GameObject* highlight = AddImage(world, o, name + "Select", {0, 0, 0}, {300, 380}, kUi, "popup_frame")->gameObject();
  auto* img = o->AddScript<eng::Image>();
  img->SetSprite(kUi, "panel");
  img->size = {260, 340};
  auto* b = o->AddScript<eng::Button>();
  auto* sel = o->AddScript<SelectCharacter>();
  sel->m_iCharacter = fighter;
  sel->m_pSelect = highlight;
  sel->m_pLock = AddMark(world, o, name + "Lock", {0, 0, 0}, {96, 96}, "lock");
  sel->m_fnOnSelect = std::move(onSelect);
  highlight->SetActive(false);
  b->SetOnClick([h = eng::Handle<SelectCharacter>(sel)](int f) {
    if (SelectCharacter* s = h.get()) s->OnClickSelect(f);
  }, fighter);
  return sel;
}

WorldMapPoint* BuildWorldMapPoint(eng::World& world, eng::GameObject* parent, int area, eng::Vec3 at) {
  eng::World::BuildScope scope(world);
  // The marker moves about its own place (its tweens set its local position), so it gets one.
  eng::GameObject* place = AddObject(world, parent, "WorldMapPoint_" + Num(area) + "Place", at);
  // The y of 91 is the rest height used by WorldMapPoint's tweens; with another value the marker
  // would jump when first selected.
  eng::Image* icon = AddImage(world, place, "WorldMapPoint_" + Num(area), {0, 91, 0}, {72, 96}, kShop, "map_point");
  eng::GameObject* o = icon->gameObject();
  // WorldMapPoint looks for this mover on its own object and adds one itself only if there is
  // none. m_pTemp names the object to move, here the icon.
  auto* mover = o->AddScript<PositionStart>();
  mover->m_pTemp = o;
  auto* point = o->AddScript<WorldMapPoint>();
  point->m_iSelectArea = area;
  point->m_pIcon = icon;
  return point;
}

// The script sits on the image's own object, so deactivating that object would stop the script
// along with the picture.
RedPoint* BuildRedPoint(eng::World& world, eng::GameObject* parent, eng::Vec3 at) {
  eng::World::BuildScope scope(world);
  eng::Image* img = AddImage(world, parent, "RedPoint", at, {40, 40}, kShop, "red_point");
  auto* red = img->gameObject()->AddScript<RedPoint>();
  red->m_pPoint = img;
  return red;
}

// The label starts with empty text, so nothing can be read there until something writes to
// m_pFlagText.
DifficultText* BuildDifficultText(eng::World& world, eng::GameObject* parent, eng::Vec3 at) {
  eng::World::BuildScope scope(world);
  eng::Text* t = AddLabel(world, parent, "DifficultText", at, {300, 60}, 36, eng::Color::White(), "");
  auto* d = t->gameObject()->AddScript<DifficultText>();
  d->m_pFlagText = t;
  return d;
}

// The flag goes into the object's name as well as the script, so labels for different flags under
// one parent can be told apart.
MusicFlagText* BuildMusicFlagText(eng::World& world, eng::GameObject* parent, int flag, eng::Vec3 at) {
  eng::World::BuildScope scope(world);
  eng::Text* t = AddLabel(world, parent, "MusicFlagText_" + Num(flag), at, {300, 60}, 36, eng::Color::White(), "");
  auto* m = t->gameObject()->AddScript<MusicFlagText>();
  m->m_pFlagText = t;
  m->m_iFlag = flag;
  return m;
}

// The object has no picture; it exists to carry the script with its sound name and delay.
SoundPlay* BuildSoundPlay(eng::World& world, eng::GameObject* parent, const std::string& sound, float delay) {
  eng::World::BuildScope scope(world);
  auto* s = AddObject(world, parent, "SoundPlay", {})->AddScript<SoundPlay>();
  s->m_szSound = sound;
  s->m_fDelay = delay;
  return s;
}

// One image serves as both the dark backdrop and the 800 by 400 window through which the text is
// seen.
mLogWindow* BuildLogWindow(eng::World& world, eng::GameObject* parent, eng::Vec3 at) {
  eng::World::BuildScope scope(world);
  eng::GameObject* root = AddObject(world, parent, "mLogWindow", at);
  eng::GameObject* viewObj = AddObject(world, root, "Scroll_View", {});
  auto* frame = viewObj->AddScript<eng::Image>();
  frame->SetColor({0, 0, 0, 0.6f});
  frame->size = {800, 400};
  // Without clipping, the 1600-unit-high text would spill out of the 400-unit-high frame.
  frame->clipChildren = true;
  auto* view = viewObj->AddScript<eng::ScrollView>();
  eng::Text* t = AddLabel(world, viewObj, "log_Text", {}, {780, 1600}, 22, eng::Color::White(), "");
  t->alignment = eng::TextAlign::Left;
  // Lines start at the upper edge of the tall text area; centred, a short log would begin far down
  // in it.
  t->verticalAlignment = eng::VerticalAlign::Top;
  t->wrap = true;
  // The view scrolls this object, so the text has to exist before it can be assigned.
  view->content = t->gameObject();
  return root->AddScript<mLogWindow>();
}

}  // namespace frontend
