#pragma once
// The one-enemy fixture with the enemy list present and listing the enemy, the hit sounds on
// disk (so plays can be counted), and a blow helper that pins the miss chance.
#include <string>
#include <vector>

#include "engine/audio/null_audio_backend.h"
#include "engine/audio/wav.h"
#include "engine/time_scale.h"
#include "fight/enemy/enemy_manager.h"
#include "fight/jang/jang.h"
#include "test_enemy_fixture.h"
#include "test_user_fixture.h"

namespace enemytest {

using Op = eng::AudioRequest::Op;

class HitTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    std::vector<int16_t> tone(400, 1000);
    const std::string wav = eng::EncodeWavPcm16(tone, 8000);
    for (const char* s : {"koong", "defense", "throw_damage", "holdattack", "u_ak", "u_ak2", "u_ak3", "u_ak4",
                          "womanak", "damage1", "damage2", "damage3", "punch"})
      ASSERT_TRUE(eng::WriteFileAtomic(root_ / "Sound/Effect" / (std::string(s) + ".wav"), wav));
    g->m_iSOUND = 1;
    {
      eng::World::BuildScope scope(h->world());
      em = h->world().CreateObject("EnemyManager")->AddScript<fight::EnemyManager>();
    }
    em->EnemyList.emplace_back(e);
    e->idName = "P8";
    u->m_szDamage = "punch";
  }

  // A second enemy object of the list, set up like the first.
  Enemy* MakeEnemy(int kind, float x, int index = 1) {
    eng::World& w = h->world();
    Enemy* other = nullptr;
    {
      eng::World::BuildScope scope(w);
      other = fightkit::MakeEnemy(w, "Enemy" + std::to_string(index));
      other->idName = "P8";
      other->gameObject()->localPosition = {x, -105, -2};
    }
    EXPECT_TRUE(other->Init(index, static_cast<int>(x), -105, kind, 100, 1, 0, 2, 0));
    em->EnemyList.emplace_back(other);
    return other;
  }

  // A blow of the fighter that does not miss by chance. Default box: around the enemy's body
  // (x 95..105, y -105..-35), upper edge first as the fighter's boxes come.
  bool Blow(int type, int damage = 5, int x1 = 90, int y1 = -40, int x2 = 110, int y2 = -100) {
    eng::Random::Shared().ClearQueues();
    QueueInts({9999});
    const bool hit = e->CheckCrash(x1, y1, x2, y2, type, damage, u);
    eng::Random::Shared().ClearQueues();
    return hit;
  }
  // The same around wherever the enemy stands now.
  bool BlowAtEnemy(int type, int damage = 5) {
    const int x = static_cast<int>(e->m_iX), y = static_cast<int>(e->m_iY);
    return Blow(type, damage, x - 10, y + 65, x + 10, y + 5);
  }
  int Plays(const std::string& clip) const { return h->audio().Count(Op::Play, clip); }

  // The fighter's animation as the fighter tests make it (31 sequences and more).
  void LoadFighterAni(int frames = 3, int dur = 1) {
    ASSERT_TRUE(u->m_pAni->LoadBytes(fight::WriteFrameAni(usertest::Ani(frames, dur)), "ani_"));
  }
  void StepBoth(int n) {
    for (int i = 0; i < n; ++i) {
      eng::Time& t = h->time();
      t.time += 0.02;
      t.deltaTime = t.fixedDeltaTime = t.unscaledDeltaTime = 0.02f;
      e->FixedUpdate();
      u->FixedUpdate();
    }
  }
  // Steps the enemy until `done`, at most `limit` steps; the count, or -1.
  template <class F>
  int StepsUntil(F done, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      Steps(1);
      if (done()) return i;
    }
    return -1;
  }

  // The actions the enemy passes through until it stands again (or `limit` steps run out).
  std::vector<int> Chain(int limit = 600) {
    std::vector<int> seen{e->m_iAction};
    for (int i = 0; i < limit && !(e->m_iAction == Enemy::_ACTION_STAND && seen.size() > 1); ++i) {
      Steps(1);
      if (e->m_iAction != seen.back()) seen.push_back(e->m_iAction);
    }
    return seen;
  }

  // The battle loop is not stepped here: end its freeze by hand.
  void EndSlowMotion() {
    eng::TimeScale::Of(h->world()).Release(eng::TimeScale::kEffect);
    pm->m_iSlowMotion = 0;
  }

  fight::EnemyManager* em = nullptr;
};

}  // namespace enemytest
