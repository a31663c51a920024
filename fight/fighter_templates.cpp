#include "fight/fighter_templates.h"

#include <array>
#include <string>

#include "engine/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "fight/anim/user_ani.h"
#include "fight/pool/shadow.h"
#include "fight/user/user.h"

namespace fight {

namespace {

struct FighterTemplate {
  const char* path;
  const char* atlas;  // same sprite names in every skin of a fighter
};

// Skins are palette variants: a skin is the fighter's template over another atlas.
constexpr std::array<FighterTemplate, 7> kFighters{{
    {"CharPrefabs/Brask", "Fighters/brask"},
    {"CharPrefabs/BraskSkin0", "Fighters/brask_skin0"},
    {"CharPrefabs/BraskSkin1", "Fighters/brask_skin1"},
    {"CharPrefabs/Tolvek", "Fighters/tolvek"},
    {"CharPrefabs/TolvekSkin0", "Fighters/tolvek_skin0"},
    {"CharPrefabs/TolvekSkin1", "Fighters/tolvek_skin1"},
    {"CharPrefabs/Halvo", "Fighters/halvo"},
}};

constexpr const char* kShadowAtlas = "Fighters/fx";
// The feet only: the props' side triggers sit at their foot line, and a taller body would
// touch them from any depth of the band.
constexpr eng::Vec2 kBodySize{40, 6};

eng::GameObject* MakeFighter(eng::World& w, eng::GameObject* parent, const FighterTemplate& t) {
  std::string name = t.path;
  name = name.substr(name.find('/') + 1);
  eng::GameObject* root = w.CreateObject(name, parent);
  root->tag = "Player";
  // The body's trigger, so the props' side triggers report the fighter.
  auto* body = root->AddScript<eng::Collider>();
  body->size = kBodySize;
  body->offset = {0, 0};
  body->isTrigger = true;

  eng::GameObject* sprObj = w.CreateObject("Sprite", root);
  auto* spr = sprObj->AddScript<eng::SpriteRenderer>();
  // A missing atlas is logged once and draws nothing, so the fight runs before the art exists.
  spr->SetAtlas(t.atlas);
  auto* view = sprObj->AddScript<UserAni>();
  view->m_pSpr = spr;

  auto* user = root->AddScript<User>();
  user->m_pUserSpr = view;
  return root;
}

eng::GameObject* MakeShadow(eng::World& w, eng::GameObject* parent) {
  eng::GameObject* o = w.CreateObject("shadow", parent);
  o->AddScript<Shadow>()->idName = "shadow";
  auto* spr = o->AddScript<eng::SpriteRenderer>();
  spr->SetSprite(kShadowAtlas, "shadow");
  spr->sortingOrder = -500;  // under every actor
  return o;
}

}  // namespace

std::string FighterAtlas(const std::string& templatePath) {
  for (const FighterTemplate& t : kFighters)
    if (templatePath == t.path) return t.atlas;
  return {};
}

std::string FighterSkinTemplate(const std::string& templatePath, int skin) {
  if (skin < 0) return {};
  const std::string path = templatePath + "Skin" + std::to_string(skin);
  return FighterAtlas(path).empty() ? std::string() : path;
}

void RegisterFighterTemplates() {
  for (const FighterTemplate& t : kFighters)
    eng::Resources::RegisterTemplate(t.path, [t](eng::World& w, eng::GameObject* parent) {
      return MakeFighter(w, parent, t);
    });
  // Another part of the game may bring its own shadow; the fighter's is only the fallback.
  if (!eng::Resources::HasTemplate("shadow")) eng::Resources::RegisterTemplate("shadow", MakeShadow);
}

}  // namespace fight
