#pragma once
// Builders for the title screen's shop, stat and equipment widgets. Each one creates its UI
// objects under the given parent (any object below a Canvas) and returns the widget's script.
// Object names are listed with each builder so a screen (or a test) can find the buttons.
#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/world.h"

namespace frontend {

class BuyItem;
class CharStat;
class EquipItem;
class MenuCharacter;
class SelectCharacter;
class WorldMapPoint;
class RedPoint;
class DifficultText;
class MusicFlagText;
class SoundPlay;
class mLogWindow;

// A shop entry: object "BuyItem_<tap>_<item>" (its button) with a caption label "...Caption",
// and, where the entry can be sold out or locked, the marks "...SoldOut" and "...Lock".
// coin/dia are the prices recorded in the buy selection (fighters cost diamonds, skins coins).
BuyItem* BuildBuyItem(eng::World& world, eng::GameObject* parent, int tap, int itemType, int coin, int dia,
                      const std::string& caption, eng::Vec3 at = {});

// A fighter's stat panel: object "CharStat_<n>" with label "...StatPoint", the buttons
// "...HPUp", "...MPUp", "...PowerUp" (kinds 1, 2, 3), pip rows "...HP_<i>", "...MP_<i>",
// "...Power_<i>" (i = 0..9), portrait "...Portrait" and lock mark "...Lock".
CharStat* BuildCharStat(eng::World& world, eng::GameObject* parent, int character, eng::Vec3 at = {});

// A skin button: object "EquipItem_<fighter>_<skin>" with marks "...Equip" and "...Lock".
EquipItem* BuildEquipItem(eng::World& world, eng::GameObject* parent, int fighter, int skin, eng::Vec3 at = {});

// The skin sub-panel: object "MenuCharacter" with buttons "MenuCharacterShow_<n>" and
// "MenuCharacterClose", and one popup "CharSkinSelectPopup_<n>" per fighter (0..2), each holding
// that fighter's skin buttons (skin 0).
MenuCharacter* BuildMenuCharacter(eng::World& world, eng::GameObject* parent, eng::Vec3 at = {});

// A fighter button of the character-select screen: object "SelectCharacter_<n>" with the
// highlight "...Select" and lock mark "...Lock". onSelect receives the fighter when an owned one
// is picked (the title screen passes its OnClickSelectCharacter).
SelectCharacter* BuildSelectCharacter(eng::World& world, eng::GameObject* parent, int fighter,
                                      std::function<void(int)> onSelect, eng::Vec3 at = {});

// An area marker: object "WorldMapPoint_<area>" whose image is the icon, on its place
// "WorldMapPoint_<area>Place" at `at`; it rests 91 units above the place and bobs there while its
// area is the selected one.
WorldMapPoint* BuildWorldMapPoint(eng::World& world, eng::GameObject* parent, int area, eng::Vec3 at = {});

// Small labels and badges: "RedPoint", "DifficultText", "MusicFlagText_<flag>".
RedPoint* BuildRedPoint(eng::World& world, eng::GameObject* parent, eng::Vec3 at = {});
DifficultText* BuildDifficultText(eng::World& world, eng::GameObject* parent, eng::Vec3 at = {});
MusicFlagText* BuildMusicFlagText(eng::World& world, eng::GameObject* parent, int flag, eng::Vec3 at = {});

// A repeating sound emitter "SoundPlay" (no UI of its own).
SoundPlay* BuildSoundPlay(eng::World& world, eng::GameObject* parent, const std::string& sound, float delay);

// The on-screen log: object "mLogWindow" with "Scroll_View" and "log_Text" below it.
mLogWindow* BuildLogWindow(eng::World& world, eng::GameObject* parent, eng::Vec3 at = {});

}  // namespace frontend
