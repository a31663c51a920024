/*
 * Builds the arcade and survival fight scenes wholly in code. BuildFight makes the camera and
 * scenery, the pools, the managers, the battle loop and the HUD in a fixed order, and the builders
 * link the scripts to each other as they go. The pool table drives BuildPools, whose lambdas call
 * MakePooled for each copy, and enemy copies come from the templates that RegisterFightScenes
 * registers first. HUD callbacks hold handles and test them before use. The two scenes differ in
 * the mode flag and in the SurvivalStreet object.
 */
#include "fight/fight_scene.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "core/global.h"
#include "core/scene_names.h"
#include "core/fade/tween_starters.h"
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
#include "fight/hud/level_up_process.h"
#include "fight/hud/lv_up_effect_pos.h"
#include "fight/hud/lv_up_text_fade.h"
#include "fight/hud/skill_button_stats.h"
#include "fight/hud/skill_manager.h"
#include "fight/input/key_command.h"
#include "fight/jang/enemy_jang.h"
#include "fight/joystick/virtual_joystick.h"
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
#include "fight/user/user.h"

namespace fight {

namespace {

// The view is 225 high, and 225 × 16 / 9 = 400, the width of one scenery screen.
constexpr float kViewHalfHeight = 112.5f;  // 400 units wide at 16:9
constexpr float kSceneryBottom = -150;     // just under the walkable band's near edge
constexpr const char* kFxAtlas = "Fighters/fx";
constexpr const char* kFaceAtlas = "UI/faces";
constexpr eng::Color kInk{20 / 255.0f, 20 / 255.0f, 43 / 255.0f, 1};
constexpr eng::Color kGold{1, 210 / 255.0f, 63 / 255.0f, 1};
constexpr eng::Color kCloud{0.92f, 0.94f, 1, 1};

// ---------------------------------------------------------------- pools

enum class PoolKind { Effect, Jang, EnemyJang, Enemy, Shadow };

// One row per pool. The name serves twice, as the pool's name and as idName on the scripts
// MakePooled adds; life is read for effects alone.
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

// Evaluated at build time. A row moved, doubled or left out puts some index at the wrong place:
// with the Super row missing, Jang's 3 would stand at place 2.
constexpr bool PoolTableInOrder() {
  for (int i = 0; i < static_cast<int>(kPools.size()); ++i)
    if (kPools[static_cast<size_t>(i)].index != i) return false;
  return true;
}
static_assert(PoolTableInOrder(), "the pool table must list the pools in index order");

// Makes one copy for a pool. Enemies with a template and the EnemyJang kinds have their own
// builders and leave early; the rest get a bare object, an optional picture and the script their
// kind needs.
eng::GameObject* MakePooled(eng::World& w, eng::GameObject* parent, const PoolEntry& e) {
  // The enemies come from their kind's template.
  if (e.kind == PoolKind::Enemy) {
    // Subtracting the base turns a pool index back into a kind: Enemy3 sits at 11, the first enemy
    // at 8, so the kind is 3.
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
  // The pools are filled in before PManager joins the same object, so the full set is there when
  // it arrives.
  eng::GameObject* o = w.CreateObject("PManager");
  auto* pool = o->AddScript<eng::ObjectPool>();
  // Each entry is captured by value because the pool keeps the builder after this loop ends.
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
    // The table comes first, since stage 0 is a place in it.
    g->LoadStageInfo(BackGround::kArcadeStageTable);
    if (StageManager* sm = StageManager::Instance()) sm->InitStage(0);
  }
};

void BuildCameraAndScenery(eng::World& w) {
  // Made first because BackGround, Parallaxing and the far picture all take this object below.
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
  // The pivot is bottom left, so half the enlarged size is taken off to centre the picture: -400 /
  // 2 × 1.5 = -300 across and -112.5 × 1.5 = -168.75 down.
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
    // The slot is the screen number, so m_pBg[i] is the piece whose left edge is at 400 i - 200.
    sm->m_pBg[static_cast<size_t>(i)] = spr;
  }
}

// ---------------------------------------------------------------- HUD

eng::Image* Bar(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, eng::Vec2 size,
                eng::Color color) {
  // Moving the pivot to the left edge makes the given point the bar's left end. A trough and a
  // fill placed at the same point therefore stay aligned while the fill changes width.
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
  // Children are placed in the small units: the HP bar's 16 becomes 64, so it starts at -900 + 64
  // = -836 on the canvas and its 100 units span 400.
  panel->localScale = {kUp, kUp, 1};
  pm->m_pFaceUI = kFaceAtlas;
  pm->m_pPlayerFace = core::AddImage(w, panel, "PlayerFace", {0, 0, 0}, {24, 24});
  pm->m_pPlayerHPBg = Bar(w, panel, "PlayerHPBg", {16, 6, 0}, {100, 7}, {0.15f, 0.05f, 0.08f, 1});
  pm->m_pPlayerHPBar = Bar(w, panel, "PlayerHPBar", {16, 6, 0}, {100, 7}, {0.93f, 0.25f, 0.3f, 1});
  // Dark troughs under the meter and experience fills, so an empty bar still shows its length.
  pm->m_pPlayerSkillBg = Bar(w, panel, "PlayerSkillBg", {16, -4, 0}, {100, 11}, {0.05f, 0.08f, 0.16f, 0.85f});
  // Later children are drawn over earlier ones, so the trough is made before its fill, and the
  // flash after both.
  pm->m_pPlayerSkillBar = Bar(w, panel, "PlayerSkillBar", {16, -4, 0}, {100, 11}, {0.25f, 0.6f, 1, 1});
  eng::Image* flash = Bar(w, panel, "PlayerSkillBarFlash", {16, -4, 0}, {100, 11}, {1, 1, 1, 0.45f});
  // Kept as an object so the whole flash can be switched on and off; BuildHud fetches the image
  // back from it.
  pm->m_pPlayerSkillBarFlash = flash->gameObject();
  Bar(w, panel, "PlayerExpBg", {16, -12, 0}, {100, 3}, {0.05f, 0.08f, 0.16f, 0.85f});
  pm->m_pPlayerExpBar = Bar(w, panel, "PlayerExpBar", {16, -12, 0}, {100, 3}, {1, 0.82f, 0.25f, 1});

  pm->m_pEnemyFace = core::AddImage(w, panel, "EnemyFace", {260, 0, 0}, {24, 24});
  pm->m_pEnemyHPBar = Bar(w, panel, "EnemyHPBar", {276, 0, 0}, {100, 7}, {0.93f, 0.55f, 0.2f, 1});
  pm->m_pEnemyFace->gameObject()->SetActive(false);
  pm->m_pEnemyHPBar->gameObject()->SetActive(false);

  // These offsets are in canvas units, outside the scaled panel: at(610, 24) is (-290, 494).
  auto at = [&](float x, float y) { return eng::Vec3{origin.x + x, origin.y + y, 0}; };
  pm->m_pLevel = core::AddLabel(w, canvas, "LevelText", at(0, -72), {160, 44}, 34, kGold, "Lv.0", {.bold = true});
  // The icon heights 24 and -16 are repeated in the two labels below; change them together or the
  // rows drift apart.
  for (auto [name, sprite, y] : {std::tuple{"CoinIcon", "coin", 24.0f}, std::tuple{"DiaIcon", "diamond", -16.0f}}) {
    eng::Image* icon = core::AddImage(w, canvas, name, at(610, y), {36, 36}, core::kUiKitAtlas, sprite);
    icon->preserveAspect = true;
  }
  pm->m_pCoin = core::AddLabel(w, canvas, "CoinText", at(745, 24), {200, 44}, 34, kGold, "0",
                               {.align = eng::TextAlign::Left, .bold = true});
  pm->m_pDia = core::AddLabel(w, canvas, "DiaText", at(745, -16), {200, 44}, 34, kCloud, "0",
                              {.align = eng::TextAlign::Left, .bold = true});
}

constexpr const char* kHudAtlas = "UI/hud";
constexpr const char* kLevelUpAtlas = "Fighters/levelup";

// A round HUD control: its picture from the HUD atlas, darker while pressed.
eng::Button* HudButton(eng::World& w, eng::GameObject* parent, const std::string& name, eng::Vec3 at, float size,
                       const char* sprite) {
  eng::GameObject* o = w.CreateObject(name, parent);
  o->localPosition = at;
  auto* img = o->AddScript<eng::Image>();
  img->SetSprite(kHudAtlas, sprite);
  img->size = {size, size};
  img->preserveAspect = true;
  auto* b = o->AddScript<eng::Button>();
  b->pressedColor = {0.72f, 0.72f, 0.72f, 1};
  return b;
}

// The A and B buttons are held like keys: down on the press, up on the release.
void HeldButton(eng::Button* b, std::function<void(bool)> set) {
  b->onPress = [set](int) { set(true); };
  b->onRelease = [set](int) { set(false); };
}

// The level is used twice, handed to SkillButtonStats and printed on the lock, which keeps the two
// in step.
struct SkillButtonSpec {
  const char* name;
  eng::Vec3 at;
  int level;
};
constexpr SkillButtonSpec kSkillButtons[] = {
    {"SkillS0", {470, -460, 0}, 2}, {"SkillS1", {510, -320, 0}, 5}, {"SkillS2", {670, -290, 0}, 8}};

void BuildSkillButtons(eng::World& w, eng::GameObject* gameUI, const eng::Handle<GameManager>& hud) {
  // The cover shows as soon as the meter is short of what a press costs (never usable-looking
  // when a press would fail).
  const int point = static_cast<int>(std::ceil(User::SkillCost()));
  for (int k = 0; k < 3; ++k) {
    const SkillButtonSpec& spec = kSkillButtons[k];
    eng::Button* b = HudButton(w, gameUI, spec.name, spec.at, 120, "button_skill");
    // k travels as the click argument, so the buttons labelled 1 to 3 call ButtonS with 0 to 2.
    // The handle is tested because it turns null once the GameManager is gone.
    b->SetOnClick(
        [hud](int kind) {
          if (GameManager* g = hud.get()) g->ButtonS(kind);
        },
        k);
    eng::GameObject* o = b->gameObject();
    core::AddLabel(w, o, std::string(spec.name) + "Caption", {0, 26, 0}, {100, 26}, 19, kInk, "SKILL", {.bold = true});
    core::AddLabel(w, o, std::string(spec.name) + "Label", {0, -10, 0}, {100, 60}, 52, kInk, std::to_string(k + 1),
                   {.bold = true});
    auto* stats = o->AddScript<SkillButtonStats>();
    stats->m_iLevel = spec.level;
    // The cost was rounded up to a whole number: 33.3 would become 34, whereas 33 would lift the
    // cover at a meter of 33, while a press still falls short.
    stats->m_iSkillPoint = point;
    // Made after the labels so that it covers them, with the lock later still and on top of both.
    eng::Image* noUse = core::AddImage(w, o, std::string(spec.name) + "NoUse", {0, 0, 0}, {120, 120}, kHudAtlas,
                                       "skill_nouse");
    noUse->preserveAspect = true;
    stats->m_pNoUse = noUse->gameObject();
    eng::Image* lock = core::AddImage(w, o, std::string(spec.name) + "Lock", {0, 0, 0}, {120, 120}, kHudAtlas,
                                      "skill_lock");
    lock->preserveAspect = true;
    core::AddLabel(w, lock->gameObject(), std::string(spec.name) + "LockLabel", {0, -40, 0}, {100, 34}, 24, kGold,
                   "LV " + std::to_string(spec.level), {.bold = true});
    stats->m_pLock = lock->gameObject();
  }
}

struct PopupText {
  const char* title;
  const char* body;
};
// Row i fills popup i in BuildLevelUp, which loops exactly four times; a fifth text needs that
// count raised and a slot in m_pPopup.
constexpr PopupText kLevelUpPopups[] = {
    {"LEVEL 1!", "Every level gives you stat points.\nSpend them on the stat screen of the title menu to hit harder and "
                 "last longer."},
    {"SKILL 1 UNLOCKED!", "Press skill button 1 to use it.\nEach skill costs special meter: land blows to fill the blue "
                          "bar."},
    {"SKILL 2 UNLOCKED!", "Skill button 2 is open.\nA grey cover means the meter is still too low."},
    {"SKILL 3 UNLOCKED!", "Skill button 3 is open: your strongest skill.\nSave the meter for it when a crowd closes in."},
};

// Builds what LevelUpProcess shows: the banner in the world, the text and four popups on the
// canvas. Each part is left inactive and is reached through the pointers stored in lv.
void BuildLevelUp(eng::World& w, eng::GameObject* canvas) {
  eng::GameObject* root = w.CreateObject("LevelUpProcess", canvas);
  auto* lv = root->AddScript<LevelUpProcess>();
  eng::Handle<LevelUpProcess> handle(lv);

  // The banner streaks through the fight's world, in front of the fighters.
  eng::GameObject* effect = w.CreateObject("LevelUpEffect");
  // The banner starts at the left end of its run, using the constants of LvUpEffectPos so that
  // both agree on the path.
  effect->localPosition = {-LvUpEffectPos::kHalfRun, LvUpEffectPos::kY, LvUpEffectPos::kZ};
  auto* spr = effect->AddScript<eng::SpriteRenderer>();
  spr->SetSprite(kLevelUpAtlas, "levelup_banner");
  spr->sortingOrder = 5000;
  auto* pos = effect->AddScript<PositionStart>();
  pos->m_pTemp = effect;
  effect->AddScript<LvUpEffectPos>()->m_pPos = pos;
  effect->SetActive(false);
  lv->m_pLevelUpEffect = effect;

  eng::Text* text = core::AddLabel(w, root, "LevelUpText", {0, 180, 0}, {1200, 200}, 150, kGold, "LEVEL UP!",
                                   {.bold = true});
  text->gameObject()->AddScript<LvUpTextFade>()->m_pText = text;
  text->gameObject()->SetActive(false);
  lv->m_pLevelUpText = text->gameObject();

  for (int i = 0; i < 4; ++i) {
    const std::string id = "LvPopup" + std::to_string(i);
    // The dim layer takes every click, so the fight's controls cannot be pressed under it.
    eng::Image* dim = core::AddImage(w, root, id, {0, 0, 0}, {1920, 1080}, kHudAtlas, "popup_dim");
    dim->raycastTarget = true;
    // The frame, its texts and the OK button hang under the dim layer, so one SetActive shows or
    // hides the popup whole.
    eng::Image* frame =
        core::AddImage(w, dim->gameObject(), id + "Frame", {0, 0, 0}, {960, 560}, core::kUiKitAtlas, "popup_frame");
    frame->raycastTarget = true;
    core::AddLabel(w, frame->gameObject(), id + "Title", {0, 228, 0}, {880, 80}, 52, kInk, kLevelUpPopups[i].title,
                   {.bold = true});
    core::AddLabel(w, frame->gameObject(), id + "Text", {0, 30, 0}, {820, 260}, 40, kCloud, kLevelUpPopups[i].body,
                   {.wrap = true});
    // The four OK buttons call the same OnClickOk and do not say which popup they belong to. The
    // handle is used rather than lv, so a click after the object is gone does nothing.
    eng::Button* ok = core::AddKitButton(w, frame->gameObject(), id + "Ok", {0, -190, 0}, {260, 100}, [handle](int) {
      if (LevelUpProcess* l = handle.get()) l->OnClickOk();
    });
    core::AddLabel(w, ok->gameObject(), id + "OkLabel", {0, 4, 0}, {240, 80}, 44, kInk, "OK", {.bold = true});
    dim->gameObject()->SetActive(false);
    lv->m_pPopup[static_cast<size_t>(i)] = dim->gameObject();
  }
}

void BuildHud(eng::World& w, PlayManager* pm) {
  // Siblings under the canvas are drawn in the order they are made, so the sequence below sets the
  // layers: the game UI, the pause buttons, the stage banner, the level-up parts and, over them
  // all, the black overlay.
  eng::GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddScript<eng::Canvas>();

  eng::GameObject* hudObj = w.CreateObject("GameManager");
  auto* gm = hudObj->AddScript<GameManager>();
  eng::Handle<GameManager> hud(gm);
  w.CreateObject("SkillManager")->AddScript<SkillManager>();

  eng::GameObject* gameUI = w.CreateObject("GameUI", canvas);
  gm->m_pGameUI = gameUI;
  // Switched off before it is filled: what is built under it stays hidden until GameUI is switched
  // on. The pause buttons, banner and popups hang on the canvas itself and are not affected.
  gameUI->SetActive(false);
  BuildStatusPanel(w, gameUI, pm);
  // Bar gave these plain colours. A colour tints the picture, so it goes back to white to show the
  // atlas art as drawn.
  pm->m_pPlayerHPBar->SetSprite(kHudAtlas, "hp_bar");
  pm->m_pPlayerHPBar->SetColor(eng::Color::White());
  pm->m_pPlayerSkillBar->SetSprite(kHudAtlas, "skill_bar");
  pm->m_pPlayerSkillBar->SetColor(eng::Color::White());
  auto* flashImg = pm->m_pPlayerSkillBarFlash->GetScript<eng::Image>();
  flashImg->SetSprite(kHudAtlas, "skill_bar_flash");
  flashImg->SetColor(eng::Color::White());
  gm->m_pHPBar = pm->m_pPlayerHPBar;
  gm->m_pSkillBarFlash = eng::Handle<eng::Image>(flashImg);

  // Left thumb: the pad; right thumb: A (punch), B (jump), the special and the three skills.
  VirtualJoystick* pad = VirtualJoystick::Build(gameUI, {-740, -330}, 220, 100);
  // The pictures are optional: when the pad has no such rect or image, it keeps the look Build
  // gave it.
  if (eng::Image* back = pad->m_rectBack ? pad->m_rectBack->gameObject()->GetScript<eng::Image>() : nullptr) {
    back->SetSprite(kHudAtlas, "joystick_base");
    back->SetColor(eng::Color::White());
  }
  if (eng::Image* knob = pad->m_rectJoystick ? pad->m_rectJoystick->gameObject()->GetScript<eng::Image>() : nullptr) {
    knob->SetSprite(kHudAtlas, "joystick_knob");
    knob->SetColor(eng::Color::White());
  }
  HeldButton(HudButton(w, gameUI, "ButtonA", {830, -400, 0}, 170, "button_a"), [hud](bool down) {
    if (GameManager* g = hud.get()) g->ButtonA(down);
  });
  HeldButton(HudButton(w, gameUI, "ButtonB", {650, -450, 0}, 140, "button_b"), [hud](bool down) {
    if (GameManager* g = hud.get()) g->ButtonB(down);
  });

  // Shared by the plain and the flashing special button, so a press counts the same whichever of
  // them is showing.
  auto special = [hud](int) {
    if (GameManager* g = hud.get()) g->ButtonSkill(true);
  };
  auto specialUp = [hud](int) {
    if (GameManager* g = hud.get()) g->ButtonSkill(false);
  };
  eng::Button* sb = core::AddKitButton(w, gameUI, "SkillButton", {840, -200, 0}, {200, 100});
  sb->onPress = special;
  sb->onRelease = specialUp;
  core::AddLabel(w, sb->gameObject(), "SkillButtonLabel", {0, 4, 0}, {180, 80}, 36, kInk, "SPECIAL", {.bold = true});
  pm->m_pSkillButton = sb->gameObject();
  // Same centre but 220 by 110 against 200 by 100, and made later, so while active it covers the
  // plain button and takes its presses.
  eng::Button* sf = core::AddKitButton(w, gameUI, "SkillButtonFlash", {840, -200, 0}, {220, 110});
  sf->onPress = special;
  sf->onRelease = specialUp;
  core::AddLabel(w, sf->gameObject(), "SkillButtonFlashLabel", {0, 4, 0}, {200, 80}, 40, kInk, "READY!",
                 {.bold = true});
  pm->m_pSkillButtonFlash = sf->gameObject();
  BuildSkillButtons(w, gameUI, hud);

  eng::Image* go = core::AddImage(w, gameUI, "Gogo", {700, 120, 0}, {320, 150}, kHudAtlas, "go_arrow");
  gm->m_pGogo = go->gameObject();

  eng::Button* pause = HudButton(w, canvas, "PauseButton", {870, 470, 0}, 120, "pause");
  pause->SetOnClick([hud] {
    if (GameManager* g = hud.get()) g->OnClickPauseButton();
  });
  // Same place and size as the pause button: with both active they would overlap, and this one,
  // made later, would take the presses.
  eng::Button* resume = HudButton(w, canvas, "PlayButton", {870, 470, 0}, 120, "resume");
  resume->SetOnClick([hud] {
    if (GameManager* g = hud.get()) g->OnClickPlayButton();
  });
  // Hangs under the resume button, so hiding that button hides the word too.
  core::AddLabel(w, resume->gameObject(), "PausedLabel", {-300, 0, 0}, {400, 90}, 64, kGold, "PAUSED",
                 {.align = eng::TextAlign::Right, .bold = true});
  // The order matters: slot 0 is pause, slot 1 is resume.
  gm->m_pPausePlayButton = {pause->gameObject(), resume->gameObject()};

  // The banner rides over the fight, under the black overlay; its ribbon is drawn first, the
  // text over it, both moved by the banner's tween.
  eng::GameObject* bannerObj = w.CreateObject("StageView", canvas);
  auto* banner = bannerObj->AddScript<StageView>();
  eng::GameObject* textObj = w.CreateObject("StageText", bannerObj);
  // Parked off to the left, so the banner is out of sight until the tween moves it.
  textObj->localPosition = {StageView::kOffLeft, 0, 0};
  auto* ribbon = textObj->AddScript<eng::Image>();
  ribbon->SetSprite(kHudAtlas, "wave_banner");
  ribbon->size = {1400, 220};
  // Neither the ribbon nor the text takes clicks; at 1400 by 220 the banner would otherwise block
  // the controls it passes over.
  ribbon->raycastTarget = false;
  auto* label = textObj->AddScript<eng::Text>();
  label->size = {1300, 200};
  label->fontSize = 130;
  label->bold = true;
  label->alignment = eng::TextAlign::Center;
  label->verticalAlignment = eng::VerticalAlign::Middle;
  label->raycastTarget = false;
  label->SetColor(kGold);
  banner->m_pStageText = label;

  BuildLevelUp(w, canvas);

  eng::Image* black = core::AddImage(w, canvas, "Black", {0, 0, 0}, {1920, 1080});
  // Opaque from the start, so the scene opens black until the overlay fades.
  black->SetColor({0, 0, 0, 1});
  auto* fade = black->gameObject()->AddScript<BlackImage>();
  fade->m_pImg = black;
  fade->m_fAlphaSpeed = 2;
  gm->m_pBlack = fade;
}

// ---------------------------------------------------------------- the fight

void BuildFight(eng::World& w, bool survival) {
  // Lives to the end of the function, so the whole scene is built inside one scope.
  eng::World::BuildScope scope(w);
  eng::InstallTriggerSystem(w);
  if (core::Global* g = core::Global::Instance()) {
    // Written for both scenes, so an arcade fight clears the flag a survival fight left behind. It
    // is set before the scene's objects are made, so a script that reads it while waking sees the
    // right mode.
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
  // Takes pm because the HUD fills in its bars, faces and labels, so that script must exist first.
  BuildHud(w, pm);
}

}  // namespace

// Thin wrappers, as a registered scene builder receives the world and nothing else; the mode is
// fixed here.
void BuildGameScene(eng::World& w) { BuildFight(w, false); }
void BuildSurvivalScene(eng::World& w) { BuildFight(w, true); }

void RegisterFightScenes(eng::World& w) {
  // Templates come first: MakePooled looks them up when the pools make copies, and without them an
  // enemy pool would get objects with no Enemy script.
  RegisterFighterTemplates();
  RegisterEnemyTemplates();
  w.RegisterScene({core::kGameScene, BuildGameScene});
  w.RegisterScene({core::kSurvivalScene, BuildSurvivalScene});
}

}  // namespace fight
