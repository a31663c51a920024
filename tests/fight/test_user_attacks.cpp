// The fighter's punch chain, attack damage, skills, special and super, meter, and the first
// hit reactions: death always follows HP 0, and every attack ends with its animation.
#include <string>
#include <vector>

#include "engine/pool.h"
#include "fight/pool/delay_effect.h"
#include "fight/pool/p_manager.h"
#include "test_user_fixture.h"

namespace {

using fight::User;
using usertest::UserTest;

// One press of the hand key in a chain: whether that blow connects, the seconds waited before
// the press, up held, a throwable enemy near; then what the press started.
struct Press {
  // Handed to EnemiesGetHit before the press, so it decides the blow which this press starts, not
  // the one before.
  bool connects;
  // Added to the harness clock before the press; the chain is dropped when too much time goes by.
  float wait;
  bool upHeld;
  // Makes both throw hooks answer yes, but only when they are asked about a distance of 80.
  bool throwable;
  int ani;    // animation started (-1: nothing started)
  int count;  // chain step after the press
};

// The presses run in order on one fighter, so each expected count depends on the presses before
// it.
struct Chain {
  const char* name;
  std::vector<Press> presses;
};

TEST_F(UserTest, PunchChain) {
  // With every blow connecting, five presses play 14, 14, 14, 15, 16 and leave the count at 0, 1,
  // 2, 3, 0: the finisher closes the chain. A missed second jab leaves the count at 1, so the
  // third press shows 1 again instead of 2. A throw (11) leaves the count as it was when thrown
  // from the punch step, at 2, and gives 0 when thrown from the finisher step.
  const Chain chains[] = {
      {"every blow connects", {{true, 0, false, false, 14, 0}, {true, 0, false, false, 14, 1},
                               {true, 0, false, false, 14, 2}, {true, 0, false, false, 15, 3},
                               {true, 0, false, false, 16, 0}}},
      {"a miss repeats its step", {{true, 0, false, false, 14, 0}, {false, 0, false, false, 14, 1},
                                   {true, 0, false, false, 14, 1}, {true, 0, false, false, 14, 2}}},
      {"a late press starts again", {{true, 0, false, false, 14, 0}, {true, 0, false, false, 14, 1},
                                     {false, 0.46f, false, false, 14, 1}, {true, 0.5f, false, false, 14, 0}}},
      {"punch even after a missed third jab", {{true, 0, false, false, 14, 0}, {true, 0, false, false, 14, 1},
                                               {false, 0, false, false, 14, 2}, {true, 0, false, false, 15, 2}}},
      {"up held with a throwable enemy at the punch", {{true, 0, false, false, 14, 0},
                                                       {true, 0, false, false, 14, 1},
                                                       {true, 0, false, false, 14, 2},
                                                       {true, 0, true, true, 11, 2}}},
      {"up held with nobody to throw punches", {{true, 0, false, false, 14, 0}, {true, 0, false, false, 14, 1},
                                                {true, 0, false, false, 14, 2}, {true, 0, true, false, 15, 3}}},
      {"up held at the finisher throws", {{true, 0, false, false, 14, 0}, {true, 0, false, false, 14, 1},
                                          {true, 0, false, false, 14, 2}, {true, 0, false, false, 15, 3},
                                          {true, 0, true, true, 11, 0}}},
  };
  for (const Chain& c : chains) {
    SCOPED_TRACE(c.name);
    // A new fighter for each chain keeps the count and the last press time of one chain out of the
    // next.
    Make(0);
    h->time().time = 10;
    int i = 0;
    for (const Press& p : c.presses) {
      SCOPED_TRACE("press " + std::to_string(++i));
      h->time().time += p.wait;
      EnemiesGetHit(p.connects);
      // The hooks hold p by reference. That holds up because p refers to an element of chains,
      // which outlives the loop, and each press installs its own pair.
      em->m_TestHooks.checkThrow = [&p](int d) { return p.throwable && d == 80; };
      em->m_TestHooks.checkEnemyThrow = [&p](int d) { return p.throwable && d == 80; };
      HoldUp(p.upHeld);
      // Cleared so that a 14 left by the previous jab cannot pass for one started by this press.
      u->m_iAniNumber = 0;
      u->A_ButtonSkill();
      HoldUp(false);
      EXPECT_EQ(u->m_iMove, User::kAttack);
      EXPECT_EQ(u->m_iAniNumber, p.ani);
      EXPECT_EQ(u->m_iAttackType, p.ani == 11 ? User::kAttThrow : User::kAttPunch);
      EXPECT_EQ(u->m_iPunchCount, p.count);
      // The attack is played out to the stand before the next press, so the chain step has to
      // survive a whole attack. A result of 0 or less means the fighter never came back to
      // standing.
      EXPECT_GT(StepsUntilStand(), 0);
    }
  }
}

TEST_F(UserTest, SetPowerByAttackType) {
  Make(0);
  // The stat is stored masked, so a plain 5 written here would be read back as some other value.
  g->m_iStatPower[0] = g->Mask(5);
  struct Case {
    int type;
    float power, jang;
  };
  // A -1 means SetPower must leave that field alone. Types 8 and 9 write only m_fJangPower, the
  // other listed types only m_fPower.
  const Case cases[] = {{0, 8, -1},  {3, 8, -1},  {5, 8, -1},  {6, 10, -1}, {7, 10, -1}, {8, -1, 12},
                        {9, -1, 12}, {10, 12, -1}, {11, 12, -1}, {12, 10, -1}, {17, 10, -1}, {18, 8, -1},
                        {20, 8, -1}, {21, 8, -1}, {22, 8, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    // 99 is a marker that no case expects as a result. For type 8, m_fPower must still read 99
    // afterwards while m_fJangPower becomes 12.
    u->m_fPower = 99;
    u->m_fJangPower = 99;
    u->m_iAttackType = c.type;
    u->SetPower();
    EXPECT_FLOAT_EQ(u->m_fPower, c.power < 0 ? 99 : c.power);
    EXPECT_FLOAT_EQ(u->m_fJangPower, c.jang < 0 ? 99 : c.jang);
  }
}

TEST_F(UserTest, SpecialCostsMeterOrHPByDifficulty) {
  struct Case {
    bool survival;
    int difficulty;
    float ki;
    float hpCost, kiAfter;
  };
  // Below a full meter of 149 the special costs 16 HP divided by the difficulty and leaves the
  // meter as it is: difficulty 3 costs 16/3, difficulty 1 the whole 16. Survival ignores the
  // difficulty and costs 16. At 149 the meter drops to 0 and no HP is taken.
  const Case cases[] = {
      {false, 4, 148, 4, 148}, {false, 3, 148, 16.0f / 3, 148}, {false, 2, 148, 8, 148}, {false, 1, 148, 16, 148},
      {true, 3, 148, 16, 148}, {false, 4, 149, 0, 0},   {false, 1, 149, 0, 0},   {true, 1, 149, 0, 0},
      {false, 2, 0, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.survival) + " " + std::to_string(c.difficulty) + " " + std::to_string(c.ki));
    Make(1);
    g->m_bSurvivalMode = c.survival;
    core::GameMain::Instance()->m_iDifficult = c.difficulty;
    u->m_iSpecialKi = c.ki;
    u->InitSpecialSkill();
    EXPECT_EQ(u->m_iAttackType, User::kAttSpecial);
    EXPECT_FLOAT_EQ(u->m_fHP, User::MaxHP() - c.hpCost);
    EXPECT_FLOAT_EQ(u->m_iSpecialKi, c.kiAfter);
    EXPECT_TRUE(u->m_bMujukFlag);
    // The box spans 1000 each way and the ground line is the fighter's own, so neither place nor
    // depth can be the cause of the miss.
    EXPECT_FALSE(u->CheckCrash_Enemy(-1000, -1000, 1000, 1000, static_cast<int>(u->m_iBADAKY), 2, 2, 5))
        << "not hit while the special plays";
  }
  g->m_bSurvivalMode = false;
}

TEST_F(UserTest, SpecialThenSuperThenStand) {
  for (int fighter = 0; fighter < 3; ++fighter) {
    SCOPED_TRACE(fighter);
    Make(fighter);
    // A full meter pays for the special, so no HP is lost on the way.
    u->m_iSpecialKi = 149;
    u->InitSpecialSkill();
    ASSERT_GT(StepsUntilStand(), 0);
    // The count of 1 left by the finished special is what lets ProcSpecial start the super. Once
    // the super has ended the count is 0 and ProcSpecial returns false, so the pair cannot repeat
    // by itself.
    EXPECT_EQ(u->m_iSpecialCount, 1);
    EXPECT_TRUE(u->ProcSpecial());
    EXPECT_EQ(u->m_iAniNumber, 27);
    EXPECT_EQ(u->m_iAttackType, User::kAttSuper);
    EXPECT_GT(StepsUntilStand(), 0);
    EXPECT_EQ(u->m_iSpecialCount, 0);
    EXPECT_FALSE(u->ProcSpecial());
    EXPECT_FLOAT_EQ(Y(), -105) << "back on the ground line";
  }
}

TEST_F(UserTest, SpecialPaidWithTheLastHPKills) {
  Make(0);
  core::GameMain::Instance()->m_iDifficult = 1;
  u->m_fHP = 3;
  // An empty meter forces payment in HP. At difficulty 1 the cost is 16 against the 3 left, so HP
  // must stop at 0 and not go to -13.
  u->m_iSpecialKi = 0;
  u->InitSpecialSkill();
  EXPECT_TRUE(u->m_bDeathFlag);
  EXPECT_FLOAT_EQ(u->m_fHP, 0);
  EXPECT_EQ(u->m_iMove, User::kDamage);
  EXPECT_EQ(u->m_cDamageType, 1) << "knocked down, so the lying state offers the continue";
}

TEST_F(UserTest, EnemyBlowAtZeroHPAlwaysKnocksDownAndKills) {
  Make(0);
  const int g0 = static_cast<int>(u->m_iBADAKY);
  // A value without a reaction costs HP only while the fighter lives through it.
  u->m_fHP = 20;
  // The box from -200 to 0 covers the fighter's starting x of -137. The last argument is the
  // damage, so 20 goes to 15; the 7 before it is the value without a reaction.
  EXPECT_TRUE(u->CheckCrash_Enemy(-200, -200, 0, 0, g0, 2, 7, 5));
  EXPECT_FLOAT_EQ(u->m_fHP, 15);
  EXPECT_EQ(u->m_iMove, User::kStand);
  // 50 against the remaining 15 kills. The same reactionless 7 must now give a knockdown, since
  // otherwise a fighter with no HP would stay standing.
  EXPECT_TRUE(u->CheckCrash_Enemy(-200, -200, 0, 0, g0, 2, 7, 50));
  EXPECT_TRUE(u->m_bDeathFlag);
  EXPECT_FLOAT_EQ(u->m_fHP, 0);
  EXPECT_EQ(u->m_iMove, User::kDamage);
  EXPECT_EQ(u->m_cDamageType, 1);
  // A blow whose ground line is 10 off misses.
  Make(0);
  EXPECT_FALSE(u->CheckCrash_Enemy(-200, -200, 0, 0, g0 + 10, 2, 1, 5));
  EXPECT_FALSE(u->CheckCrash_Enemy(-200, -200, 0, 0, g0 - 10, 2, 1, 5));
}

TEST_F(UserTest, KnockdownRunsToGettingUpWithBlinking) {
  Make(1);
  const int g0 = static_cast<int>(u->m_iBADAKY);
  ASSERT_TRUE(u->CheckCrash_Enemy(-200, -200, 0, 0, g0, 1, 2, 5));
  EXPECT_EQ(u->m_iDir, 2) << "turned toward the attacker";
  EXPECT_FLOAT_EQ(u->m_fHP, User::MaxHP() - 10) << "the blow costs its damage twice";
  // Starts with the type set by the blow itself; the loop then adds a type only when it changes,
  // so the list gives the order of the phases and not their length.
  std::vector<int> types{u->m_cDamageType};
  // The limit of 600 steps turns a knockdown that never ends into a failed check instead of an
  // endless loop.
  for (int i = 0; i < 600 && u->m_iMove == User::kDamage; ++i) {
    Steps(1);
    // The move is tested again because the step may just have ended the knockdown, and a type read
    // while standing is not one of its phases.
    if (u->m_iMove == User::kDamage && u->m_cDamageType != types.back()) types.push_back(u->m_cDamageType);
  }
  EXPECT_EQ(types, (std::vector<int>{1, 9, 10, 11}));
  EXPECT_EQ(u->m_iMove, User::kStand);
  EXPECT_FLOAT_EQ(Y(), -105);
  EXPECT_TRUE(u->m_bFlashFlag);
  EXPECT_FALSE(u->CheckCrash_Enemy(-200, -200, 0, 0, g0, 1, 2, 5)) << "blinking: blows pass through";
  // The blinking has to be over within 30 steps of getting up, otherwise blows would go on passing
  // through.
  Steps(30);
  EXPECT_FALSE(u->m_bFlashFlag);
  EXPECT_EQ(u->m_iDamageCount, 0);
}

// Every attack ends when its animation does, even when a frame it waits for never comes.
TEST_F(UserTest, AttacksEndOnShortSequences) {
  struct Case {
    int fighter, ani, type;
  };
  const Case cases[] = {{0, 19, User::kAttSkill1}, {0, 20, User::kAttSkill2}, {1, 20, User::kAttSkill2},
                        {2, 20, User::kAttSkill2}, {0, 21, User::kAttSkill3}, {2, 19, User::kAttSkill1},
                        {0, 17, User::kAttDash},   {2, 27, User::kAttSuper},  {0, 27, User::kAttSuper}};
  for (int frames : {1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(frames) + " frames, fighter " + std::to_string(c.fighter) + " type " +
                   std::to_string(c.type));
      Make(c.fighter, usertest::Ani(frames, 0));
      u->m_iAniNumber = c.ani;
      u->SetAttack(c.type);
      // The animation number has to be set before SetAttack, which is given only the attack type.
      // The attack then has 100 steps to end.
      EXPECT_GT(StepsUntilStand(100), 0);
      // Height and jump flag are checked as well, because an attack cut short in the air could
      // stand up above the ground line or still count as jumping.
      EXPECT_FLOAT_EQ(Y(), -105);
      EXPECT_FALSE(u->m_bJumpFlag);
    }
  }
  // A resource without the sequence at all.
  Make(0, usertest::Ani(2, 0));
  // No sequence 40 exists in this resource, so no frame can ever end the attack; it must give up
  // on its first step.
  u->m_iAniNumber = 40;
  u->SetAttack(User::kAttPunch);
  EXPECT_EQ(StepsUntilStand(5), 1);
}

TEST_F(UserTest, Fighter1Skill1WithNobodyNearEndsWhenTheSlideStops) {
  Make(1);
  EnemiesGetHit();
  u->m_iAniNumber = 19;
  u->SetAttack(User::kAttSkill1);
  int steps = 0;
  while (u->m_iMove == User::kAttack && steps < 100) {
    Steps(1);
    ++steps;
    // Frame 0 is required only while the attack lasts, since the step that ends it may already
    // have changed the animation.
    if (u->m_iMove == User::kAttack) {
      EXPECT_EQ(u->m_pAni->m_iFrame, 0);
    }
  }
  EXPECT_EQ(steps, 20);
  // The slide moves 10 on the first step and 0.5 less on each one after, which makes 20 steps with
  // an average of 5.25, so 105 in all. From the start at -137 the fighter ends at -32.
  EXPECT_FLOAT_EQ(X(), -137 + 105) << "10 + 9.5 + ... + 0.5";

  // With an enemy within 60 it moves on from frame 0.
  Make(1);
  // The hook says yes to a distance of 60 only, so the test also fixes the range which the skill
  // asks about.
  em->m_TestHooks.checkEnemyDistance = [](int d) { return d == 60; };
  u->m_iAniNumber = 19;
  u->SetAttack(User::kAttSkill1);
  Steps(1);
  EXPECT_GE(u->m_pAni->m_iFrame, 1);
  EXPECT_GT(StepsUntilStand(), 0);
}

TEST_F(UserTest, Fighter2Skill1TestsItsBlowOncePerStep) {
  Make(2, usertest::Ani(3, 3));
  int calls = 0;
  // The comma expression counts the call and then reports a hit, so every test of the blow also
  // fills the meter.
  em->m_TestHooks.checkEnemy = [&calls](int, int, int, int, int, int, User*) { return ++calls, true; };
  u->m_iAniNumber = 19;
  u->SetAttack(User::kAttSkill1);
  const int steps = StepsUntilStand();
  ASSERT_GT(steps, 0);
  EXPECT_EQ(calls, steps - 1) << "one test a step; the landing step stands on a frame with no box";
  // Each connecting test adds 3 to the meter, so 10 tests would give 30. A second gain within one
  // step would show up here even if the number of calls were right.
  EXPECT_FLOAT_EQ(u->m_iSpecialKi, 3.0f * static_cast<float>(calls));
}

TEST_F(UserTest, MeterGainStopsAtFull) {
  Make(0);
  u->m_iSpecialKi = User::MaxKi() - 1;
  // One short of full plus 3 would overshoot by 2, so the gain has to be cut at MaxKi. The second
  // call starts from exactly full.
  u->AddKi(3);
  EXPECT_FLOAT_EQ(u->m_iSpecialKi, User::MaxKi());
  u->AddKi(3);
  EXPECT_FLOAT_EQ(u->m_iSpecialKi, User::MaxKi());
}

TEST_F(UserTest, BlowBoxIsMirroredForFacingLeft) {
  Make(0);
  std::vector<int> box;
  em->m_TestHooks.checkEnemy = [&box](int x1, int y1, int x2, int y2, int type, int power, User*) {
    box = {x1, y1, x2, y2, type, power};
    return false;
  };
  Place(100, -100);
  u->m_iAniNumber = 14;
  u->SetAttack(User::kAttPunch);
  Steps(1);
  // With the fighter at (100, -100) the box reaches 40 forward and from 30 to 70 above the foot
  // point. Facing left it becomes 60 to 100: mirrored about x 100, with the smaller x still first.
  EXPECT_EQ(box, (std::vector<int>{100, -70, 140, -30, 1, 3}));
  u->m_iDir = 2;
  u->m_iAniNumber = 14;
  u->SetAttack(User::kAttPunch);
  Steps(1);
  EXPECT_EQ(box, (std::vector<int>{60, -70, 100, -30, 1, 3}));
}

// The super's effect goes back by itself; when someone else has taken it again, the fighter's
// later return must leave it alone.
TEST_F(UserTest, SuperEffectReturnedTwiceIsNotTakenFromItsNewOwner) {
  Make(0);
  fight::PManager* pm = nullptr;
  {
    // The scope covers only the building of the pools and closes before the attack starts.
    eng::World::BuildScope scope(h->world());
    eng::GameObject* o = h->world().CreateObject("Pools");
    auto* pool = o->AddScript<eng::ObjectPool>();
    pm = o->AddScript<fight::PManager>();
    // Every pool gets a factory, not just the super's, so other effects taken during the attack
    // find theirs too.
    for (int i = 0; i < fight::PManager::kPoolCount; ++i) {
      const std::string name = "pool" + std::to_string(i);
      pool->AddPool({name, [name](eng::World& w, eng::GameObject* parent) {
                       eng::GameObject* e = w.CreateObject(name, parent);
                       auto* d = e->AddScript<fight::DelayEffect>();
                       // The effect carries the name of the pool it was made for.
                       d->idName = name;
                       d->m_fDelay = 10;
                       return e;
                     }});
    }
  }
  u->m_iAniNumber = 27;
  u->SetAttack(User::kAttSuper);
  // The plain pointer is kept because the fighter's handle reads empty once the effect has been
  // returned, while the test still has to compare the object.
  fight::DelayEffect* e = u->m_pSpecialEffect.get();
  ASSERT_NE(e, nullptr);
  e->Return();  // its time ran out
  EXPECT_FALSE(u->m_pSpecialEffect);
  fight::DelayEffect* again = pm->SpawnRet(fight::PManager::kPoolSuper, 0, 0, 0);
  // This has to hold for the rest to mean anything: with a different object, the fighter's late
  // return could not touch the new owner's effect.
  ASSERT_EQ(again, e) << "the pool hands the same object to the next taker";
  EXPECT_GT(StepsUntilStand(), 0);  // the fighter lands and returns what it still holds
  EXPECT_TRUE(again->gameObject()->activeSelf()) << "the new owner keeps it";

  // Still held at landing: it goes back.
  again->Return();
  u->m_iAniNumber = 27;
  u->SetAttack(User::kAttSuper);
  // Fetched before the landing, while the fighter still holds the effect; afterwards the object
  // must be inactive, which shows that landing returned it.
  fight::DelayEffect* mine = u->m_pSpecialEffect.get();
  ASSERT_NE(mine, nullptr);
  EXPECT_GT(StepsUntilStand(), 0);
  EXPECT_FALSE(mine->gameObject()->activeSelf());
}

}  // namespace
