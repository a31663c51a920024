/*
 * Registers, for each enemy kind, a builder that assembles the object in code; registration itself
 * creates nothing.
 */
#include "fight/enemy/enemy_templates.h"

#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "fight/anim/user_ani.h"
#include "fight/enemy/enemy.h"

namespace fight {

namespace {

eng::GameObject* MakeEnemy(eng::World& w, eng::GameObject* parent, int kind) {
  const std::string name = Enemy::PoolName(kind);
  eng::GameObject* root = w.CreateObject(name, parent);
  root->tag = "Enemy";
  eng::GameObject* sprObj = w.CreateObject("Sprite", root);
  auto* spr = sprObj->AddScript<eng::SpriteRenderer>();
  // A missing atlas is logged once and draws nothing: the fight runs before the art exists.
  spr->SetAtlas(Enemy::AtlasName(kind));
  auto* view = sprObj->AddScript<UserAni>();
  // The links run from the Enemy on the root to the view on the child and on to its renderer, so
  // the parts are made from the far end back.
  view->m_pSpr = spr;
  auto* enemy = root->AddScript<Enemy>();
  enemy->idName = name;
  enemy->m_pSpr = view;
  return root;
}

}  // namespace

std::string EnemyTemplatePath(int kind) {
  if (kind < 0 || kind >= Enemy::kKindCount) return {};
  return "EnemyPrefabs/" + Enemy::PoolName(kind);
}

void RegisterEnemyTemplates() {
  for (int k = 0; k < Enemy::kKindCount; ++k)
    eng::Resources::RegisterTemplate(EnemyTemplatePath(k), [k](eng::World& w, eng::GameObject* parent) {
      // k is captured by value, since the builder is called after the loop has ended.
      return MakeEnemy(w, parent, k);
    });
}

}  // namespace fight
