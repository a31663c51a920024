#pragma once
// Pieces of a fight built by hand, for the fight's tests and the benchmarks: the objects laid
// out as the game's templates lay them, without the art, and the enemies' animation resources
// written from a spec. Call the object makers inside a world's build scope.
#include <filesystem>
#include <string>

#include "fight/anim/anim_writer.h"

namespace eng {
class GameObject;
class ObjectPool;
class World;
}  // namespace eng

namespace fight {
class Enemy;
class User;
}  // namespace fight

namespace fightkit {

// `seqs` sequences in rows of `cells`, each `frames` frames long (sprite 10 x sequence + frame),
// every frame shown for dur + 1 steps.
fight::AniSpec EvenAni(int seqs, int cells, int frames, int dur);

// One enemy kind's frame animation and hit-box table, written under root where the enemy
// loads them; false when a file could not be written.
bool WriteEnemyKind(const std::filesystem::path& root, int kind, const fight::AniSpec& ani,
                    const fight::ColSpec& col);

// An object named `objectName` holding the fight's pools, each pool named prefix + its number:
// shadows in the shadow pool, the enemies' projectiles in theirs and, when `enemies` is set, an
// enemy of the kind in each enemy pool; every other pool hands out bare objects.
eng::ObjectPool* AddPools(eng::World& w, const std::string& objectName, const std::string& prefix,
                          bool enemies = false);

// An enemy object (its idName is its name) and the fighter's: the script, with its sprite view
// on a child.
fight::Enemy* MakeEnemy(eng::World& w, const std::string& name, eng::GameObject* parent = nullptr);
fight::User* MakeFighter(eng::World& w);

}  // namespace fightkit
