/*
 * Checks the order in which a component's hooks run as objects are created, switched on and off,
 * paused and destroyed, and how lookups by type behave meanwhile. Probe writes its tag and the
 * name of the hook to a shared Recorder through g_rec, which the fixture sets before a test and
 * clears afterwards. A test acts on objects, steps frames and compares the whole list of events,
 * so an extra or misplaced hook fails as well as an absent one. Ticker adds a routine that never
 * ends by itself, to show what stops routines.
 */
#include <gtest/gtest.h>

#include "platform/routine/Waits.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::Recorder;

namespace {

// Global so that components can record without a pointer to the fixture, including those that
// other components add. It must be set before the first Probe is added, since the hooks use it
// unchecked.
Recorder* g_rec = nullptr;

class Probe : public Component {
 public:
  explicit Probe(std::string t = "p") : tag(std::move(t)) {}
  std::string tag;
  void OnCreate() override { g_rec->Add(tag + ".create"); }
  void OnEnable() override { g_rec->Add(tag + ".enable"); }
  void OnStart() override { g_rec->Add(tag + ".start"); }
  void OnUpdate() override { g_rec->Add(tag + ".update"); }
  void OnLateUpdate() override { g_rec->Add(tag + ".late"); }
  void OnDisable() override { g_rec->Add(tag + ".disable"); }
  void OnDestroy() override { g_rec->Add(tag + ".destroy"); }
  void OnPause(bool paused) override { g_rec->Add(tag + (paused ? ".pause" : ".resume")); }
  void OnQuit() override { g_rec->Add(tag + ".quit"); }
};

class Ticker : public Component {
 public:
  int ticks = 0;
  // Counts once inside StartRoutine and then once per frame, so ticks is one more than the frames
  // stepped since the start.
  Routine Tick() {
    for (;;) {
      ++ticks;
      co_await NextFrame{};
    }
  }
};

class LifecycleTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_rec = &rec;
  }
  void TearDown() override {
    // The base goes first because components may still run hooks while it tears down, and those
    // write through g_rec.
    EngineFixture::TearDown();
    g_rec = nullptr;
  }
  Probe* AddProbe(GameObject* o, std::string tag) {
    return o->AddComponent<Probe>(std::move(tag));
  }
  Recorder rec;
};

TEST_F(LifecycleTest, CreationEnableAndStartBeforeFirstUpdate) {
  GameObject* o = Create("A");
  AddProbe(o, "a");
  // Both hooks ran inside AddComponent, before any frame. Start waits for the first frame, and the
  // second Step shows that it does not repeat.
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"a.create", "a.enable"}));
  Step();
  Step();
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update", "a.late",
                                                     "a.update", "a.late"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilActivated) {
  GameObject* o = Create("A");
  o->SetActive(false);
  AddProbe(o, "a");
  Step();
  EXPECT_TRUE(rec.Events().empty());
  // The two hooks that AddComponent held back run inside this call, not in the next frame.
  o->SetActive(true);
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"a.create", "a.enable"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndEndsTheirRoutines) {
  GameObject* parent = Create("P");
  GameObject* child = Create("C", &parent->transform());
  AddProbe(child, "c");
  auto* ticker = child->AddComponent<Ticker>();
  engine().StartRoutine(*ticker, ticker->Tick());
  Step(2);
  // Three by now: one at the start and two from the frames.
  const int ticks = ticker->ticks;
  rec.Clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->ActiveInHierarchy());
  // The child's own flag is untouched; it is inactive only through its parent, which is why
  // activating the parent is enough to bring it back.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"c.disable"}));
  EXPECT_EQ(engine().Routines().RunningCount(), 0u);
  Step(3);
  EXPECT_EQ(ticker->ticks, ticks);
  parent->SetActive(true);
  Step();
  // Re-activation enables again, but start runs only once and routines do not come back by themselves.
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"c.disable", "c.enable", "c.update", "c.late"}));
  EXPECT_EQ(ticker->ticks, ticks);
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsItsRoutines) {
  GameObject* o = Create("A");
  Probe* p = AddProbe(o, "a");
  auto* ticker = o->AddComponent<Ticker>();
  engine().StartRoutine(*ticker, ticker->Tick());
  Step();
  p->SetEnabled(false);
  ticker->SetEnabled(false);
  // Drops the first frame's events and the disable just recorded, so that anything left must come
  // from a later frame.
  rec.Clear();
  const int ticks = ticker->ticks;
  Step(2);
  EXPECT_TRUE(rec.Events().empty());
  // Disabling a component stops its updates but not its routines, unlike deactivating its object,
  // which ends them.
  EXPECT_EQ(ticker->ticks, ticks + 2);
}

TEST_F(LifecycleTest, HooksRunOnlyForComponentsThatAreLiveOrWereCreated) {
  // Switched on and off while its object is inactive: no hook until the object comes back.
  GameObject* a = Create("A");
  Probe* pa = AddProbe(a, "a");
  a->SetActive(false);
  rec.Clear();
  pa->SetEnabled(false);
  pa->SetEnabled(true);
  EXPECT_TRUE(rec.Events().empty());
  a->SetActive(true);
  // Only enable: the component was created before, and the two switches made while it was inactive
  // left nothing behind to replay.
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"a.enable"}));
  // Removed before the next case so that its updates do not mix into the later records.
  engine().DestroyImmediate(*a);

  // Never created (its object was never active): destroyed without any hook.
  GameObject* b = Create("B");
  b->SetActive(false);
  AddProbe(b, "b");
  rec.Clear();
  engine().DestroyImmediate(*b);
  EXPECT_TRUE(rec.Events().empty());

  // Disabled before its first frame: it starts only once it is enabled again.
  Probe* pc = AddProbe(Create("C"), "c");
  pc->SetEnabled(false);
  rec.Clear();
  Step();
  EXPECT_TRUE(rec.Events().empty());
  pc->SetEnabled(true);
  Step();
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"c.enable", "c.start", "c.update", "c.late"}));
}

TEST_F(LifecycleTest, DeferredDestroyTakesEffectAtFrameEnd) {
  GameObject* o = Create("A");
  Probe* p = AddProbe(o, "a");
  Ref<GameObject> ref(o);
  Ref<Probe> probeRef(p);
  Step();
  rec.Clear();
  engine().Destroy(*o);
  EXPECT_TRUE(ref);  // still there until the frame ends
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probeRef);
  // Stale tells a reference whose target is gone from one that was never set; both test as false.
  EXPECT_TRUE(probeRef.IsStale());
  // The object lives through one more whole frame, update and late update included, and only then
  // gets disable and destroy.
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"a.update", "a.late", "a.disable", "a.destroy"}));
}

TEST_F(LifecycleTest, DestroyImmediateFromInsideUpdateIsSafe) {
  GameObject* a = Create("A");
  GameObject* b = Create("B");
  // Its object is made before the victim's, so the kill happens while the victim is still waiting
  // for its update in the same frame. The Ref empties when the victim dies, so a later update
  // would not destroy it twice.
  struct Killer : Component {
    Ref<GameObject> victim;
    void OnUpdate() override {
      if (victim) engine().DestroyImmediate(*victim);
    }
  };
  auto* killer = a->AddComponent<Killer>();
  killer->victim = b;
  AddProbe(b, "b");
  Step();
  EXPECT_FALSE(killer->victim);
  // The engine had to skip an entry of the update pass it was in the middle of, without calling
  // the dead component.
  EXPECT_EQ(rec.Matching("b.update").size(), 0u);
  EXPECT_EQ(rec.Matching("b.destroy").size(), 1u);
}

TEST_F(LifecycleTest, RoutineNeverResumesAfterItsOwnerIsDestroyed) {
  GameObject* o = Create("A");
  auto* ticker = o->AddComponent<Ticker>();
  const RoutineHandle h = engine().StartRoutine(*ticker, ticker->Tick());
  EXPECT_TRUE(engine().Routines().IsRunning(h));
  // Deletes the owner while its routine is suspended. Tick increments a member of that owner, so
  // one more resume would write to freed memory.
  engine().DestroyImmediate(*o);
  EXPECT_FALSE(engine().Routines().IsRunning(h));
  Step(3);  // under the sanitizer a resumed frame would touch freed memory
  EXPECT_EQ(engine().Routines().RunningCount(), 0u);
}

TEST_F(LifecycleTest, PauseResumeAndQuitReachEveryComponentOnce) {
  AddProbe(Create("A"), "a");
  GameObject* inactive = Create("B");
  AddProbe(inactive, "b");
  inactive->SetActive(false);
  rec.Clear();
  engine().SetPaused(true);
  // Repeating the current state sends nothing, and neither does the second Quit. The expected list
  // therefore holds one event of each kind per component, with the inactive object's component
  // included.
  engine().SetPaused(true);
  engine().SetPaused(false);
  engine().Quit();
  engine().Quit();
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"a.pause", "b.pause", "a.resume", "b.resume", "a.quit", "b.quit"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void OnUpdate() override {
      if (done) return;
      // Set before the component is added, so that the second frame does not spawn another.
      done = true;
      g_rec->Add("spawn");
      gameObject().AddComponent<Probe>("n");
    }
  };
  Create("A")->AddComponent<Spawner>();
  Step();
  Step();
  // Two frames ran but n has a single update, so it sat out the frame it was added in. Create and
  // enable still came at once, right after spawn.
  EXPECT_EQ(rec.Events(), (std::vector<std::string>{"spawn", "n.create", "n.enable", "n.start", "n.update", "n.late"}));
}

TEST_F(LifecycleTest, FindsAcrossScenesAndCountsActiveOnly) {
  GameObject* a = Create("A");
  a->AddComponent<Probe>();
  GameObject* b = Create("B");
  b->AddComponent<Probe>();
  b->SetActive(false);
  EXPECT_EQ(engine().FindObjectOfType<Probe>(), a->GetComponent<Probe>());
  EXPECT_EQ(engine().CountObjectsOfType<Probe>(), 1);
  EXPECT_EQ(engine().CountObjectsOfType<Probe>(true), 2);
  EXPECT_EQ(engine().FindObjectsOfType<Probe>(true).size(), 2u);
  // Filled with three nulls beforehand, so a lookup that only appended would leave them in the
  // result.
  std::vector<Probe*> kept{nullptr, nullptr, nullptr};
  engine().FindObjectsOfType(kept);  // cleared, then filled
  EXPECT_EQ(kept, (std::vector<Probe*>{a->GetComponent<Probe>()}));
  EXPECT_EQ(engine().Find("A"), a);
  EXPECT_EQ(engine().Find("B"), nullptr);
}

/// Three kinds under one base, one of them also behind an interface, as colliders and zones are.
class Marked {
 public:
  virtual ~Marked() = default;
  virtual int Mark() const = 0;
};
class Shape : public Component {};
class Round : public Shape {};
// Marked is a second base, so a Marked pointer to a Square generally holds another address than
// its Component pointer. Converting between them needs a cast that adjusts it.
class Square : public Shape, public Marked {
 public:
  int Mark() const override { return 4; }
};
class Tall : public Square {};

TEST_F(LifecycleTest, LookupsByBaseAndInterfaceMergeEveryDerivedTypeInTheOrderMade) {
  std::vector<Component*> made;
  // Gives Round at 0, 3, 6, 9, Square at 1, 4, 7, 10 and Tall at 2, 5, 8, 11. The kinds alternate,
  // so listing one kind after another would not match the order in made.
  for (int i = 0; i < 12; ++i) {
    GameObject* o = Create("S" + std::to_string(i));
    switch (i % 3) {
      case 0: made.push_back(o->AddComponent<Round>()); break;
      case 1: made.push_back(o->AddComponent<Square>()); break;
      default: made.push_back(o->AddComponent<Tall>()); break;
    }
    o->AddComponent<Probe>();
  }
  auto asComponents = [](const auto& found) { return std::vector<Component*>(found.begin(), found.end()); };
  EXPECT_EQ(asComponents(engine().FindObjectsOfType<Shape>()), made);
  std::vector<Marked*> marked = engine().FindObjectsOfType<Marked>();
  // Four Squares and four Talls; Tall gets the interface through Square.
  ASSERT_EQ(marked.size(), 8u);
  // The interface lies at its place inside each kind: calls through it reach the right object.
  for (std::size_t i = 0; i < marked.size(); ++i) {
    EXPECT_EQ(marked[i]->Mark(), 4);
    // Every group of three in made holds two marked objects, at offsets 1 and 2. For i = 5 the
    // index is 5 / 2 * 3 + 1 + 1 = 8, a Tall.
    EXPECT_EQ(dynamic_cast<Component*>(marked[i]), made[i / 2 * 3 + 1 + i % 2]);
  }

  // Destroying most of them (deferred, at once, a component alone) leaves the others in order, each
  // still destroyable: the lists close their holes without losing anyone's place.
  std::vector<Component*> left;
  for (std::size_t i = 0; i < made.size(); ++i) {
    // Keeps 3, 7 and 11, one of each kind. Of the other nine, 0, 6 and 9 are destroyed at frame
    // end, 1, 4 and 10 at once, and 2, 5 and 8 lose only their shape component.
    if (i % 4 == 3) {
      left.push_back(made[i]);
      continue;
    }
    if (i % 3 == 0)
      engine().Destroy(made[i]->gameObject());
    else if (i % 3 == 1)
      engine().DestroyImmediate(made[i]->gameObject());
    else
      engine().DestroyImmediate(*made[i]);
  }
  // The deferred destructions are carried out at the end of this frame, so the lists may be
  // compared only after it.
  Step();
  EXPECT_EQ(asComponents(engine().FindObjectsOfType<Shape>(true)), left);
  made[3]->gameObject().SetActive(false);
  EXPECT_EQ(engine().CountObjectsOfType<Shape>(), 2);
  EXPECT_EQ(engine().CountObjectsOfType<Shape>(true), 3);
  // Removes the components alone. Their objects stay, each with its Probe, which the count of 6
  // below relies on: 12 objects less the six destroyed whole.
  for (Component* c : left) engine().DestroyImmediate(*c);
  EXPECT_EQ(engine().FindObjectOfType<Shape>(true), nullptr);
  EXPECT_EQ(engine().CountObjectsOfType<Probe>(true), 6);  // the objects of the six destroyed whole are gone
  // A kind met again after all of its kind were gone is found again.
  Component* again = Create("Again")->AddComponent<Tall>();
  EXPECT_EQ(engine().FindObjectOfType<Marked>(), dynamic_cast<Marked*>(again));
}

/// Looks for a Probe while it is being disabled, as a component that unsubscribes from a manager does.
class Seeker : public Component {
 public:
  void OnDisable() override { g_rec->Add(engine().FindObjectOfType<Probe>() ? "found" : "none"); }
};

TEST_F(LifecycleTest, LookupsFromHooksWhileTheEngineShutsDownSeeWhatIsStillLoaded) {
  Create("Kept")->AddComponent<Probe>("kept");
  Scene& later = engine().Scenes().CreateScene("Later");
  // Objects are created in the active scene, so the Seeker lands in the later one and the kept
  // Probe stays in the first.
  engine().Scenes().SetActiveScene(later);
  Create("Seeker")->AddComponent<Seeker>();
  rec.Clear();
  // Shuts the engine down with both scenes loaded. Objects and the scene reference taken before it
  // must not be used afterwards.
  Restart();  // the later scene goes first, while the first one is still there
  EXPECT_EQ(rec.Matching("found"), std::vector<std::string>{"found"});
  EXPECT_TRUE(rec.Matching("none").empty());
}

TEST_F(LifecycleTest, ComponentLookupsOnParentsAndChildren) {
  GameObject* root = Create("Root");
  GameObject* mid = Create("Mid", &root->transform());
  GameObject* leaf = Create("Leaf", &mid->transform());
  auto* rootProbe = root->AddComponent<Probe>();
  auto* leafProbe = leaf->AddComponent<Probe>();
  // Mid has no Probe of its own, so the answers come from one level up and one level down.
  EXPECT_EQ(mid->GetComponentInParent<Probe>(), rootProbe);
  EXPECT_EQ(mid->GetComponentInChildren<Probe>(), leafProbe);
  leaf->SetActive(false);
  EXPECT_EQ(mid->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(mid->GetComponentInChildren<Probe>(true), leafProbe);
  std::vector<Probe*> all;
  root->GetComponentsInChildren(all, true);
  // The search includes the object it starts from: root's own Probe and the inactive leaf's.
  EXPECT_EQ(all.size(), 2u);
}

}  // namespace
