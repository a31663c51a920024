#include "frontend/race/race_scene.h"

#include "core/ui_kit.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/race/race_bg.h"

namespace frontend {
namespace {

constexpr const char* kRaceAtlas = "Race/race";
constexpr const char* kUiAtlas = core::kUiKitAtlas;
// The view is 400 by 225 world units; the canvas is 1920 by 1080.
constexpr float kViewHalfHeight = 112.5f;
constexpr float kCanvasPerUnit = 1080.0f / (2 * kViewHalfHeight);
// Lane centres, top lane first; the track art has five 32-unit lanes from y 85 down.
constexpr float kLaneY[RaceBg::kDogs] = {69, 37, 5, -27, -59};
constexpr float kDogLift = 2;  // the dog sprite's centre sits a little above the lane's
// Tile 0's left edge: far enough left that the strip covers the view at every scroll position.
constexpr float kTrackX = -200;
constexpr eng::Color kDogTint[RaceBg::kDogs] = {
    {1.0f, 0.45f, 0.42f, 1}, {0.48f, 0.66f, 1.0f, 1}, {0.52f, 0.95f, 0.5f, 1},
    {1.0f, 0.88f, 0.35f, 1}, {0.82f, 0.55f, 1.0f, 1}};
using core::kGold;

eng::Text* AddLabel(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                    float fontSize, eng::Color color, const std::string& text, eng::TextAlign align) {
  return core::AddLabel(w, parent, name, at, size, fontSize, color, text, {.align = align, .bold = true});
}

eng::Button* AddButton(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                       const std::string& caption, float fontSize, std::function<void(int)> onClick, int argument) {
  return core::AddCaptionButton(w, parent, name, at, size, caption, fontSize, std::move(onClick), argument);
}

eng::SpriteRenderer* AddSprite(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at,
                               const char* sprite, int order) {
  eng::GameObject* o = w.CreateObject(name, parent);
  o->localPosition = at;
  auto* s = o->AddScript<eng::SpriteRenderer>();
  s->SetSprite(kRaceAtlas, sprite);
  s->sortingOrder = order;
  return s;
}

}  // namespace

void BuildRaceScene(eng::World& w) {
  eng::World::BuildScope scope(w);

  eng::GameObject* camObj = w.CreateObject("Main Camera");
  auto* cam = camObj->AddScript<eng::Camera>();
  cam->orthographicSize = kViewHalfHeight;
  cam->backgroundColor = {0.12f, 0.35f, 0.15f, 1};

  eng::GameObject* screen = w.CreateObject("RaceBg");
  auto* race = screen->AddScript<RaceBg>();

  // The strip: tile 0 scrolls, tiles 1 and 2 ride on it. Tile 0 draws on top so its start
  // line shows; the finish line on tile 2 lies to the right of it when the strip stops.
  eng::GameObject* track = w.CreateObject("Track", screen);
  track->localPosition = {kTrackX, 0, 0};
  eng::SpriteRenderer* bg0 = AddSprite(w, track, "Bg0", {0, 0, 0}, "race_0", 2);
  eng::SpriteRenderer* bg1 = AddSprite(w, bg0->gameObject(), "Bg1", {200, 0, 0}, "race_1", 0);
  eng::SpriteRenderer* bg2 = AddSprite(w, bg0->gameObject(), "Bg2", {400, 0, 0}, "race_1", 1);
  race->m_pBg = {bg0, bg1, bg2};

  eng::GameObject* dogs = w.CreateObject("Dogs", screen);
  for (int i = 0; i < RaceBg::kDogs; ++i) {
    const std::string n = std::to_string(i);
    eng::SpriteRenderer* spr =
        AddSprite(w, dogs, "Dog" + n, {RaceBg::kResetX, kLaneY[i] + kDogLift, 0}, "dog_0", 10 + i);
    spr->SetColor(kDogTint[i]);
    auto* d = spr->gameObject()->AddScript<dog>();
    d->m_pSpr = spr;
    d->m_iNum = i;
    race->m_pDog[i] = d;
    race->m_pArrow[i] = AddSprite(w, spr->gameObject(), "Arrow" + n, {0, 19, 0}, "race_arrow", 20)->gameObject();
  }

  // The betting panel and the screen's controls.
  eng::GameObject* canvas = w.CreateObject("Canvas", screen);
  canvas->AddScript<eng::Canvas>();
  eng::Handle<RaceBg> me(race);
  auto select = [me](int dogNum) {
    if (RaceBg* r = me.get()) r->OnClickSelect(dogNum);
  };
  for (int i = 0; i < RaceBg::kDogs; ++i) {
    const std::string n = std::to_string(i);
    eng::Button* bet = AddButton(w, canvas, "Bet" + n, {730, (kLaneY[i] + 1) * kCanvasPerUnit, 0}, {300, 130}, "",
                                 52, select, i);
    race->m_pBet[i] = bet->gameObject();
    eng::Text* label = core::CaptionOf(bet);
    label->gameObject()->name = "BetX" + n;
    race->m_pBetX[i] = label;
  }

  // The top row, left of the banner's corner: back, the player's coins, the prompt.
  AddButton(
      w, canvas, "BackButton", {-830, 482, 0}, {220, 96}, "BACK", 44,
      [me](int) {
        if (RaceBg* r = me.get()) r->OnClickBackButton();
      },
      0);

  eng::GameObject* coinIcon = w.CreateObject("CoinIcon", canvas);
  coinIcon->localPosition = {-660, 482, 0};
  auto* icon = coinIcon->AddScript<eng::Image>();
  icon->SetSprite(kUiAtlas, "coin");
  icon->size = {80, 80};
  icon->preserveAspect = true;
  icon->raycastTarget = false;
  race->m_pCoin = AddLabel(w, canvas, "CoinText", {-490, 482, 0}, {240, 80}, 52, kGold, "", eng::TextAlign::Left);
  race->m_pCoin->SetColor(kGold);

  eng::GameObject* prompt = w.CreateObject("SelectMsg", canvas);
  prompt->localPosition = {15, 482, 0};
  auto* promptBack = prompt->AddScript<eng::Image>();
  promptBack->SetColor({0, 0, 0, 0.45f});
  promptBack->size = {570, 90};
  promptBack->raycastTarget = false;
  AddLabel(w, prompt, "SelectMsgText", {0, 0, 0}, {550, 80}, 34, {1, 1, 1, 1}, "Pick a dog: 100 coins a bet",
           eng::TextAlign::Center);
  race->m_pSelectPubbyMsg = prompt;

  // Arrows, Return and the pad pick a dog and go back.
  screen->AddScript<core::KeyNavigator>();
}

}  // namespace frontend
