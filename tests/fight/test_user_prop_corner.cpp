// A fighter at a prop's corner touches two of its side triggers at once. Both sides must block:
// were one read to lift the other, a diagonal walk would slip past the corner into the prop,
// and from inside it the fighter could no longer walk on (the arcade stopped there for good).
#include <array>
#include <string>

#include "engine/physics.h"
#include "test_user_fixture.h"

namespace {

using usertest::UserTest;

TEST_F(UserTest, BothSidesOfAPropCornerBlockInEitherOrder) {
  const std::array<std::array<const char*, 2>, 2> orders{{{"ObjectItemUp", "ObjectItemLt"},
                                                          {"ObjectItemLt", "ObjectItemUp"}}};
  for (const auto& order : orders) {
    SCOPED_TRACE(std::string(order[0]) + " made first");
    TearDown();
    SetUp();
    Make(1);
    eng::InstallTriggerSystem(h->world());
    std::array<eng::GameObject*, 2> sides{};
    {
      eng::World::BuildScope scope(h->world());
      auto* body = u->gameObject()->AddScript<eng::Collider>();
      body->size = {40, 70};
      body->isTrigger = true;
      for (size_t k = 0; k < 2; ++k) {
        sides[k] = h->world().CreateObject(order[k]);
        sides[k]->tag = order[k];
        auto* c = sides[k]->AddScript<eng::Collider>();
        c->isTrigger = true;
        c->size = {20, 20};
      }
    }
    for (eng::GameObject* s : sides) s->localPosition = {X() + 10, Y(), 0};
    h->Step(3);
    EXPECT_TRUE(u->m_bObjectUp) << "the prop's upper side holds the walk down";
    EXPECT_TRUE(u->m_bObjectLt) << "the prop's left side holds the walk right";

    // Diagonally into the corner: neither way is open.
    const float x = X(), y = Y();
    u->SetMove(fight::User::kWalkDnRt);
    h->StepFixed(4);
    EXPECT_FLOAT_EQ(X(), x);
    EXPECT_FLOAT_EQ(Y(), y);

    // Leaving one side lifts only that side's block.
    const size_t lt = std::string(order[0]) == "ObjectItemLt" ? 0 : 1;
    sides[lt]->localPosition = {1000, -105, 0};
    h->Step(3);
    EXPECT_FALSE(u->m_bObjectLt);
    EXPECT_TRUE(u->m_bObjectUp);
  }
}

}  // namespace
