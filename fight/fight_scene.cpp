#include "fight/fight_scene.h"

#include <array>
#include <string>
#include <tuple>

#include "core/global.h"
#include "core/scene_names.h"
#include "core/ui_kit.h"
#include "engine/physics.h"
#include "engine/pool.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "fight/camera/parallaxing.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/enemy/enemy_templates.h"
#include "fight/fighter_templates.h"
#include "fight/hud/black_image.h"
#include "fight/hud/game_manager.h"
#include "fight/input/key_command.h"
#include "fight/jang/enemy_jang.h"
#include "fight/jang/jang.h"
#include "fight/object/object_item_manager.h"
#include "fight/play/play_manager.h"
#include "fight/pool/delay_effect.h"
#include "fight/pool/effect_manager.h"
#include "fight/pool/p_manager.h"
#include "fight/pool/shadow.h"
#include "fight/stage/back_ground.h"
#include "fight/stage/stage_manager.h"
#include "fight/stage/stage_view.h"

namespace fight {

namespace {

constexpr float kViewHalfHeight = 112.5f;  // 400 units wide at 16:9
constexpr float kSceneryBottom = -150;     // just under the walkable band's near edge
constexpr const char* kFxAtlas = "Fighters/fx";
constexpr const char* kFaceAtlas = "UI/faces";
constexpr eng::Color kInk{20 / 255.0f, 20 / 255.0f, 43 / 255.0f, 1};
constexpr eng::Color kGold{1, 210 / 255.0f, 63 / 255.0f, 1};
constexpr eng::Color kCloud{0.92f, 0.94f, 1, 1};

// ---------------------------------------------------------------- pools

enum class PoolKind { Effect, Jang, EnemyJang, Enemy, Shadow };

struct PoolEntry {
  int index;
  const char* name;
  PoolKind kind;
  const char* sprite;  // in the fight's effect atlas; null: none
  float life;          // seconds a pooled effect stays
};

// The pool table: the scene adds the pools in this order, and PManager's index constants
// name the same places (checked below).
constexpr std::array<PoolEntry, PManager::kPoolCount> kPools{{
    {PManager::kPoolHit0, "Hit0", PoolKind::Effect, "hit0", 0.3f},
    {PManager::kPoolHit2, "Hit2", PoolKind::Effect, "hit2", 0.3f},
    {PManager::kPoolSuper, "Super", PoolKind::Effect, "super", 1.5f},
    {PManager::kPoolJang, "Jang", PoolKind::Jang, "jang", 0},
    {PManager::kPoolKnife, EnemyJang::kKnife, PoolKind::EnemyJang, nullptr, 0},
    {PManager::kPoolBullet, EnemyJang::kBullet, PoolKind::EnemyJang, nullptr, 0},
    {PManager::kPoolBomb, EnemyJang::kBomb, PoolKind::EnemyJang, nullptr, 0},
    {PManager::kPoolExplosion, "Explosion", PoolKind::Effect, "explosion", 0.6f},
    {PManager::kPoolEnemy0 + 0, "Enemy0", PoolKind::Enemy, nullptr, 0},
    {PManager::kPoolEnemy0 + 1, "Enemy1", PoolKind::Enemy, nullptr, 0},
    {PManager::kPoolEnemy0 + 2, "Enemy2", PoolKind::Enemy, nullptr, 0},
    {PManager::kPoolEnemy0 + 3, "Enemy3", PoolKind::Enemy, nullptr, 0},
    {PManager::kPoolEnemy0 + 4, "Enemy4", PoolKind::Enemy, nullptr, 0},
    {PManager::kPoolEnemy0 + 5, "Enemy5", PoolKind::Enemy, nullptr, 0},
    {PManager::kPoolEnemy0 + 6, "Enemy6", PoolKind::Enemy, nullptr, 0},
    {PManager::kPoolEnemy0 + 7, "Enemy7", PoolKind::Enemy, nullptr, 0},
    {PManager::kPoolEnemy0 + 8, "Enemy8", PoolKind::Enemy, nullptr, 0},
    {PManager::kPoolEnemy0 + 9, "Enemy9", PoolKind::Enemy, nullptr, 0},
    {PManager::kPoolEnemy0 + 10, "Enemy10", PoolKind::Enemy, nullptr, 0},
    {PManager::kPoolEnemy0 + 11, "Enemy11", PoolKind::Enemy, nullptr, 0},
    {PManager::kPoolEnemy0 + 12, "Enemy12", PoolKind::Enemy, nullptr, 0},
    {PManager::kPoolEnemy0 + 13, "Enemy13", PoolKind::Enemy, nullptr, 0},
    {PManager::kPoolEnemyShadow, "EnemyShadow", PoolKind::Shadow, "shadow", 0},
    {PManager::kPoolSuper2, "Super2", PoolKind::Effect, "super2", 1.5f},
}};

constexpr bool PoolTableInOrder() {
  for (int i = 0; i < static_cast<int>(kPools.size()); ++i)
    if (kPools[static_cast<size_t>(i)].index != i) return false;
  return true;
}
static_assert(PoolTableInOrder(), "the pool table must list the pools in index order");

eng::GameObject* MakePooled(eng::World& w, eng::GameObject* parent, const PoolEntry& e) {
  // The enemies come from their kind's template.
  if (e.kind == PoolKind::Enemy) {
    const std::string path = EnemyTemplatePath(e.index - PManager::kPoolEnemy0);
    if (eng::Resources::HasTemplate(path)) return eng::Resources::Instantiate(w, path, parent);
  }
  if (e.kind == PoolKind::EnemyJang) return EnemyJang::Make(w, parent, e.name);
  eng::GameObject* o = w.CreateObject(e.name, parent);
  if (e.sprite) {
    auto* spr = o->AddScript<eng::SpriteRenderer>();
    spr->SetSprite(kFxAtlas, e.sprite);  // a missing picture draws nothing
  }
  switch (e.kind) {
    case PoolKind::Effect: {
      auto* d = o->AddScript<DelayEffect>();
      d->idName = e.name;
      d->m_fDelay = e.life;
      break;
    }
    case PoolKind::Jang:
      o->AddScript<Jang>()->idName = e.name;
      break;
    case PoolKind::EnemyJang:  // made whole by its own builder, above
      break;
    case PoolKind::Shadow:
      o->AddScript<Shadow>()->idName = e.name;
      break;
    case PoolKind::Enemy:  // no template registered: an empty stand-in
      break;
  }
  return o;
}

void BuildPools(eng::World& w) {
  eng::GameObject* o = w.CreateObject("PManager");
  auto* pool = o->AddScript<eng::ObjectPool>();
  for (const PoolEntry& e : kPools)
    pool->AddPool({e.name, [e](eng::World& w, eng::GameObject* parent) { return MakePooled(w, parent, e); }});
  o->AddScript<PManager>();
}

// ---------------------------------------------------------------- camera and scenery

// The survival street has no stage runner to dress it: it shows the first arcade stage's
// scenery, set once the scenery manager has hidden its pieces.
class SurvivalStreet : public eng::Script {
 public:
  void Start() override {
    core::Global* g = core::Global::Instance();
    if (!g) return;
    g->LoadStageInfo(BackGround::kArcadeStageTable);
    if (StageManager* sm = StageManager::Instance()) sm->InitStage(0);
  }
};

void BuildCameraAndScenery(eng::World& w) {
  eng::GameObject* camObj = w.CreateObject("Main Camera");
  camObj->localPosition = {0, core::Global::BADAK_Y + BackGround::kCameraRaise, -10};
  auto* cam = camObj->AddScript<eng::Camera>();
  cam->orthographicSize = kViewHalfHeight;
  cam->backgroundColor = {0.09f, 0.11f, 0.2f, 1};

  eng::GameObject* runner = w.CreateObject("BackGround");
  auto* bg = runner->AddScript<BackGround>();
  bg->m_pCamera = camObj;

  eng::GameObject* map = w.CreateObject("Map");
  auto* para = map->AddScript<Parallaxing>();
  para->cameraTransform = camObj;

  eng::GameObject* stage = w.CreateObject("StageManager");
  auto* sm = stage->AddScript<StageManager>();
  sm->m_pMapMgr = para;
  // The far picture is the sky behind the street: it rides with the camera, drawn half as large
  // again as the view so a jump or the far edge of the street never shows past it.
  constexpr float kFarScale = 1.5f;
  eng::GameObject* far = w.CreateObject("BackBg", camObj);
  far->localScale = {kFarScale, kFarScale, 1};
  far->localPosition = {-BackGround::kScreenWidth / 2 * kFarScale, -kViewHalfHeight * kFarScale, 0};
  auto* farSpr = far->AddScript<eng::SpriteRenderer>();
  farSpr->sortingOrder = -1000;
  sm->m_pBackBg.emplace_back(farSpr);
  for (int i = 0; i < core::MAX_SCREEN; ++i) {
    eng::GameObject* piece = w.CreateObject("StageBg" + std::to_string(i), stage);
    // Screen i covers camera x 400 i - 200 .. 400 i + 200; the pictures' pivot is bottom left.
    piece->localPosition = {BackGround::kScreenWidth * static_cast<float>(i) - BackGround::kScreenWidth / 2,
                            kSceneryBottom, 0};
    auto* spr = piece->AddScript<eng::SpriteRenderer>();
    spr->SetAtlas(StageManager::kSceneryAtlas);
    spr->sortingOrder = -900;
    sm->m_pBg[static_cast<size_t>(i)] = spr;
  }
}

// ---------------------------------------------------------------- HUD

eng::Image* Bar(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                eng::Color color) {
  eng::Image* img = core::AddImage(w, parent, name, at, size);
  img->pivot = {0, 0.5f};  // a resized bar grows to the right
  img->SetColor(color);
  return img;
}

void BuildStatusPanel(eng::World& w, eng::GameObject* canvas, PlayManager* pm) {
  // The bars are sized in small units (100 + the stat), so their panel is drawn four times up;
  // the labels sit beside it at their own size.
  constexpr float kUp = 4;
  const eng::Vec3 origin{-900, 470, 0};
  eng::GameObject* panel = w.CreateObject("StatusPanel", canvas);
  panel->localPosition = origin;
  panel->localScale = {kUp, kUp, 1};
  pm->m_pFaceUI = kFaceAtlas;
  pm->m_pPlayerFace = core::AddImage(w, panel, "PlayerFace", {0, 0, 0}, {24, 24});
  pm->m_pPlayerHPBg = Bar(w, panel, "PlayerHPBg", {16, 6, 0}, {100, 7}, {0.15f, 0.05f, 0.08f, 1});
  pm->m_pPlayerHPBar = Bar(w, panel, "PlayerHPBar", {16, 6, 0}, {100, 7}, {0.93f, 0.25f, 0.3f, 1});
  // Dark troughs under the meter and experience fills, so an empty bar still shows its length.
  pm->m_pPlayerSkillBg = Bar(w, panel, "PlayerSkillBg", {16, -4, 0}, {100, 11}, {0.05f, 0.08f, 0.16f, 0.85f});
  pm->m_pPlayerSkillBar = Bar(w, panel, "PlayerSkillBar", {16, -4, 0}, {100, 11}, {0.25f, 0.6f, 1, 1});
  eng::Image* flash = Bar(w, panel, "PlayerSkillBarFlash", {16, -4, 0}, {100, 11}, {1, 1, 1, 0.45f});
  pm->m_pPlayerSkillBarFlash = flash->gameObject();
  Bar(w, panel, "PlayerExpBg", {16, -12, 0}, {100, 3}, {0.05f, 0.08f, 0.16f, 0.85f});
  pm->m_pPlayerExpBar = Bar(w, panel, "PlayerExpBar", {16, -12, 0}, {100, 3}, {1, 0.82f, 0.25f, 1});

  pm->m_pEnemyFace = core::AddImage(w, panel, "EnemyFace", {260, 0, 0}, {24, 24});
  pm->m_pEnemyHPBar = Bar(w, panel, "EnemyHPBar", {276, 0, 0}, {100, 7}, {0.93f, 0.55f, 0.2f, 1});
  pm->m_pEnemyFace->gameObject()->SetActive(false);
  pm->m_pEnemyHPBar->gameObject()->SetActive(false);

  auto at = [&](float x, float y) { return eng::Vec3{origin.x + x, origin.y + y, 0}; };
  pm->m_pLevel = core::AddLabel(w, canvas, "LevelText", at(0, -72), {160, 44}, 34, kGold, "Lv.0", {.bold = true});
  for (auto [name, sprite, y] : {std::tuple{"CoinIcon", "coin", 24.0f}, std::tuple{"DiaIcon", "diamond", -16.0f}}) {
    eng::Image* icon = core::AddImage(w, canvas, name, at(610, y), {36, 36}, core::kUiKitAtlas, sprite);
    icon->preserveAspect = true;
  }
  pm->m_pCoin = core::AddLabel(w, canvas, "CoinText", at(745, 24), {200, 44}, 34, kGold, "0",
                               {.align = eng::TextAlign::Left, .bold = true});
  pm->m_pDia = core::AddLabel(w, canvas, "DiaText", at(745, -16), {200, 44}, 34, kCloud, "0",
                              {.align = eng::TextAlign::Left, .bold = true});
}

void BuildHud(eng::World& w, PlayManager* pm) {
  eng::GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();

  eng::GameObject* hudObj = w.CreateObject("GameManager");
  auto* gm = hudObj->AddScript<GameManager>();
  eng::Handle<GameManager> hud(gm);

  eng::GameObject* gameUI = w.CreateObject("GameUI", canvas);
  gm->m_pGameUI = gameUI;
  gameUI->SetActive(false);
  BuildStatusPanel(w, gameUI, pm);
  gm->m_pHPBar = pm->m_pPlayerHPBar;
  gm->m_pSkillBarFlash = eng::Handle<eng::Image>(pm->m_pPlayerSkillBarFlash->GetScript<eng::Image>());

  // The special-move button and its ready look; the three skill buttons beside it.
  auto special = [hud](int) {
    if (GameManager* g = hud.get()) g->ButtonSkill(true);
  };
  eng::Button* sb = core::AddKitButton(w, gameUI, "SkillButton", {800, -420, 0}, {200, 120}, special);
  core::AddLabel(w, sb->gameObject(), "SkillButtonLabel", {0, 4, 0}, {180, 90}, 40, kInk, "SPECIAL");
  pm->m_pSkillButton = sb->gameObject();
  eng::Button* sf = core::AddKitButton(w, gameUI, "SkillButtonFlash", {800, -420, 0}, {220, 130}, special);
  core::AddLabel(w, sf->gameObject(), "SkillButtonFlashLabel", {0, 4, 0}, {200, 90}, 44, kGold, "READY!");
  pm->m_pSkillButtonFlash = sf->gameObject();
  for (int k = 0; k < 3; ++k) {
    eng::Button* b = core::AddKitButton(
        w, gameUI, "SkillS" + std::to_string(k), {320.0f + 150.0f * static_cast<float>(k), -440, 0}, {130, 90},
        [hud](int kind) {
          if (GameManager* g = hud.get()) g->ButtonS(kind);
        },
        k);
    core::AddLabel(w, b->gameObject(), "SkillS" + std::to_string(k) + "Label", {0, 4, 0}, {120, 70}, 36, kInk,
                   "S" + std::to_string(k + 1));
  }

  // The arrow that sends the fighter on once a scroll stop is cleared.
  gm->m_pGogo = core::AddImage(w, gameUI, "Gogo", {760, 120, 0}, {284, 200}, "UI/go_arrow", "go_arrow")->gameObject();

  eng::Button* pause = core::AddKitButton(w, canvas, "PauseButton", {880, 480, 0}, {110, 90}, [hud](int) {
    if (GameManager* g = hud.get()) g->OnClickPauseButton();
  });
  core::AddLabel(w, pause->gameObject(), "PauseButtonLabel", {0, 4, 0}, {100, 70}, 40, kInk, "II");
  eng::Button* resume = core::AddKitButton(w, canvas, "PlayButton", {880, 480, 0}, {110, 90}, [hud](int) {
    if (GameManager* g = hud.get()) g->OnClickPlayButton();
  });
  core::AddLabel(w, resume->gameObject(), "PlayButtonLabel", {0, 4, 0}, {100, 70}, 40, kInk, ">");
  gm->m_pPausePlayButton = {pause->gameObject(), resume->gameObject()};

  // The banner label rides over the fight, under the black overlay.
  eng::GameObject* bannerObj = w.CreateObject("StageView", canvas);
  auto* banner = bannerObj->AddScript<StageView>();
  banner->m_pStageText =
      core::AddLabel(w, bannerObj, "StageText", {StageView::kOffLeft, 0, 0}, {1400, 200}, 140, kGold, "",
                     {.align = eng::TextAlign::Center, .bold = true});

  eng::Image* black = core::AddImage(w, canvas, "Black", {0, 0, 0}, {1920, 1080});
  black->SetColor({0, 0, 0, 1});
  auto* fade = black->gameObject()->AddScript<BlackImage>();
  fade->m_pImg = black;
  fade->m_fAlphaSpeed = 2;
  gm->m_pBlack = fade;
}

// ---------------------------------------------------------------- the fight

void BuildFight(eng::World& w, bool survival) {
  eng::World::BuildScope scope(w);
  eng::InstallTriggerSystem(w);
  if (core::Global* g = core::Global::Instance()) {
    g->m_bSurvivalMode = survival;
    g->InitKey();
  }
  BuildCameraAndScenery(w);
  if (survival) w.CreateObject("SurvivalStreet")->AddScript<SurvivalStreet>();
  BuildPools(w);
  w.CreateObject("EnemyManager")->AddScript<EnemyManager>();
  w.CreateObject("ObjectItemManager")->AddScript<ObjectItemManager>();
  w.CreateObject("EffectManager")->AddScript<EffectManager>();
  w.CreateObject("KeyCommand")->AddScript<KeyCommand>();
  // The battle loop last: it makes the fighter and starts the runner and the HUD.
  eng::GameObject* loop = w.CreateObject("PlayManager");
  auto* pm = loop->AddScript<PlayManager>();
  BuildHud(w, pm);
}

}  // namespace

void BuildGameScene(eng::World& w) { BuildFight(w, false); }
void BuildSurvivalScene(eng::World& w) { BuildFight(w, true); }

void RegisterFightScenes(eng::World& w) {
  RegisterFighterTemplates();
  RegisterEnemyTemplates();
  w.RegisterScene({core::kGameScene, BuildGameScene});
  w.RegisterScene({core::kSurvivalScene, BuildSurvivalScene});
}

}  // namespace fight
