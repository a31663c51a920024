// Scene registry and the asynchronous load with held activation.
#include <gtest/gtest.h>

#include "harness/harness.h"

namespace {

// Shows whether a scene's objects have been woken, not merely built.
class Marker : public eng::Script {
 public:
  bool awoken = false;
  void Awake() override { awoken = true; }
};

// The builder captures the name by value because it can run after this call has returned, when the
// reference may no longer be valid.
void Register(eng::World& w, const std::string& name, int frames = 1) {
  w.RegisterScene({name, [name](eng::World& world) { world.CreateObject(name + "Root")->AddScript<Marker>(); },
                   frames});
}

TEST(Scenes, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  test::Harness h;
  Register(h.world(), "Start");
  Register(h.world(), "Title", 4);
  h.world().LoadScene("Start");
  auto load = h.world().LoadSceneAsync("title");  // names compare without letter case
  ASSERT_TRUE(load);
  // Set before the first step, so the load can't activate by itself when its four frames are up.
  load->allowSceneActivation = false;
  std::vector<float> progress;
  for (int i = 0; i < 6; ++i) {
    h.Step();
    progress.push_back(load->progress());
  }
  // Progress climbs to 0.9 in equal parts over the four frames, 0.9 / 4 = 0.225 each, then stays
  // there while activation is held.
  const float expected[] = {0.225f, 0.45f, 0.675f, 0.9f, 0.9f, 0.9f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(progress[i], expected[i], 1e-6) << "frame " << i;
  EXPECT_FALSE(load->isDone());
  // Built but unseen: the old scene is still the active one.
  EXPECT_EQ(h.world().activeSceneName(), "Start");
  EXPECT_EQ(h.Find("TitleRoot"), nullptr);
  load->allowSceneActivation = true;
  h.Step();  // the frame that allowed it is still drawn with the old scene
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(h.world().activeSceneName(), "Start");
  h.Step();
  EXPECT_TRUE(load->isDone());
  EXPECT_EQ(h.world().activeSceneName(), "Title");
  ASSERT_NE(h.Find("TitleRoot"), nullptr);
  EXPECT_TRUE(h.Find("TitleRoot")->GetScript<Marker>()->awoken);
  EXPECT_EQ(h.Find("StartRoot"), nullptr);
}

TEST(Scenes, LaterOfTwoRequestsWins) {
  test::Harness h;
  Register(h.world(), "Start");
  Register(h.world(), "A", 2);
  Register(h.world(), "B", 2);
  h.world().LoadScene("Start");
  auto a = h.world().LoadSceneAsync("A");
  h.Step();
  // A needs two frames and has had one, so it is still pending when B replaces it.
  auto b = h.world().LoadSceneAsync("B");
  h.RunUntil([&] { return b->isDone(); }, 10);
  EXPECT_TRUE(b->isDone());
  EXPECT_TRUE(a->cancelled());
  EXPECT_FALSE(a->isDone());
  EXPECT_EQ(h.world().activeSceneName(), "B");
  EXPECT_EQ(h.Find("ARoot"), nullptr);
  // Five more steps exceed A's two frames, so a cancelled load that still activated late would
  // show up here.
  h.Step(5);
  EXPECT_EQ(h.world().activeSceneName(), "B");
}

TEST(Scenes, UnknownSceneIsRefusedWithALogLine) {
  test::Harness h;
  EXPECT_EQ(h.world().LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_FALSE(h.world().LoadScene("Nowhere"));
  EXPECT_TRUE(h.Logged("Nowhere"));
}

TEST(Scenes, SceneChangeResetsTimeScale) {
  test::Harness h;
  Register(h.world(), "A");
  Register(h.world(), "B");
  h.world().LoadScene("A");
  // With the scale at zero the load must still advance, or the wait below would run out before B
  // is active.
  h.world().SetTimeScale(0);
  auto load = h.world().LoadSceneAsync("B");
  h.RunUntil([&] { return load->isDone(); }, 10);
  EXPECT_EQ(h.time().timeScale, 1.0f);
}

}  // namespace
