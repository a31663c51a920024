// Objects, scripts, callback order, deferred destroy, weak handles and the instance registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/instance.h"
#include "harness/harness.h"

namespace {

using eng::GameObject;
using eng::Handle;
using eng::Script;

std::vector<std::string>* g_log = nullptr;
void Note(const std::string& who, const char* what) {
  if (g_log) g_log->push_back(who + "." + what);
}

// Logs callbacks as name.Callback, so a test can compare a whole sequence with one vector. The
// name is read when the callback runs, not when the script is made, so a rename shows in later
// entries.
class Recorder : public Script {
 public:
  explicit Recorder(std::string n) : name(std::move(n)) {}
  std::string name;
  void Awake() override { Note(name, "Awake"); }
  void OnEnable() override { Note(name, "OnEnable"); }
  void Start() override { Note(name, "Start"); }
  void FixedUpdate() override {
    if (noteFixed) Note(name, "FixedUpdate");
  }
  // Off unless a test asks, so the other expected logs need not account for how many fixed steps a
  // frame happens to run.
  bool noteFixed = false;
  void Update() override {
    Note(name, "Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Note(name, "LateUpdate"); }
  void OnDisable() override { Note(name, "OnDisable"); }
  void OnDestroy() override { Note(name, "OnDestroy"); }
  std::function<void()> onUpdate;
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  // Members are destroyed in reverse order, log before h, so the pointer has to be cleared here: a
  // callback fired while the harness goes down would otherwise write into a dead vector.
  void TearDown() override { g_log = nullptr; }
  test::Harness h;
  std::vector<std::string> log;
  using V = std::vector<std::string>;
};

TEST_F(WorldTest, CallbacksRunInCreationOrderWithOneFixedStepPerFiftiethOfASecond) {
  auto* a = h.world().CreateObject("a")->AddScript<Recorder>("a");
  auto* b = h.world().CreateObject("b")->AddScript<Recorder>("b");
  a->noteFixed = b->noteFixed = true;
  EXPECT_EQ(log, (V{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  log.clear();
  // One frame of 0.02 s is one fixed step, so each FixedUpdate is expected once, between the
  // Starts and the Updates. Each phase runs over both scripts before the next begins.
  h.Step(1, 0.02f);
  EXPECT_EQ(log, (V{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                    "a.LateUpdate", "b.LateUpdate"}));
  log.clear();
  a->SetEnabled(false);
  EXPECT_EQ(log, (V{"a.OnDisable"}));
}

TEST_F(WorldTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
  Recorder* r = nullptr;
  {
    // While the scope lives, AddScript runs no callback; its end releases them, so the inner
    // braces decide when Awake happens. The name set on the way is therefore the one Awake logs.
    eng::World::BuildScope scope(h.world());
    r = h.world().CreateObject("x")->AddScript<Recorder>("x");
    EXPECT_TRUE(log.empty());
    r->name = "renamed";
  }
  EXPECT_EQ(log, (V{"renamed.Awake", "renamed.OnEnable"}));
}

TEST_F(WorldTest, EnablingDuringAnotherScriptsFrameFollowsCreationOrder) {
  auto* a = h.world().CreateObject("a")->AddScript<Recorder>("a");
  auto* b = h.world().CreateObject("b")->AddScript<Recorder>("b");
  auto* c = h.world().CreateObject("c")->AddScript<Recorder>("c");
  h.Step();
  a->SetEnabled(false);
  c->SetEnabled(false);
  log.clear();
  // b, in its own Update, enables a (earlier in order) and c (later in order).
  b->onUpdate = [&] {
    // The LateUpdate pass has not begun at this point, so it takes in both a and c, although a
    // misses this frame's Update.
    a->SetEnabled(true);
    c->SetEnabled(true);
  };
  h.Step();
  // OnEnable is synchronous; c still gets this frame's Update, a (already passed) does not.
  EXPECT_EQ(log, (V{"b.Update", "a.OnEnable", "c.OnEnable", "c.Update", "a.LateUpdate", "b.LateUpdate",
                    "c.LateUpdate"}));
}

TEST_F(WorldTest, ScriptAddedDuringUpdateStartsNextFrame) {
  auto* a = h.world().CreateObject("a")->AddScript<Recorder>("a");
  h.Step();
  a->onUpdate = [&] {
    a->onUpdate = nullptr;
    h.world().CreateObject("n")->AddScript<Recorder>("n");
  };
  log.clear();
  h.Step();
  // n wakes inside a's Update but gets neither Start nor Update nor LateUpdate in this frame.
  EXPECT_EQ(log, (V{"a.Update", "n.Awake", "n.OnEnable", "a.LateUpdate"}));
  log.clear();
  h.Step();
  // Pending Starts run ahead of the Updates, so n.Start comes before a.Update though a is the
  // older object.
  EXPECT_EQ(log[0], "n.Start");
}

// A controller placed disabled must still get its Start, once it is enabled.
TEST_F(WorldTest, ScriptThatBeginsDisabledStartsWhenFirstEnabled) {
  auto* a = h.world().CreateObject("a")->AddScript<Recorder>("a");
  a->SetEnabled(false);
  log.clear();
  h.Step(3);
  // The message is evaluated only when the check fails, and then log has an entry, so front() is
  // never called on an empty vector.
  EXPECT_TRUE(log.empty()) << log.front();
  a->SetEnabled(true);
  // Two frames give one Start and two Update and LateUpdate pairs: the three frames spent disabled
  // neither used up the Start nor left updates to catch up on.
  h.Step(2);
  EXPECT_EQ(log, (V{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldTest, InactiveObjectWakesOnFirstActivationAndChildrenFollowParent) {
  GameObject* parent = h.world().CreateObject("p");
  parent->SetActive(false);
  GameObject* child = h.world().CreateObject("c", parent);
  child->AddScript<Recorder>("c");
  // The child's own flag is on, but an inactive parent makes it inactive in the hierarchy, so
  // Awake is held back until the parent is activated.
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(log, (V{"c.Awake", "c.OnEnable"}));
  log.clear();
  parent->SetActive(false);
  EXPECT_EQ(log, (V{"c.OnDisable"}));
  EXPECT_TRUE(child->activeSelf());
}

TEST_F(WorldTest, DestroyIsDeferredAndHandlesEmptyAfterwards) {
  GameObject* o = h.world().CreateObject("o");
  GameObject* kid = h.world().CreateObject("kid", o);
  auto* r = kid->AddScript<Recorder>("kid");
  Handle<GameObject> ho(o), hk(kid);
  Handle<Recorder> hr(r);
  std::vector<Handle<GameObject>> list{ho, Handle<GameObject>(h.world().CreateObject("other"))};
  h.Step();
  // Destroys the parent from a script on its child, while that script is still running. The
  // expected log has no kid.LateUpdate: after the request the script gets only OnDisable and
  // OnDestroy.
  r->onUpdate = [&] { h.world().Destroy(o); };
  log.clear();
  h.Step();
  // Still alive during the frame that asked; gone at its end, with the callbacks.
  EXPECT_EQ(log, (V{"kid.Update", "kid.OnDisable", "kid.OnDestroy"}));
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hk);
  EXPECT_FALSE(hr);
  EXPECT_EQ(eng::Alive(list).size(), 1u);
  EXPECT_EQ(h.world().FindIncludingInactive("kid"), nullptr);
}

TEST_F(WorldTest, DestroyingOneScriptLeavesTheObject) {
  GameObject* o = h.world().CreateObject("o");
  auto* a = o->AddScript<Recorder>("a");
  o->AddScript<Recorder>("b");
  h.world().Destroy(a);
  EXPECT_EQ(o->GetScripts<Recorder>().size(), 1u);  // already invisible to lookups
  h.Step();
  // The raw list is checked after the step because the removal itself waits for the frame, unlike
  // the lookup above, which drops the script at once.
  EXPECT_EQ(o->scripts().size(), 1u);
  EXPECT_TRUE(Handle<GameObject>(o));
}

class Service : public Script {};

TEST_F(WorldTest, InstanceIsFoundInLoadedScenesElseCreatedAndClearedWithTheWorld) {
  GameObject* inactive = h.world().CreateObject("holder");
  inactive->SetActive(false);
  Service* existing = inactive->AddScript<Service>();
  // The script sits on an inactive object and is still found, so no second Service is made.
  EXPECT_EQ(h.world().FindOrCreateInstance<Service>("Service"), existing);

  eng::World other;
  Service* made = other.FindOrCreateInstance<Service>("Service");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name, "Service");
  EXPECT_EQ(other.FindOrCreateInstance<Service>("Service"), made);
  // A destroyed instance is no longer returned.
  other.Destroy(made->gameObject());
  other.Frame(0.016f);
  EXPECT_EQ(other.GetInstance<Service>(), nullptr);
  // The local world dies at the end of this body, before the harness does, so the fixture's world
  // is made current again for the teardown.
  h.world().MakeCurrent();
}

// The three ways managers register, as their Awake calls them.
struct SceneManager : Script {
  bool registered = false;
  // The first script to wake gets true and its object takes the given name; a later one gets false
  // and its object keeps its own name.
  void Awake() override { registered = eng::RegisterInScene(this, "SceneManager"); }
  void OnDestroy() override { eng::Unregister(this); }
};
struct NamedManager : Script {
  void Awake() override { eng::RegisterInSceneByName(this, "NamedManager"); }
};
struct SurvivingService : Script {
  bool kept = false;
  // The first one gets true and its object moves to the persistent scene. A later one gets false
  // and its script is removed, without its object.
  void Awake() override { kept = eng::RegisterSurviving(this); }
};

TEST_F(WorldTest, ManagersRegisterInSceneByNameOrSurvivingAsTheirFormSays) {
  eng::World& w = h.world();
  auto* first = w.CreateObject("a")->AddScript<SceneManager>();
  auto* second = w.CreateObject("b")->AddScript<SceneManager>();
  EXPECT_TRUE(first->registered);
  EXPECT_FALSE(second->registered);
  EXPECT_EQ(first->gameObject()->name, "SceneManager");
  EXPECT_EQ(second->gameObject()->name, "b");
  EXPECT_EQ(eng::Registered<SceneManager>(), first);
  w.Destroy(first->gameObject());
  h.Step();
  EXPECT_EQ(eng::Registered<SceneManager>(), nullptr);

  // Placed in one build, the earlier object of that name wins though the other script wakes
  // first (and has taken the name too).
  NamedManager* placed = nullptr;
  NamedManager* other = nullptr;
  {
    // Both Awakes wait for the scope's end, so both objects exist when the first script registers.
    // The script on c was added first and wakes first, yet the registration goes to the object
    // created first.
    eng::World::BuildScope scope(w);
    GameObject* earlier = w.CreateObject("NamedManager");
    other = w.CreateObject("c")->AddScript<NamedManager>();
    placed = earlier->AddScript<NamedManager>();
  }
  EXPECT_EQ(eng::Registered<NamedManager>(), placed);
  EXPECT_EQ(other->gameObject()->name, "NamedManager");

  auto* kept = w.CreateObject("s1")->AddScript<SurvivingService>();
  auto* copy = w.CreateObject("s2")->AddScript<SurvivingService>();
  EXPECT_TRUE(kept->kept);
  EXPECT_FALSE(copy->kept);
  EXPECT_EQ(kept->gameObject()->sceneId(), eng::kPersistentScene);
  // Fetched before the step, since the script is gone after it and copy can no longer be followed.
  GameObject* copyObject = copy->gameObject();
  h.Step();
  EXPECT_TRUE(copyObject->scripts().empty()) << "the second copy removed itself, its object stays";
  EXPECT_EQ(eng::FoundOrCreated<SurvivingService>("SurvivingService"), kept);
}

TEST_F(WorldTest, SurvivingObjectsOutliveSceneChanges) {
  h.world().RegisterScene({"One", [](eng::World& w) { w.CreateObject("scenery"); }});
  h.world().RegisterScene({"Two", [](eng::World& w) { w.CreateObject("scenery2"); }});
  h.world().LoadScene("One");
  GameObject* keep = h.world().CreateObject("keep");
  GameObject* keepKid = h.world().CreateObject("keepKid", keep);
  h.world().DontDestroyOnLoad(keepKid);  // marks the whole tree from its root
  h.world().SetTimeScale(0.5f);
  // The scene was registered as Two: the lookup ignores case, and the active name is the
  // registered spelling.
  h.world().LoadScene("two");
  EXPECT_EQ(h.world().activeSceneName(), "Two");
  EXPECT_EQ(h.Find("scenery"), nullptr);
  EXPECT_NE(h.Find("scenery2"), nullptr);
  EXPECT_NE(h.Find("keep"), nullptr);
  EXPECT_NE(h.Find("keepKid"), nullptr);
  EXPECT_EQ(h.time().timeScale, 1.0f);
}

TEST_F(WorldTest, TransformComposesThroughParents) {
  GameObject* p = h.world().CreateObject("p");
  p->localPosition = {10, 0, 0};
  p->localScale = {2, 2, 1};
  p->localRotation = 90;
  GameObject* c = h.world().CreateObject("c", p);
  c->localPosition = {1, 0, 0};
  // Scale, then rotation, then translation: (1, 0) becomes (2, 0), a quarter turn makes it (0, 2),
  // and the parent's position moves it to (10, 2).
  eng::Vec3 w = c->position();
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
  // The setter has to invert the parent's transform: world (0, 0) is (-10, 0) from the parent, (0,
  // 10) after turning back and (0, 5) after dividing by 2.
  c->SetPosition({0, 0, 0});
  EXPECT_NEAR(c->position().x, 0, 1e-4);
  EXPECT_NEAR(c->position().y, 0, 1e-4);
  EXPECT_EQ(p->FindChild("c"), c);
}

}  // namespace
