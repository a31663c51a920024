// The enemies' knife, bullet and bomb in flight against the fighter: one hit each, the knife
// knocked away by a blow, the bomb's fall, roll, bounce, hold at the view's edge and burst.
// And the props: broken by a thrown enemy, and the drop of every type picked up with its
// sound, its effect and the save it makes.
#include <filesystem>

#include "engine/audio/wav.h"
#include "fight/object/object_item.h"
#include "fight/object/object_item_manager.h"
#include "test_enemy_hits_fixture.h"

namespace enemytest {
namespace {

using fight::EnemyJang;

class ProjectileTest : public HitTest {
 protected:
  void SetUp() override {
    HitTest::SetUp();
    const std::string wav = eng::EncodeWavPcm16(std::vector<int16_t>(400, 1000), 8000);
    for (const char* s : {"knife_damage", "knife_tick", "bullet", "shuryutan", "object_wood", "object_tire",
                          "item_getfood", "item_getmoney"})
      ASSERT_TRUE(eng::WriteFileAtomic(root_ / "Sound/Effect" / (std::string(s) + ".wav"), wav));
    LoadFighterAni();
    PlaceFighter(0, -105);
    camera->localPosition = {0, 0, -10};
  }
  EnemyJang* Launch(const char* pool, float x, float y, int dir, float speed, float life) {
    eng::World& w = h->world();
    EnemyJang* j = nullptr;
    {
      eng::World::BuildScope scope(w);
      j = EnemyJang::Make(w, nullptr, pool)->GetScript<EnemyJang>();
    }
    j->gameObject()->localPosition = {x, y, -1};
    j->SetJang(0, speed, 0, -105, dir, life);
    return j;
  }
  // Fixed steps of the projectile alone.
  void Fly(EnemyJang* j, int n) {
    for (int i = 0; i < n; ++i) {
      eng::Time& t = h->time();
      t.time += 0.02;
      t.deltaTime = t.fixedDeltaTime = t.unscaledDeltaTime = 0.02f;
      j->FixedUpdate();
    }
  }
  float JX(EnemyJang* j) const { return j->gameObject()->localPosition.x; }
  float Height(EnemyJang* j) const {
    return j->gameObject()->localPosition.y + j->m_pSpr->gameObject()->localPosition.y;
  }
};

TEST_F(ProjectileTest, KnifeAndBulletFlyStraightHitOnceAndRunOut) {
  struct Case {
    const char* pool;
    float speed, life;
    int picture;
  };
  for (Case c : {Case{EnemyJang::kKnife, 8, 5, 18}, Case{EnemyJang::kBullet, 12, 1, 14}}) {
    SCOPED_TRACE(c.pool);
    // Away from the fighter: straight on at its speed until its time is out.
    PlaceFighter(0, -105);
    EnemyJang* j = Launch(c.pool, 100, -65, 1, c.speed, c.life);
    EXPECT_EQ(j->m_pSpr->spriteName(), "ani_" + std::to_string(c.picture));
    EXPECT_TRUE(j->m_pSpr->flipX == false);
    Fly(j, 10);
    EXPECT_FLOAT_EQ(JX(j), 100 + 10 * c.speed);
    Fly(j, static_cast<int>(c.life / 0.02f) + 1);
    EXPECT_EQ(j->m_iJangLife, EnemyJang::kDone);
    const float stopped = JX(j);
    Fly(j, 5);
    EXPECT_FLOAT_EQ(JX(j), stopped) << "a finished projectile waits where it stopped";

    // Toward the fighter, facing left: one hit, then nothing more.
    u->m_fHP = 100;
    const int sounds = Plays("knife_damage");
    j = Launch(c.pool, 60, -65, 2, c.speed, c.life);
    EXPECT_TRUE(j->m_pSpr->flipX);
    for (int i = 0; i < 40 && j->m_iJangLife != EnemyJang::kDone; ++i) Fly(j, 1);
    EXPECT_EQ(j->m_iJangLife, EnemyJang::kDone);
    const float after = u->m_fHP;
    EXPECT_LT(after, 100);
    EXPECT_EQ(Plays("knife_damage"), sounds + 1);
    Fly(j, 20);
    EXPECT_FLOAT_EQ(u->m_fHP, after) << "one hit";
    u->m_cDamageType = 0;
    u->m_iDamageCount = 0;
    u->m_iMove = User::kStand;
  }
}

TEST_F(ProjectileTest, PassesThroughAFighterPickingUpOrThrowingButHitsAGrabbedOne) {
  struct Case {
    int move, ani;
    bool hits;
  };
  for (Case c : {Case{User::kPickUp, 0, false}, Case{User::kAttack, 11, false}, Case{User::kGrabbed, 0, true}}) {
    SCOPED_TRACE(c.move);
    u->m_fHP = 100;
    u->m_cDamageType = 0;
    u->m_iDamageCount = 0;
    u->m_iMove = c.move;
    u->m_iAniNumber = c.ani;
    EnemyJang* j = Launch(EnemyJang::kKnife, 20, -65, 2, 8, 5);
    Fly(j, 8);
    EXPECT_EQ(u->m_fHP < 100, c.hits);
    EXPECT_EQ(j->m_iJangLife == EnemyJang::kDone, c.hits);
  }
}

TEST_F(ProjectileTest, ABlowKnocksAFlyingKnifeAwayHarmlesslyButNotABullet) {
  EnemyJang* bullet = Launch(EnemyJang::kBullet, 60, -65, 2, 12, 1);
  Fly(bullet, 1);
  EXPECT_FALSE(bullet->CheckCrash(30, -40, 70, -80, u));
  EnemyJang* knife = Launch(EnemyJang::kKnife, 60, -65, 2, 8, 5);
  Fly(knife, 1);
  u->m_iBADAKY = -105 + 12;
  EXPECT_FALSE(knife->CheckCrash(30, -40, 70, -80, u)) << "another lane";
  u->m_iBADAKY = -105;
  const int ticks = Plays("knife_tick");
  EXPECT_TRUE(knife->CheckCrash(30, -40, 70, -80, u));
  EXPECT_EQ(Plays("knife_tick"), ticks + 1);
  EXPECT_EQ(knife->m_iJangLife, EnemyJang::kKnocked);
  EXPECT_FALSE(knife->CheckCrash(30, -40, 70, -80, u)) << "struck once";
  // It spins back the way it came through pictures 21..28, rising then falling, for 0.5 s.
  u->m_fHP = 100;
  const float x0 = JX(knife), y0 = knife->gameObject()->localPosition.y;
  std::vector<std::string> pictures;
  for (int i = 0; i < 9; ++i) {
    Fly(knife, 1);
    pictures.push_back(knife->m_pSpr->spriteName());
  }
  EXPECT_EQ(pictures.front(), "ani_21");
  EXPECT_EQ(pictures[7], "ani_28");
  EXPECT_EQ(pictures[8], "ani_21");
  EXPECT_GT(JX(knife), x0) << "thrown leftward, knocked back right";
  EXPECT_GT(knife->gameObject()->localPosition.y, y0);
  Fly(knife, 20);
  EXPECT_EQ(knife->m_iJangLife, EnemyJang::kDone);
  EXPECT_FLOAT_EQ(u->m_fHP, 100) << "it hurts nobody";
}

TEST_F(ProjectileTest, BombFallsRollsTowardTheFighterBouncesInTheBandAndBursts) {
  PlaceFighter(-300, -105);  // far left: out of the burst
  u->m_fHP = 100;
  eng::Random::Shared().QueueFloat(1.0f);  // drift x: 1 - 0.5
  eng::Random::Shared().QueueFloat(0.5f);
  eng::Random::Shared().QueueFloat(0.2f);  // drift y: 0.2 - 0.2
  eng::Random::Shared().QueueFloat(0.2f);
  EnemyJang* b = Launch(EnemyJang::kBomb, 0, -60, 1, 0, 1);
  EXPECT_EQ(b->m_iJangLife, EnemyJang::kBombFall);
  EXPECT_FALSE(b->m_pShadow->gameObject()->activeSelf());
  // Falls until its height is below the ground line, cycling pictures 17..20.
  std::vector<std::string> pictures;
  int fall = 0;
  for (; fall < 100 && b->m_iJangLife == EnemyJang::kBombFall; ++fall) {
    eng::Random::Shared().QueueFloat(2.0f);  // landing: roll speed x 2 (toward the fighter: left)
    eng::Random::Shared().QueueFloat(0.5f);  // and y 0.5
    Fly(b, 1);
    pictures.push_back(b->m_pSpr->spriteName());
  }
  eng::Random::Shared().ClearQueues();
  ASSERT_EQ(b->m_iJangLife, EnemyJang::kBombRoll);
  EXPECT_LT(Height(b), -105);
  EXPECT_EQ(pictures[0], "ani_17");
  EXPECT_EQ(pictures[3], "ani_20");
  EXPECT_EQ(pictures[4], "ani_17");
  EXPECT_TRUE(b->m_pShadow->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(b->m_fJangX, -2) << "toward the fighter on the left";
  EXPECT_FLOAT_EQ(b->m_fJangY, 0.5f) << "and up the band toward its lane";

  // Rolling: it keeps within the band (turning at its edges from the next step) and within
  // 200 of the camera (held at the edge, never rolled past).
  b->gameObject()->localPosition.x = -199;
  float lowest = 0, highest = -1000, leftmost = 0;
  int roll = 0;
  for (; roll < 200 && b->m_iJangLife == EnemyJang::kBombRoll; ++roll) {
    Fly(b, 1);
    lowest = std::min(lowest, Height(b));
    highest = std::max(highest, Height(b));
    leftmost = std::min(leftmost, JX(b));
  }
  EXPECT_EQ(roll, 76) << "rolls 1.5 s";
  EXPECT_GE(leftmost, -201) << "held at the view's edge";
  EXPECT_GE(lowest, -148 - 1);
  EXPECT_LE(highest, -59 + 1);
  EXPECT_EQ(b->m_iJangLife, EnemyJang::kBombBurst);
  EXPECT_EQ(Plays("shuryutan"), 1);
  EXPECT_FALSE(b->m_pSpr->gameObject()->activeSelf()) << "the burst effect takes its place";

  // A burst that meets nobody lasts 0.6 s.
  int burst = 0;
  for (; burst < 100 && b->m_iJangLife == EnemyJang::kBombBurst; ++burst) Fly(b, 1);
  EXPECT_EQ(burst, 31);
  EXPECT_FLOAT_EQ(u->m_fHP, 100);
}

TEST_F(ProjectileTest, ABurstOnTheFighterHitsOnceAndEndsAtOnce) {
  u->m_fHP = 100;
  EnemyJang* b = Launch(EnemyJang::kBomb, 0, -60, 1, 0, 1);
  b->m_iJangLife = EnemyJang::kBombBurst;
  b->m_iBADAKY = -105;
  b->gameObject()->localPosition = {10, -60, -1};
  b->m_pSpr->gameObject()->localPosition = {0, 0, 0};
  Fly(b, 1);
  EXPECT_EQ(b->m_iJangLife, EnemyJang::kDone);
  EXPECT_LT(u->m_fHP, 100);
}

// ---------------------------------------------------------------- props

class PropTest : public ProjectileTest {
 protected:
  void SetUp() override {
    ProjectileTest::SetUp();
    eng::World::BuildScope scope(h->world());
    om = h->world().CreateObject("ObjectItemManager")->AddScript<fight::ObjectItemManager>();
  }
  fight::ObjectItemManager* om = nullptr;
};

TEST_F(PropTest, AThrownEnemyBreaksThePropsItFliesInto) {
  ASSERT_TRUE(Init(0));
  fight::ObjectItem* near = om->AddObject(6, -60, -95);
  fight::ObjectItem* far = om->AddObject(0, 100, -95);  // beyond the body's reach
  ASSERT_TRUE(near && far);
  PlaceFighter(0, -105);
  u->m_iDir = 1;
  e->m_iDir = 1;
  e->SetAction(Enemy::_ACTION_THROW);  // placed 50 behind the fighter, 10 up: at x -50
  Steps(1);
  EXPECT_EQ(near->m_iLife, 2);
  EXPECT_TRUE(near->ItemShown()) << "its drop shows";
  EXPECT_EQ(Plays("object_tire"), 1);
  EXPECT_TRUE(e->m_bHitStop) << "the breaker's hit-stop";
  EXPECT_EQ(far->m_iLife, 1);
}

TEST_F(PropTest, EveryDropTypeGivesItsEffectWithItsSoundAndStoresWhatLasts) {
  struct Case {
    int type;
    float hp;  // gained, from 10
    int dia, coin;
    const char* sound;
  };
  const Case cases[] = {
      {0, 50, 0, 0, "item_getfood"},  {1, 70, 0, 0, "item_getfood"},   {2, 170, 0, 0, "item_getfood"},
      {3, 0, 1, 0, "item_getmoney"}, {4, 0, 0, 100, "item_getmoney"},
  };
  const std::filesystem::path store = data_.path() / "prefs.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    eng::Prefs::SetShared(std::make_shared<eng::Prefs>(store));
    std::filesystem::remove(store);
    eng::Random::Shared().ClearQueues();
    eng::Random::Shared().QueueInt(c.type);
    fight::ObjectItem* p = om->AddObject(1, 40, -105);
    ASSERT_EQ(p->m_iItemType, c.type);
    EXPECT_EQ(p->m_szGetSound, c.sound);
    eng::Random::Shared().ClearQueues();
    ASSERT_TRUE(om->CheckObject(30, -40, 60, -110, u));
    // The drop blinks to its white look and back every 0.4 s.
    std::vector<std::string> looks;
    for (int i = 0; i < 45; ++i) {
      h->time().deltaTime = h->time().fixedDeltaTime = 0.02f;
      p->Update();
      if (looks.empty() || looks.back() != p->m_pItem->spriteName()) looks.push_back(p->m_pItem->spriteName());
    }
    const std::string name = "item_" + std::to_string(c.type);
    ASSERT_GE(looks.size(), 2u);
    EXPECT_EQ(looks[0], name);
    EXPECT_EQ(looks[1], name + "_white");
    u->m_fHP = 10;
    const int dia = g->GetDia(), coin = g->GetCoin(), sounds = Plays(c.sound);
    ASSERT_TRUE(om->CheckObjectJoopki(20, -125, 60, -85, u));
    EXPECT_FLOAT_EQ(u->m_fHP, std::min(10 + c.hp, fight::PlayManager::FullHP())) << "capped at full";
    EXPECT_EQ(g->GetDia(), dia + c.dia);
    EXPECT_EQ(g->GetCoin(), coin + c.coin);
    EXPECT_EQ(Plays(c.sound), sounds + 1);
    EXPECT_FALSE(p->ItemShown());
    EXPECT_FALSE(om->CheckObjectJoopki(20, -125, 60, -85, u)) << "picked up once";
    // Diamonds and coins are stored at once; food touches nothing stored.
    eng::Prefs::Shared().Flush();
    const bool stored = c.dia + c.coin > 0;
    EXPECT_EQ(std::filesystem::exists(store), stored);
    if (stored) {
      EXPECT_FALSE(eng::Prefs::Shared().dirty()) << "nothing left unsaved";
    }
    om->Release();
  }
}

}  // namespace
}  // namespace enemytest
