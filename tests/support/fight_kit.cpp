/*
 * Fight objects and enemy animation files are put together here without the game's templates.
 * AddPools registers one factory per pool, and the factories for enemy pools go through MakeEnemy,
 * which shares the sprite child from AddView with MakeFighter. A spec from EvenAni can go straight
 * to WriteEnemyKind, which turns it into files.
 */
#include "support/fight_kit.h"

#include "engine/file_io.h"
#include "engine/pool.h"
#include "engine/render/sprite_renderer.h"
#include "engine/world.h"
#include "fight/anim/user_ani.h"
#include "fight/enemy/enemy.h"
#include "fight/jang/enemy_jang.h"
#include "fight/pool/p_manager.h"
#include "fight/pool/shadow.h"
#include "fight/user/user.h"

namespace fightkit {

namespace {

// A sprite child with the animation view over it, as the templates build one.
fight::UserAni* AddView(eng::World& w, eng::GameObject* o) {
  eng::GameObject* s = w.CreateObject("Sprite", o);
  auto* view = s->AddScript<fight::UserAni>();
  view->m_pSpr = s->AddScript<eng::SpriteRenderer>();
  return view;
}

}  // namespace

fight::AniSpec EvenAni(int seqs, int cells, int frames, int dur) {
  fight::AniSpec s(seqs, cells);
  for (int q = 0; q < seqs; ++q) {
    // With 3 frames, sequence 1 gets sprites 10, 11 and 12. More than 10 frames would make the
    // numbers of neighbouring sequences overlap.
    for (int j = 0; j < frames; ++j) s.Cell(q, j) = fight::AniCell{10 * q + j, 0, 0, 0, dur};
    // This is the index of the last frame, not a count: 3 frames store 2.
    s.lastFrames[static_cast<std::size_t>(q)] = frames - 1;
  }
  return s;
}

bool WriteEnemyKind(const std::filesystem::path& root, int kind, const fight::AniSpec& ani,
                    const fight::ColSpec& col) {
  const std::filesystem::path p = root / fight::Enemy::AniPath(kind);
  std::error_code ec;
  // The error code is not looked at; the result comes from the two writes alone. If the first
  // write fails, the second is not tried.
  std::filesystem::create_directories(p.parent_path(), ec);
  const auto a = fight::WriteFrameAni(ani);
  const auto c = fight::WriteColTable(col);
  return eng::WriteFileAtomic(p, std::string(a.begin(), a.end())) &&
         eng::WriteFileAtomic(p.string() + "_col", std::string(c.begin(), c.end()));
}

eng::ObjectPool* AddPools(eng::World& w, const std::string& objectName, const std::string& prefix, bool enemies) {
  using fight::PManager;
  auto* pool = w.CreateObject(objectName)->AddScript<eng::ObjectPool>();
  for (int i = 0; i < PManager::kPoolCount; ++i) {
    const std::string name = prefix + std::to_string(i);
    // The enemy range excludes its upper end, while the projectile range further down includes
    // kPoolBomb.
    const bool enemy = enemies && i >= PManager::kPoolEnemy0 && i < PManager::kPoolEnemy0 + PManager::kEnemyKinds;
    // The captures are copies, so the factory stays valid when it is called after this turn of the
    // loop.
    pool->AddPool({name, [i, name, enemy](eng::World& w, eng::GameObject* parent) {
                     if (enemy) return MakeEnemy(w, name, parent)->gameObject();
                     eng::GameObject* o = w.CreateObject(name, parent);
                     if (i == PManager::kPoolEnemyShadow) o->AddScript<fight::Shadow>()->idName = name;
                     if (i >= PManager::kPoolKnife && i <= PManager::kPoolBomb)
                       o->AddScript<fight::EnemyJang>()->idName = name;
                     return o;
                   }});
  }
  return pool;
}

fight::Enemy* MakeEnemy(eng::World& w, const std::string& name, eng::GameObject* parent) {
  eng::GameObject* o = w.CreateObject(name, parent);
  auto* e = o->AddScript<fight::Enemy>();
  e->idName = name;
  e->m_pSpr = AddView(w, o);
  return e;
}

fight::User* MakeFighter(eng::World& w) {
  eng::GameObject* f = w.CreateObject("Fighter");
  auto* u = f->AddScript<fight::User>();
  u->m_pUserSpr = AddView(w, f);
  return u;
}

}  // namespace fightkit
