// Trigger boxes: enter, stay and exit across fixed steps, and contacts that end because a
// collider stops.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics.h"
#include "engine/world.h"
#include "harness/harness.h"

namespace {

// SetUp points this at the fixture's list and TearDown clears it. Note uses it without a null
// check, so a listener may be called only between the two.
std::vector<std::string>* g_events = nullptr;

// Writes "self>kind>other" for each contact it hears.
struct Listener : eng::Script {
  std::function<void(eng::Collider&)> onEnter;
  void Note(const char* kind, eng::Collider& other) {
    g_events->push_back(gameObject()->name + ">" + kind + ">" + other.gameObject()->name);
  }
  void OnTriggerEnter(eng::Collider& c) override {
    Note("enter", c);
    if (onEnter) onEnter(c);
  }
  void OnTriggerStay(eng::Collider& c) override { Note("stay", c); }
  void OnTriggerExit(eng::Collider& c) override { Note("exit", c); }
};

class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events = &events;
    eng::InstallTriggerSystem(h.world());
    eng::InstallTriggerSystem(h.world());  // a second install must not double the contacts
  }
  void TearDown() override { g_events = nullptr; }

  // The box is centred on its position, so two unit boxes overlap while their centres are less
  // than 1 apart on both axes. Each box gets a Listener, so both sides of a contact leave an
  // event.
  eng::GameObject* Box(const std::string& name, float x, float y, eng::Vec2 size = {1, 1}) {
    eng::GameObject* o = h.world().CreateObject(name);
    o->localPosition = {x, y, 0};
    auto* c = o->AddScript<eng::Collider>();
    c->size = size;
    o->AddScript<Listener>();
    return o;
  }
  static eng::Collider* Col(eng::GameObject* o) { return o->GetScript<eng::Collider>(); }
  // The events of the next n fixed steps.
  std::vector<std::string> Steps(int n = 1) {
    // Drops events caused between steps, such as those of SetActive, so the result holds only what
    // the steps report.
    events.clear();
    h.StepFixed(n);
    return std::exchange(events, {});
  }
  using V = std::vector<std::string>;

  test::Harness h;
  std::vector<std::string> events;
};

TEST_F(TriggerTest, EnterStayExitFollowTheOverlap) {
  eng::GameObject* a = Box("A", 0, 0);
  eng::GameObject* b = Box("B", 5, 0);
  EXPECT_EQ(Steps(), V{});
  b->localPosition.x = 0.5f;
  EXPECT_EQ(Steps(), (V{"A>enter>B", "B>enter>A"}));
  EXPECT_EQ(Steps(2), (V{"A>stay>B", "B>stay>A", "A>stay>B", "B>stay>A"}));
  b->localPosition.x = 1.0f;  // edges touch: not an overlap
  EXPECT_EQ(Steps(), (V{"A>exit>B", "B>exit>A"}));
  EXPECT_EQ(Steps(), V{});
  a->localPosition.y = 0.99f;
  b->localPosition.x = 0.99f;  // corners overlap
  EXPECT_EQ(Steps(), (V{"A>enter>B", "B>enter>A"}));
}

TEST_F(TriggerTest, ContactsComeInCreationOrder) {
  Box("A", 0, 0, {4, 4});
  Box("B", 0.5f, 0, {4, 4});
  Box("C", 1, 0, {4, 4});
  // Pairs run A-B, A-C, B-C, and within a pair the earlier created side hears first.
  EXPECT_EQ(Steps(), (V{"A>enter>B", "B>enter>A", "A>enter>C", "C>enter>A", "B>enter>C", "C>enter>B"}));
}

TEST_F(TriggerTest, StoppedColliderReportsExitToTheOtherSide) {
  eng::GameObject* a = Box("A", 0, 0);
  eng::GameObject* b = Box("B", 0.5f, 0);
  Steps();

  events.clear();
  // No step runs here: switching the collider off reports the exit itself, and only to A, the side
  // still running.
  Col(b)->SetEnabled(false);
  EXPECT_EQ(events, V{"A>exit>B"}) << "at once, while B still exists";
  EXPECT_EQ(Steps(), V{});
  Col(b)->SetEnabled(true);
  EXPECT_EQ(Steps(), (V{"A>enter>B", "B>enter>A"}));

  events.clear();
  a->SetActive(false);
  EXPECT_EQ(events, V{"B>exit>A"});
  EXPECT_EQ(Steps(), V{});
  a->SetActive(true);
  EXPECT_EQ(Steps(), (V{"A>enter>B", "B>enter>A"}));

  events.clear();
  h.world().Destroy(a);
  h.Step(1);  // destruction happens at the frame's end
  // Only the last event is compared, so stays reported earlier in the same frame do not matter.
  EXPECT_EQ(events.back(), "B>exit>A");
  EXPECT_EQ(Steps(3), V{});
}

TEST_F(TriggerTest, DestroyedTogetherNobodyHearsAnExit) {
  eng::GameObject* a = Box("A", 0, 0);
  eng::GameObject* b = Box("B", 0.5f, 0);
  Steps();
  h.world().Destroy(a);
  h.world().Destroy(b);
  events.clear();
  h.Step(1);
  for (const auto& e : events) EXPECT_EQ(e.find("exit"), std::string::npos) << e;
}

TEST_F(TriggerTest, ACallbackMayEndTheContactItIsTold) {
  eng::GameObject* a = Box("A", 0, 0);
  eng::GameObject* b = Box("B", 0.5f, 0);
  // A was created first, so its callback runs before B is told. Switching B off there sends A its
  // exit within the same step, and B gets no enter.
  a->GetScript<Listener>()->onEnter = [b](eng::Collider&) { b->SetActive(false); };
  EXPECT_EQ(Steps(), (V{"A>enter>B", "A>exit>B"})) << "B was gone before its turn";
  EXPECT_EQ(Steps(), V{});
}

TEST_F(TriggerTest, AtLeastOneSideMustBeATrigger) {
  eng::GameObject* a = Box("A", 0, 0);
  eng::GameObject* b = Box("B", 0.5f, 0);
  Col(a)->isTrigger = false;
  Col(b)->isTrigger = false;
  EXPECT_EQ(Steps(), V{});
  // One trigger is enough for both sides to hear the contact, A included though its own flag is
  // off.
  Col(b)->isTrigger = true;
  EXPECT_EQ(Steps(), (V{"A>enter>B", "B>enter>A"}));
}

TEST_F(TriggerTest, WorldBoxFollowsParentsScaleAndMirroring) {
  eng::GameObject* root = h.world().CreateObject("Root");
  root->localPosition = {10, 20, 0};
  root->localScale = {2, 2, 1};
  eng::GameObject* child = h.world().CreateObject("Child", root);
  child->localPosition = {1, 0, 0};
  child->localScale = {-1, 1, 1};  // facing left
  auto* c = child->AddScript<eng::Collider>();
  c->offset = {1, 0.5f};
  // The box's corner is the centre less half the size: (10 - 2, 21 - 1) = (8, 20). The width stays
  // positive under the mirrored scale of -2.
  c->size = {2, 1};
  // Centre: (12, 20) + offset * (-2, 2) = (10, 21); size (4, 2).
  EXPECT_EQ(c->WorldBox(), (eng::Rect{8, 20, 4, 2}));

  child->localScale = {0, 1, 1};  // squashed to nothing: touches nothing
  // Covers the child's centre at (12, 21), so only the zero width keeps them apart. The child has
  // no Listener, but Other would record an enter.
  Box("Other", 12, 20, {10, 10});
  EXPECT_EQ(Steps(), V{});
}

}  // namespace
