#include "frontend/coindrop/coin_drop_scene.h"

#include "core/ui_kit.h"

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/coindrop/coin_object.h"
#include "frontend/coindrop/confetti_effect.h"
#include "frontend/coindrop/flag_animator.h"
#include "frontend/coindrop/game_controller.h"
#include "frontend/coindrop/physics_world_2d.h"
#include "frontend/coindrop/reward.h"
#include "frontend/coindrop/rigidbody_2d.h"
#include "frontend/coindrop/ui_profile_controller.h"

namespace frontend {
namespace {

using L = CoinDropLayout;
constexpr const char* kArt = "CoinDrop/coindrop";
constexpr const char* kUi = core::kUiKitAtlas;
using core::kCloud;
using core::kGold;

eng::Image* AddImage(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                     const char* atlas, const char* sprite) {
  return core::AddImage(w, parent, name, at, size, atlas, sprite);
}

eng::Text* AddLabel(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                    float fontSize, eng::Color color, const std::string& text) {
  return core::AddLabel(w, parent, name, at, size, fontSize, color, text, {.bold = true});
}

eng::Button* AddButton(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                       const std::string& label) {
  return core::AddCaptionButton(w, parent, name, at, size, label, 40);
}

// A static piece of the board: a shape with a body, drawn when it has a sprite.
eng::GameObject* AddSolid(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at,
                          Collider2D::Shape shape, eng::Vec2 size, const char* sprite, float restitution) {
  eng::GameObject* o = w.CreateObject(name, parent);
  o->localPosition = at;
  if (sprite) {
    auto* img = o->AddScript<eng::Image>();
    img->SetSprite(kArt, sprite);
    img->size = shape == Collider2D::Shape::Circle ? eng::Vec2{size.x * 1.25f, size.x * 1.25f} : size;
    img->raycastTarget = false;
  }
  auto* c = o->AddScript<Collider2D>();
  c->shape = shape;
  c->size = size;
  c->radius = size.x * 0.5f;
  c->restitution = restitution;
  c->friction = 0.1f;
  o->AddScript<Rigidbody2D>()->bodyType = BodyType2D::Static;
  return o;
}

eng::GameObject* MakeCoin(eng::World& w, eng::GameObject* parent) {
  eng::GameObject* o = w.CreateObject("Coin", parent);
  auto* img = o->AddScript<eng::Image>();
  img->SetSprite(kUi, "coin");
  img->size = {2 * L::kCoinRadius, 2 * L::kCoinRadius};
  img->raycastTarget = false;
  o->AddScript<CoinObject>();
  auto* c = o->AddScript<Collider2D>();
  c->shape = Collider2D::Shape::Circle;
  c->radius = L::kCoinRadius;
  c->restitution = 0.35f;
  c->friction = 0.1f;
  auto* rb = o->AddScript<Rigidbody2D>();
  rb->bodyType = BodyType2D::Kinematic;  // held until the drop
  rb->angularDamping = 0.5f;
  return o;
}

eng::GameObject* MakeReward(eng::World& w, eng::GameObject* parent) {
  eng::GameObject* o = w.CreateObject("Reward", parent);
  AddImage(w, o, "RewardGold", {0, -10, 0}, {130, 102}, kArt, "gold");
  auto* reward = o->AddScript<Reward>();
  reward->rewardAmountText = AddLabel(w, o, "RewardAmountText", {0, 78, 0}, {180, 50}, 40, kGold, "");
  o->AddScript<FlagAnimator>();
  return o;
}

}  // namespace

void BuildCoinDropScene(eng::World& w) {
  eng::World::BuildScope scope(w);

  // First, so every body of the scene finds it when it wakes.
  eng::GameObject* physicsObj = w.CreateObject("PhysicsWorld2D");
  physicsObj->AddScript<PhysicsWorld2D>()->gravity = {0, -20};

  eng::GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();
  auto* bg = AddImage(w, canvas, "Background", {}, {1920, 1080}, kArt, nullptr);
  bg->SetColor({0.07f, 0.09f, 0.16f, 1});
  AddImage(w, canvas, "Board", {0, -20, 0}, {1120, 1040}, kArt, "board");

  // Walls, floor and a lid keep every coin on the board.
  eng::GameObject* board = w.CreateObject("BoardBodies", canvas);
  AddSolid(w, board, "WallLeft", {-L::kWallX, -20, 0}, Collider2D::Shape::Box, {40, 1040}, nullptr, 0.3f);
  AddSolid(w, board, "WallRight", {L::kWallX, -20, 0}, Collider2D::Shape::Box, {40, 1040}, nullptr, 0.3f);
  AddSolid(w, board, "Floor", {0, L::kFloorTop - 20, 0}, Collider2D::Shape::Box, {1120, 40}, nullptr, 0.2f);
  AddSolid(w, board, "Lid", {0, 500, 0}, Collider2D::Shape::Box, {1120, 40}, nullptr, 0.2f);

  // Staggered peg rows. The pegs sit a few units off the coin's 10-unit swing grid, so no drop
  // meets a peg dead centre and balances on it.
  int peg = 0;
  for (int row = 0; row < 6; ++row) {
    const float y = 250.0f - 100.0f * static_cast<float>(row);
    const bool even = row % 2 == 0;
    const int count = even ? 5 : 4;
    for (int i = 0; i < count; ++i) {
      const float x = (even ? -400.0f + 7.0f : -300.0f + 3.0f) + 200.0f * static_cast<float>(i);
      AddSolid(w, board, "Peg" + std::to_string(peg++), {x, y, 0}, Collider2D::Shape::Circle, {24, 24}, "peg", 0.4f);
    }
  }

  // Slots: the picture, the divider to the right (with a round cap so a coin rolls off it), the
  // tagged trigger, and the place of the slot's reward.
  auto* gc = w.CreateObject("GameController")->AddScript<GameController>();
  const float dividerH = L::kDividerTop - L::kFloorTop;
  for (int i = 0; i < 5; ++i) {
    const float x = L::kSlotX[i];
    const std::string n = std::to_string(i + 1);
    AddImage(w, canvas, "SlotImage" + n, {x, -450, 0}, {184, 140}, kArt, "slot");
    if (i < 4) {
      const float dx = -300.0f + 200.0f * static_cast<float>(i) + 3.0f;
      AddSolid(w, board, "Divider" + n, {dx, L::kFloorTop + dividerH / 2, 0}, Collider2D::Shape::Box, {16, dividerH},
               "divider", 0.2f);
      AddSolid(w, board, "DividerCap" + n, {dx, L::kDividerTop, 0}, Collider2D::Shape::Circle, {16, 16}, nullptr, 0.3f);
    }
    eng::GameObject* trigger = w.CreateObject("SlotTrigger" + n, board);
    trigger->tag = "Slot0" + n;
    trigger->localPosition = {x, L::kSlotCenterY, 0};
    auto* c = trigger->AddScript<Collider2D>();
    c->isTrigger = true;
    c->size = {i == 0 || i == 4 ? 190.0f : 170.0f, 60};
    trigger->AddScript<Rigidbody2D>()->bodyType = BodyType2D::Static;

    eng::GameObject* spawn = w.CreateObject("RewardSpawn" + n, canvas);
    spawn->localPosition = {x, -465, 0};
    gc->rewardSpawnPosition[static_cast<size_t>(i)] = spawn;
    MultiDimensionalArray& slot = gc->RewardSlots[static_cast<size_t>(i)];
    slot.rewardTemplate = MakeReward;
    slot.icon = {kArt, "gold"};
    slot.confetiIcon = {kArt, "gold_icon"};
  }

  // The coin draws above the slots and their rewards.
  eng::GameObject* container = w.CreateObject("CoinContainer", canvas);
  container->localPosition = {0, L::kContainerY, 0};
  gc->coinContainer = container;
  gc->coinObjectTemplate = MakeCoin;
  gc->minXLimit = -360;
  gc->maxXLimit = 360;

  // The controls and the player's coins, left of the board (the banner takes the top right).
  eng::Button* back = AddButton(w, canvas, "BackButton", {-800, 470, 0}, {240, 96}, "BACK");
  AddImage(w, canvas, "CoinIcon", {-880, 360, 0}, {72, 72}, kUi, "coin");
  gc->m_pCoin = AddLabel(w, canvas, "CoinText", {-720, 360, 0}, {240, 70}, 48, kGold, "0");
  eng::Handle<GameController> me(gc);
  auto call = [me](void (GameController::*fn)()) {
    return [me, fn] {
      if (GameController* g = me.get()) (g->*fn)();
    };
  };
  back->SetOnClick(call(&GameController::OnClickBackButton));
  eng::Button* drop = AddButton(w, canvas, "DropButton", {760, -300, 0}, {300, 110}, "DROP");
  drop->SetOnClick(call(&GameController::DropCoin));
  drop->interactable = false;  // until the first turn's rewards are out
  gc->dropButton = drop;
  AddImage(w, canvas, "DropCostIcon", {700, -400, 0}, {56, 56}, kUi, "coin");
  gc->dropCostText = AddLabel(w, canvas, "DropCostText", {790, -400, 0}, {140, 60}, 40, kCloud, "");
  eng::Text* result = AddLabel(w, canvas, "ResultText", {760, 0, 0}, {380, 200}, 44, kGold, "");
  result->wrap = true;
  result->gameObject()->SetActive(false);
  gc->resultText = result;

  // The profile panel and the per-type totals. Nothing is drawn for them: the totals never
  // change from 0 and the panel reads the slots only once, before the first turn, so on screen
  // they would only mislead. The objects stay for the controller and the panel to fill.
  eng::GameObject* profile = w.CreateObject("ProfilePanel", canvas);
  profile->localPosition = {-790, 120, 0};
  auto* profileCtl = profile->AddScript<UIProfileController>();
  for (int i = 0; i < 5; ++i) {
    eng::GameObject* e = w.CreateObject("ProfileElement" + std::to_string(i), profile);
    e->localPosition = {0, 120.0f - 60.0f * i, 0};
    profileCtl->UIProfileElements.push_back({RewardType::Gold, e});
  }
  const char* totals[7] = {"TotalGoldText", "TotalEnergyText", "TotalGem1Text", "TotalGem2Text",
                           "TotalGem3Text", "TotalGem4Text",   "TotalMoneyText"};
  eng::Handle<eng::Text>* fields[7] = {&gc->totalGoldText, &gc->totalEnergyText, &gc->totalGem1Text,
                                       &gc->totalGem2Text, &gc->totalGem3Text,   &gc->totalGem4Text,
                                       &gc->totalMoneyText};
  for (int i = 0; i < 7; ++i) {
    eng::Text* t = AddLabel(w, profile, totals[i], {0, -200, 0}, {160, 50}, 36, kGold, "0");
    t->gameObject()->SetActive(false);
    *fields[i] = t;
  }

  // The reward popup.
  eng::GameObject* popup = w.CreateObject("RewardPopup", canvas);
  auto* dim = popup->AddScript<eng::Image>();
  dim->size = {1920, 1080};
  dim->SetColor({0, 0, 0, 0.55f});  // also keeps the board's controls from being pressed through
  AddImage(w, popup, "RewardPopupFrame", {}, {900, 560}, kUi, "popup_frame");
  AddImage(w, popup, "RewardResult", {0, 300, 0}, {420, 112}, kArt, "result_win");
  gc->rewardIcon = AddImage(w, popup, "RewardIcon", {0, 80, 0}, {180, 141}, kArt, "gold");
  gc->rewardAmount = AddLabel(w, popup, "RewardAmount", {0, -50, 0}, {400, 80}, 64, kGold, "");
  AddButton(w, popup, "ClaimButton", {-190, -190, 0}, {320, 110}, "COLLECT")
      ->SetOnClick(call(&GameController::ClaimReward));
  AddButton(w, popup, "DoubleButton", {190, -190, 0}, {320, 110}, "x2 VIDEO")
      ->SetOnClick(call(&GameController::CallRewardedAd));
  popup->SetActive(false);
  gc->popupPanel = popup;

  // Arrows, Return and the pad: drop, collect or double, back.
  gc->gameObject()->AddScript<core::KeyNavigator>();

  eng::GameObject* confetti = w.CreateObject("ConfettiEffect", canvas);
  confetti->localPosition = {0, -100, 0};
  gc->confetiEffect = confetti->AddScript<ConfettiEffect>();
}

}  // namespace frontend
