// Enemies in the fight scene as the game builds it: each kind's pool makes its template, an
// enemy without its art is refused, and one with it fights the fighter on the world's clock.
#include <filesystem>

#include "engine/file_io.h"
#include "fight/anim/anim_writer.h"
#include "fight/enemy/enemy.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/pool/p_manager.h"
#include "test_play_fixture.h"

namespace playtest {
namespace {

using fight::Enemy;

// A copy of the game's resources under `dir` as the resource folder until it goes out of scope,
// for a test to take away or add files.
struct ScratchResources {
  std::filesystem::path previous = eng::Resources::Root();
  std::filesystem::path root;
  explicit ScratchResources(const std::filesystem::path& dir) : root(dir) {
    std::filesystem::copy(previous, root, std::filesystem::copy_options::recursive);
  }
  void Use() const { eng::Resources::SetRoot(root); }
  ~ScratchResources() { eng::Resources::SetRoot(previous); }
};

TEST_F(FightTest, EnemyPoolsBuildEachKindFromItsTemplate) {
  Open("Game");
  fight::PManager* pools = fight::PManager::Instance();
  ASSERT_NE(pools, nullptr);
  for (int k = 0; k < Enemy::kKindCount; ++k) {
    SCOPED_TRACE(k);
    Enemy* e = pools->SpawnEnemy(fight::PManager::kPoolEnemy0 + k, 0, -105, -2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->idName, "Enemy" + std::to_string(k));
    EXPECT_TRUE(e->m_pSpr);
    e->Return();
    EXPECT_FALSE(e->gameObject()->activeSelf());
  }
}

TEST_F(FightTest, EnemyWithoutItsArtIsRefusedAndThePlayGoesOn) {
  // The game's resources with kind 5's animation taken away.
  ScratchResources res(data.path() / "res");
  std::filesystem::remove(res.root / Enemy::AniPath(5));
  res.Use();

  Open("Game");
  fight::EnemyManager* em = fight::EnemyManager::Instance();
  ASSERT_NE(em, nullptr);
  h->ClearLog();
  EXPECT_EQ(em->AddEnemy(5, 0, -105, 100, 1, 0, 2, 0), nullptr);
  EXPECT_TRUE(h->Logged("kind 5 has no animation"));
  h->Step(30);
  EXPECT_TRUE(gm->m_bPlayGame);
}

TEST_F(FightTest, EnemyWithItsResourcesFightsTheFighter) {
  // This scene's resources: the game's own, plus a small animation for kind 0.
  ScratchResources res(data.path() / "res");
  const std::filesystem::path& root = res.root;
  fight::AniSpec ani(23, 3);
  for (int q = 0; q < 23; ++q) {
    for (int j = 0; j < 3; ++j) ani.Cell(q, j) = fight::AniCell{j, 0, 0, 0, 1};
    ani.lastFrames[static_cast<std::size_t>(q)] = 2;
  }
  fight::ColSpec col(30, 3);
  for (int j = 0; j < 3; ++j) col.Box(2, j) = fight::ColRecord{1, 0, -60, 60, -10, "0"};
  const auto a = fight::WriteFrameAni(ani);
  const auto c = fight::WriteColTable(col);
  std::filesystem::create_directories(root / "Enemy/0");
  ASSERT_TRUE(eng::WriteFileAtomic(root / "Enemy/0/enemy0", std::string(a.begin(), a.end())));
  ASSERT_TRUE(eng::WriteFileAtomic(root / "Enemy/0/enemy0_col", std::string(c.begin(), c.end())));
  res.Use();

  Open("Game");
  fight::EnemyManager* em = fight::EnemyManager::Instance();
  const float x = u->gameObject()->localPosition.x + 150;
  Enemy* e = em->AddEnemy(0, static_cast<int>(x), -105, 100, 1, 0, 2, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->m_pShadow);
  const float hp = u->m_fHP;
  // It walks its patterns until it is in reach, then strikes; a soft lock fails the limit.
  EXPECT_TRUE(h->RunUntil([&] { return u->m_fHP < hp; }, 3000)) << "the enemy never struck";
}

}  // namespace
}  // namespace playtest
