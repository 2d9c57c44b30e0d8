/*
 * Loads scenes, templates and settings written as JSON into a test assets folder and checks the
 * live objects they make. Data flows from a file through the registered types into objects, with
 * references resolved to objects, components or shared assets. Later tests copy templates, reuse
 * destroyed copies, and load and unload scenes both at once and over several frames. The tests
 * share the fixture's three-scene build list, and those about asynchronous work depend on exactly
 * how often Step is called, since operations and destruction complete there.
 */
#include <gtest/gtest.h>

#include "platform/data/AssetDatabase.h"
#include "platform/routine/Waits.h"
#include "platform/scene/SceneManager.h"
#include "tests/platform/data/TestTypes.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using namespace datatest;
using testing_support::EngineFixture;

namespace {

// "#pile" is used for three fields of different types: the object, its first Holder and its
// transform. It also names an object that comes later in the text, so references can only be
// resolved once all objects exist. The second slot leaves out its height, and the pile is inactive
// and has two Holders.
const char* kYard = R"({
  "objects": [
    { "name": "Spawner", "id": "spawner", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [
        { "type": "Holder", "id": "main", "fields": {
            "count": 7, "rate": 1.5, "flag": true, "label": "iron", "offset": [0, 1, 0], "colour": "Pink",
            "slots": [ { "row": 1, "height": 0.25 }, { "row": 2 } ],
            "target": "#pile", "peer": "#pile", "anchor": "#pile", "settings": "asset:data/Fast.json",
            "prefab": "asset:templates/Box.json",
            "onFire": [ { "target": "#pile", "component": "Holder", "operation": "SetValue", "argument": 42 },
                        { "target": "#pile", "component": "Holder", "operation": "Ping" } ] } } ],
      "children": [
        { "name": "Pile", "id": "pile", "active": false, "components": [ { "type": "Holder" }, { "type": "Holder" } ] } ] },
    { "name": "Box instance", "template": "asset:templates/Box.json", "position": [5, 0, 0] }
  ]
})";

// The ids are local to the template, so each copy must find its own lid. The root's count of 1 and
// the lid's 2 tell the two Holders apart.
const char* kBox = R"({
  "root": { "name": "Box", "components": [ { "type": "Holder", "fields": { "count": 1, "target": "#lid", "peer": "#lidHolder" } } ],
            "children": [ { "name": "Lid", "id": "lid", "components": [ { "type": "Holder", "id": "lidHolder", "fields": { "count": 2 } } ] } ] }
})";

class SceneDataTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { Register(types); }
  void SetUp() override {
    EngineFixture::SetUp();
    // The position in the list is the build index: Boot 0, Yard 1, Broken 2. Broken.json is not
    // written here; the tests that need it write their own.
    WriteAsset("build.json", R"({"scenes": ["scenes/Boot.json", "scenes/Yard.json", "scenes/Broken.json"]})");
    WriteAsset("scenes/Boot.json", R"({"objects": [ { "name": "Boot" } ]})");
    WriteAsset("scenes/Yard.json", kYard);
    WriteAsset("templates/Box.json", kBox);
    // Fast and Slow name each other, so loading must be able to hand out an asset that is still
    // being read, or it would never end.
    WriteAsset("data/Fast.json", R"({"type": "Settings", "fields": {"speed": 9, "next": "asset:data/Slow.json"}})");
    WriteAsset("data/Slow.json", R"({"type": "Settings", "fields": {"speed": 2, "next": "asset:data/Fast.json"}})");
    // Has to follow the writing of build.json, which holds the order it reads.
    engine().Scenes().ReadBuildOrder();
  }
};

TEST_F(SceneDataTest, LoadsEveryKindOfField) {
  Scene* yard = engine().Scenes().Load("Yard");
  ASSERT_NE(yard, nullptr);
  GameObject* spawner = engine().Find("Spawner");
  ASSERT_NE(spawner, nullptr);
  auto* h = spawner->GetComponent<Holder>();
  EXPECT_EQ(h->count, 7);
  EXPECT_FLOAT_EQ(h->rate, 1.5f);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->label, "iron");
  EXPECT_EQ(h->offset, Vec3(0, 1, 0));
  EXPECT_EQ(h->colour, Colour::Pink);
  ASSERT_EQ(h->slots.size(), 2u);
  EXPECT_FLOAT_EQ(h->slots[0].height, 0.25f);
  EXPECT_EQ(h->slots[1].row, 2);
  EXPECT_EQ(h->target->Name(), "Pile");
  // A reference to an object fills a component field with the first component of that type, here
  // the first of the pile's two.
  EXPECT_EQ(h->peer.Get(), h->target->GetComponent<Holder>());
  EXPECT_EQ(h->anchor.Get(), &h->target->transform());
  EXPECT_EQ(h->settings->speed, 9);
  EXPECT_EQ(h->settings->next->next.Get(), h->settings.Get());  // assets may refer to each other
  EXPECT_TRUE(h->prefab->IsPrototype());
  EXPECT_EQ(spawner->transform().Position(), Vec3(1, 2, 3));
  EXPECT_FALSE(h->target->ActiveSelf());

  int pingedBeforeRuntime = -1;
  // Records the count at the moment this listener runs: 1 if the authored Ping came before it, 0
  // if it came after, and -1 if the listener never ran.
  h->onFire.AddListener([&] { pingedBeforeRuntime = h->peer->pinged; });
  h->onFire.Invoke();
  EXPECT_EQ(pingedBeforeRuntime, 1) << "the authored listeners run first";
  EXPECT_EQ(h->peer->lastValue, 42);
  EXPECT_EQ(h->peer->pinged, 1);
  EXPECT_EQ(dynamic_cast<Holder&>(*h->target->Components().back()).pinged, 0) << "only the first Holder hears it";

  GameObject* instance = engine().Find("Box instance");
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->GetComponent<Holder>()->count, 1);
  EXPECT_EQ(instance->transform().Position(), Vec3(5, 0, 0));
  // The template's "#lid" must lead to the lid under this instance and not to the prototype's.
  EXPECT_EQ(instance->GetComponent<Holder>()->target->transform().Parent(), &instance->transform());
}

TEST_F(SceneDataTest, BrokenDataIsRefusedWithFileAndPathAndLeavesNothing) {
  struct Case {
    const char* scene;
    // A part of the log line: the path to the offending value within the file, counted from 0,
    // then what is wrong there.
    const char* message;
  };
  const Case cases[] = {
      {R"({"objects": [ {"name": "A"} )", "broken JSON"},
      {R"({"objects": [ {"components": [ {"type": "Nope"} ]} ]})", "/objects/0/components/0/type: unknown component type \"Nope\""},
      {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"cuont": 1}} ]} ]})", "/objects/0/components/0/fields/cuont: unknown field"},
      {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"count": "many"}} ]} ]})", "/objects/0/components/0/fields/count: expected an integer"},
      {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"colour": "Mauve"}} ]} ]})", "fields/colour: unknown value \"Mauve\""},
      {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"target": "#ghost"}} ]} ]})", "fields/target: reference \"#ghost\" names nothing"},
      {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"settings": "asset:data/Missing.json"}} ]} ]})", "Missing.json: /: cannot read the file"},
      {R"({"objects": [ {"id": "a"}, {"id": "a"} ]})", "/objects/1/id: duplicate id \"a\""},
      {R"({"objects": [ {"colour": 1} ]})", "/objects/0/colour: unknown member"},
      {R"({"objects": [], "lights": []})", "/lights: unknown member"},
      {R"({"objects": [ {"components": [ {"type": "Holder", "colour": 1} ]} ]})", "/objects/0/components/0/colour: unknown member"},
      {R"({"objects": [ {"template": "asset:templates/Box.json", "children": []} ]})", "/objects/0: an instance of a template cannot add"},
      {R"({"objects": [ {"position": [1, 2]} ]})", "/objects/0/position: expected an array of 3 numbers"},
      {R"({"objects": [ {"id": "x", "components": [ {"type": "Holder", "fields": {"onFire": [ {"target": "#x", "component": "Holder", "operation": "Explode"} ]}} ]} ]})", "onFire/0/operation: Holder has no operation \"Explode\""},
      {R"({"objects": [ {"id": "x", "components": [ {"type": "Holder", "fields": {"peer": "asset:data/Fast.json"}} ]} ]})", "fields/peer: reference \"asset:data/Fast.json\" is not of the field's type"},
      // Numbers the JSON library cannot hold, and numbers the field cannot.
      {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"count": 1e400}} ]} ]})", "/objects/0/components/0/fields/count: number out of range: 1e400"},
      {R"({"objects": [ {"position": [0, -1e999, 0]} ]})", "/objects/0/position/1: number out of range: -1e999"},
      {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"count": 18446744073709551615}} ]} ]})", "fields/count: integer 18446744073709551615 out of range"},
      {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"count": 4294967296}} ]} ]})", "fields/count: integer 4294967296 out of range"},
      {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"rate": 1e300}} ]} ]})", "fields/rate: number 1e+300 out of range"},
      {R"({"objects": [ {"layer": 4294967296} ]})", "/objects/0/layer: expected a layer 0 to 31"},
      {R"({"objects": [ {"id": "x", "components": [ {"type": "Holder", "fields": {"onFire": [ {"target": "#x", "component": "Holder", "operation": "SetValue", "argument": 2147483648} ]}} ]} ]})", "onFire/0/argument: integer 2147483648 out of range"},
      {R"({"objects": [ {"id": "x", "components": [ {"type": "Holder", "fields": {"onFire": [ {"target": "#x", "component": "Holder", "operation": "SetValue", "argument": -2147483649} ]}} ]} ]})", "onFire/0/argument: integer -2147483649 out of range"},
      // Enum values by number must name a value.
      {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"colour": 3}} ]} ]})", "fields/colour: enum value 3 out of range: 0 to 2"},
      {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"colour": -1}} ]} ]})", "fields/colour: enum value -1 out of range"},
      {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"colour": 100000000}} ]} ]})", "fields/colour: enum value 100000000 out of range"},
      {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"colour": 18446744073709551615}} ]} ]})", "fields/colour: enum value 18446744073709551615 out of range"},
      // References stay inside the assets folder.
      {R"({"objects": [ {"template": "asset:/etc/passwd"} ]})", "/objects/0/template: the template failed to load: /etc/passwd: /: not a path inside the assets folder: an absolute path"},
      {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"settings": "asset:data/../../x.json"}} ]} ]})", "fields/settings: reference \"asset:data/../../x.json\" failed to load"},
      {R"({"objects": [ {"components": [ {"type": "Holder", "fields": {"settings": "asset:"}} ]} ]})", "not a path inside the assets folder: an empty path"},
  };
  // A scene that stays loaded throughout, so the checks below can tell that a failed load neither
  // removes it nor adds another.
  engine().Scenes().Load("Boot");
  // One case instantiates this template. Loading it first puts its prototype into the count below,
  // where it would otherwise look like an object left behind.
  engine().Assets().LoadTemplate("templates/Box.json");
  const std::size_t objectsBefore = engine().ObjectCount();
  for (const Case& c : cases) {
    // The same file is rewritten for every case, so each load has to read it afresh.
    WriteAsset("scenes/Broken.json", c.scene);
    // Cleared for each case, so the single error and the first entry belong to this load.
    log().Clear();
    EXPECT_EQ(engine().Scenes().Load("Broken"), nullptr) << c.scene;
    ASSERT_EQ(log().Count(LogLevel::Error), 1) << c.scene;
    const std::string& line = log().Entries().front().text;
    EXPECT_NE(line.find("Broken.json"), std::string::npos) << line;
    EXPECT_NE(line.find(c.message), std::string::npos) << line;
    EXPECT_EQ(engine().Scenes().SceneCount(), 1);
    EXPECT_EQ(engine().ObjectCount(), objectsBefore) << "half-loaded objects left behind by " << c.scene;
  }
}

TEST_F(SceneDataTest, NumbersAtBothEndsOfAFieldsRangeLoadAndOnePastEitherEndIsRefused) {
  // An integer field takes exactly the int range, a float field the float range, at the top and at the
  // bottom alike; past either end the load fails rather than wrapping or turning infinite.
  const struct {
    const char* fields;
    const char* error;  // empty: loads
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so its
    // negation would have a wider type.
    int count;
    // 3.4e38 lies just below the largest float, about 3.4028e38, while 1e39 fits a double but not
    // a float.
    float rate;
  } cases[] = {
      {R"("count": 2147483647, "rate": 3.4e38)", "", 2147483647, 3.4e38f},
      {R"("count": -2147483648, "rate": -3.4e38)", "", -2147483647 - 1, -3.4e38f},
      {R"("count": 2147483648)", "fields/count: integer 2147483648 out of range", 0, 0},
      {R"("count": -2147483649)", "fields/count: integer -2147483649 out of range", 0, 0},
      {R"("count": -9223372036854775808)", "fields/count: integer -9223372036854775808 out of range", 0, 0},
      {R"("rate": 1e300)", "fields/rate: number 1e+300 out of range", 0, 0},
      {R"("rate": -1e300)", "fields/rate: number -1e+300 out of range", 0, 0},
      {R"("offset": [0, -1e39, 0])", "fields/offset/1: number -1e+39 out of range", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    WriteAsset("scenes/Broken.json", std::string(R"({"objects": [ {"name": "Edge", "components": [ {"type": "Holder", "fields": {)") +
                                         c.fields + "}} ]} ]}");
    log().Clear();
    Scene* scene = engine().Scenes().Load("Broken");
    // Looks at the first character: an empty message means that the case should load.
    if (*c.error) {
      EXPECT_EQ(scene, nullptr);
      ASSERT_EQ(log().Count(LogLevel::Error), 1);
      EXPECT_NE(log().Entries().front().text.find(c.error), std::string::npos) << log().Entries().front().text;
      continue;
    }
    ASSERT_NE(scene, nullptr);
    const Holder* h = engine().Find("Edge")->GetComponent<Holder>();
    EXPECT_EQ(h->count, c.count);
    // Compared exactly, since a number within range should become the nearest float, just as the
    // literal does.
    EXPECT_EQ(h->rate, c.rate);
    // Removes this case's "Edge", so the next Find cannot return it.
    engine().Scenes().Unload(*scene);
  }
}

TEST_F(SceneDataTest, InstantiateRemapsReferencesInsideTheCopyOnly) {
  engine().Scenes().Load("Yard");
  GameObject* outside = engine().Find("Spawner");
  GameObject* prototype = engine().Assets().LoadTemplate("templates/Box.json");
  // This changes the shared prototype itself. A copy must keep this reference as it stands,
  // because its target has no counterpart in the copy.
  prototype->GetComponent<Holder>()->anchor = &outside->transform();  // points outside the template

  GameObject* copy = engine().Instantiate(*prototype, Vec3(0, 0, 9), Quat(1, 0, 0, 0));
  auto* h = copy->GetComponent<Holder>();
  // Takes the first child only if it has a Holder, and gives null otherwise, so the assertion
  // below fails cleanly.
  GameObject* lid = copy->transform().Child(0)->gameObject().GetComponent<Holder>() ? &copy->transform().Child(0)->gameObject() : nullptr;
  ASSERT_NE(lid, nullptr);
  // References to something inside the template lead to the matching part of the copy.
  EXPECT_EQ(h->target.Get(), lid);
  EXPECT_EQ(h->peer.Get(), lid->GetComponent<Holder>());
  EXPECT_EQ(h->anchor.Get(), &outside->transform());
  EXPECT_EQ(lid->GetComponent<Holder>()->count, 2);
  EXPECT_EQ(copy->transform().Position(), Vec3(0, 0, 9));
  // The prototype's own state must not carry over: the copy is active, is no prototype and belongs
  // to the active scene.
  EXPECT_TRUE(copy->ActiveInHierarchy());
  EXPECT_FALSE(copy->IsPrototype());
  EXPECT_EQ(copy->GetScene(), engine().Scenes().ActiveScene());
  EXPECT_EQ(engine().CountObjectsOfType<Holder>(), 5);  // spawner, instance and lid, the copy and its lid; the pile is inactive
}

TEST_F(SceneDataTest, ACopyTakesItsOriginalsLayerSwitchesAndThePlacementAskedFor) {
  engine().Scenes().Load(0);
  GameObject* original = Create("Original");
  original->SetLayer(5);
  // Switched off on the original, so the copy shows whether the component's own switch is carried
  // over.
  original->AddComponent<Holder>()->SetEnabled(false);
  GameObject* parent = Create("Parent");
  // A moved and turned parent makes local and world placement differ, so the checks below can tell
  // which one was used.
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  const Quat turned = math::Euler(Vec3(0, 45, 0));
  GameObject* copy = engine().Instantiate(*original, Vec3(1, 2, 3), turned, &parent->transform());
  EXPECT_EQ(copy->Layer(), 5);
  EXPECT_FALSE(copy->GetComponent<Holder>()->Enabled());
  EXPECT_EQ(copy->transform().Parent(), &parent->transform());
  EXPECT_NEAR(glm::distance(copy->transform().Position(), Vec3(1, 2, 3)), 0, 1e-4f);
  // Had the rotation been taken as local, the parent's 90 degrees would add to the 45 about the
  // same axis and give 135.
  EXPECT_NEAR(math::Angle(copy->transform().Rotation(), turned), 0, 0.01f) << "the world rotation asked for, under a turned parent";
}

// A template that keeps spares: a copy destroyed whole lends its objects to the next copy, which must
// be what a new copy would be, while nothing can reach the old one through the objects reused.
TEST_F(SceneDataTest, ACopyMadeInASpareIsTheCopyTheTemplateGives) {
  engine().Scenes().Load("Yard");
  GameObject* outside = engine().Find("Spawner");
  GameObject* prototype = engine().Assets().LoadTemplate("templates/Box.json");
  // The spare is made at once, before any copy has been destroyed, as the count of 1 shows.
  engine().KeepSpareCopies(*prototype, 1);
  ASSERT_EQ(engine().SpareCopyCount(*prototype), 1);
  // Both baselines are taken with the spare already made. The later counts return to them while a
  // spare is kept, and rise by 2 when it is used.
  const std::size_t objects = engine().ObjectCount();
  const int holders = engine().CountObjectsOfType<Holder>(true);

  // A copy played with: its fields, its child's activity and placement, its name, a disabled part.
  GameObject* first = engine().Instantiate(*prototype, Vec3(0, 0, 9), Quat(1, 0, 0, 0), &outside->transform());
  EXPECT_EQ(engine().SpareCopyCount(*prototype), 0);
  GameObject* lid = &first->transform().Child(0)->gameObject();
  auto* h = first->GetComponent<Holder>();
  // Everything changed from here on must be undone before the objects serve again, including a
  // reference now pointing outside the copy.
  h->count = 40;
  h->label = "a much longer label than the template's";
  h->pinged = 3;
  h->target = outside;
  lid->SetActive(false);
  lid->transform().SetLocalPosition(Vec3(7, 7, 7));
  lid->GetComponent<Holder>()->SetEnabled(false);
  first->SetName("Played with");
  // Taken while the copy is alive. They must read as gone after its destruction and stay so, even
  // when the same memory holds a new copy.
  const Ref<GameObject> oldRoot(first), oldLid(lid);
  const Ref<Holder> oldHolder(h);
  engine().Destroy(*first);
  // Destroy only asks; the checks on the result come after the step.
  Step();
  EXPECT_FALSE(oldRoot) << "a destroyed copy reads as gone, kept or not";
  EXPECT_FALSE(oldLid);
  EXPECT_FALSE(oldHolder);
  EXPECT_EQ(engine().SpareCopyCount(*prototype), 1);
  EXPECT_EQ(engine().ObjectCount(), objects);
  EXPECT_EQ(engine().CountObjectsOfType<Holder>(true), holders) << "a spare is in no lookup";

  GameObject* second = engine().Instantiate(*prototype, Vec3(1, 0, 2), Quat(1, 0, 0, 0));
  // The same address proves that the objects were reused, which gives the checks on the old
  // references their meaning.
  EXPECT_EQ(second, first) << "made in the kept objects";
  EXPECT_FALSE(oldRoot) << "the new copy is not the old one to its references";
  EXPECT_FALSE(oldHolder);
  ASSERT_EQ(second->transform().ChildCount(), 1);
  GameObject* newLid = &second->transform().Child(0)->gameObject();
  auto* nh = second->GetComponent<Holder>();
  EXPECT_EQ(second->Name(), "Box");
  EXPECT_EQ(nh->count, 1);
  // The template sets no label, so this is the value a fresh Holder has.
  EXPECT_EQ(nh->label, "none");
  EXPECT_EQ(nh->pinged, 0);
  // Aimed at an outside object by the first copy, and now back at this copy's own lid.
  EXPECT_EQ(nh->target.Get(), newLid);
  EXPECT_EQ(nh->peer.Get(), newLid->GetComponent<Holder>());
  EXPECT_TRUE(newLid->ActiveInHierarchy());
  EXPECT_TRUE(newLid->GetComponent<Holder>()->IsActiveAndEnabled());
  EXPECT_EQ(newLid->GetComponent<Holder>()->count, 2);
  EXPECT_EQ(newLid->transform().LocalPosition(), Vec3(0));
  EXPECT_EQ(second->transform().Position(), Vec3(1, 0, 2));
  EXPECT_EQ(second->transform().Parent(), nullptr);
  EXPECT_EQ(second->GetScene(), engine().Scenes().ActiveScene());
  // A root and a lid, each with one Holder, are back in the lookups and in the object count.
  EXPECT_EQ(engine().CountObjectsOfType<Holder>(true), holders + 2);
  EXPECT_EQ(engine().ObjectCount(), objects + 2);
}

TEST_F(SceneDataTest, ACopyThatChangedShapeOrOutnumbersTheSparesIsDeleted) {
  engine().Scenes().Load("Yard");
  GameObject* prototype = engine().Assets().LoadTemplate("templates/Box.json");
  engine().KeepSpareCopies(*prototype, 1);
  // The first copy uses up the one spare, so the other two are made anew.
  GameObject* grown = engine().Instantiate(*prototype);
  GameObject* plain = engine().Instantiate(*prototype);
  GameObject* another = engine().Instantiate(*prototype);
  // A third object under the root. The copy no longer matches the template's two objects and
  // cannot stand in for a new one.
  Create("Extra", &grown->transform());
  const std::size_t objects = engine().ObjectCount();
  engine().Destroy(*grown);
  Step();
  EXPECT_EQ(engine().SpareCopyCount(*prototype), 0) << "its shape is not the template's";
  // The root, the lid and the added child.
  EXPECT_EQ(engine().ObjectCount(), objects - 3);
  // Two copies of the right shape are destroyed in the same step, with room for only one.
  engine().Destroy(*plain);
  engine().Destroy(*another);
  Step();
  EXPECT_EQ(engine().SpareCopyCount(*prototype), 1) << "one kept, the other deleted";
  // 3 from the grown copy and 2 from each of the others. The one kept as a spare is not counted
  // either.
  EXPECT_EQ(engine().ObjectCount(), objects - 7);
}

TEST_F(SceneDataTest, AssetsLoadOncePerRunAndKeepStateAcrossSceneLoads) {
  Scene* yard = engine().Scenes().Load("Yard");
  Settings* fast = engine().Find("Spawner")->GetComponent<Holder>()->settings.Get();
  // Set at run time and found in no file, so a second reading of the asset would lose it.
  fast->runtimeHits = 5;
  engine().Scenes().Unload(*yard);
  engine().Scenes().Load("Yard");
  Settings* again = engine().Find("Spawner")->GetComponent<Holder>()->settings.Get();
  // The scene that used the asset was unloaded in between, and still the same object is handed
  // out.
  EXPECT_EQ(again, fast);
  EXPECT_EQ(again->runtimeHits, 5);
}

TEST_F(SceneDataTest, LookupsByTypeSeeOnlyLiveScenesInTheOrderTheirObjectsWereMade) {
  ASSERT_NE(engine().Scenes().Load(0), nullptr);
  ASSERT_NE(engine().Assets().LoadTemplate("templates/Box.json"), nullptr);  // a prototype: never found
  auto load = engine().Scenes().LoadAsync(1);
  Step();  // read, not yet live
  // Counting with true takes in inactive objects as well, so zero means that nothing of the scene
  // can be found yet.
  EXPECT_EQ(engine().CountObjectsOfType<Holder>(true), 0);
  Step();
  std::vector<std::string> names;
  for (const Holder* h : engine().FindObjectsOfType<Holder>(true)) names.push_back(h->gameObject().Name());
  // File order, each parent before its children.
  EXPECT_EQ(names, (std::vector<std::string>{"Spawner", "Pile", "Pile", "Box instance", "Lid"}));  // the pile holds two
  EXPECT_EQ(engine().CountObjectsOfType<Holder>(), 3);  // the pile is switched off
  auto unload = engine().Scenes().UnloadAsync("Yard");
  Step();
  EXPECT_EQ(engine().CountObjectsOfType<Holder>(true), 0);
}

class Loader : public Component {
 public:
  std::vector<std::string> log;
  // Each co_await suspends the routine until the operation is done, and the log notes the frame in
  // which it went on.
  Routine LoadAndUnload() {
    auto load = engine().Scenes().LoadAsync(1);
    log.push_back("asked@" + std::to_string(engine().FrameCount()));
    co_await load;
    log.push_back("loaded@" + std::to_string(engine().FrameCount()));
    auto unload = engine().Scenes().UnloadAsync("Yard");
    co_await unload;
    log.push_back("unloaded@" + std::to_string(engine().FrameCount()));
  }
};

TEST_F(SceneDataTest, AsynchronousLoadAndUnloadCompleteOverFrames) {
  Scene* boot = engine().Scenes().Load(0);
  ASSERT_NE(boot, nullptr);
  // Sits on an object in Boot, so the routine's owner outlives the unloading of Yard.
  auto* loader = engine().Find("Boot")->AddComponent<Loader>();
  // Runs up to its first co_await at once, before any step, which is why the log opens with frame
  // 0.
  engine().StartRoutine(*loader, loader->LoadAndUnload());
  Step();
  EXPECT_EQ(engine().Scenes().SceneCount(), 1);  // read, not yet live
  EXPECT_EQ(engine().Find("Spawner"), nullptr);
  Step();
  EXPECT_EQ(engine().Scenes().SceneCount(), 2);
  EXPECT_NE(engine().Find("Spawner"), nullptr);
  EXPECT_EQ(engine().Scenes().SceneAt(1)->Name(), "Yard");
  EXPECT_EQ(engine().Scenes().SceneByBuildIndex(1), engine().Scenes().SceneByName("Yard"));
  // The unload was asked for in frame 2 and ends in frame 3; the fourth step shows that nothing
  // more follows.
  Step(2);
  EXPECT_EQ(loader->log, (std::vector<std::string>{"asked@0", "loaded@2", "unloaded@3"}));
  EXPECT_EQ(engine().Scenes().SceneCount(), 1);
  EXPECT_EQ(engine().Scenes().ActiveScene(), boot);
  EXPECT_EQ(engine().Scenes().PathOfBuildIndex(1), "scenes/Yard.json");
  // Counts the scenes in the build list, loaded or not, including one whose file does not exist.
  EXPECT_EQ(engine().Scenes().SceneCountInBuild(), 3);
}

TEST_F(SceneDataTest, TheFirstLoadedSceneTakesOverAndOperationsAskedTogetherEachTakeTheirStep) {
  Scene* boot = engine().Scenes().Load(0);
  ASSERT_NE(boot, nullptr);
  ASSERT_NE(engine().Scenes().Load("Yard"), nullptr);
  // The same build scene may be loaded twice. This leaves Yard older than the new Boot, so the
  // takeover below can tell first from last.
  ASSERT_NE(engine().Scenes().Load("Boot"), nullptr);  // a second copy, loaded last
  // The active scene unloaded: the first loaded one takes over.
  ASSERT_TRUE(engine().Scenes().Unload(*boot));
  EXPECT_EQ(engine().Scenes().ActiveScene(), engine().Scenes().SceneByName("Yard"));
  // The unload ends in its first step; the load asked after it still takes its own.
  auto unload = engine().Scenes().UnloadAsync("Yard");
  auto load = engine().Scenes().LoadAsync("Yard");
  // The unload finishes here, while the load has only been read. It needs two steps, as it does
  // when asked for alone.
  Step();
  EXPECT_TRUE(unload->IsDone());
  EXPECT_FALSE(load->IsDone());
  // Only the second Boot is left: the old Yard is gone and the new one is not live yet.
  EXPECT_EQ(engine().Scenes().SceneCount(), 1);
  Step();
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(engine().Scenes().SceneCount(), 2);
  EXPECT_NE(engine().Find("Spawner"), nullptr);
}

TEST_F(SceneDataTest, RuntimeObjectsGoToTheActiveSceneAndKeptObjectsSurviveUnload) {
  Scene* boot = engine().Scenes().Load(0);
  Scene* yard = engine().Scenes().Load(1);
  // Loading a further scene leaves the active one as it was; only SetActiveScene below changes it.
  EXPECT_EQ(engine().Scenes().ActiveScene(), boot);
  EXPECT_EQ(Create("Made")->GetScene(), boot);
  ASSERT_TRUE(engine().Scenes().SetActiveScene(*yard));
  GameObject* kept = Create("Kept");
  // Made in Yard, which is now active, so without this call it would go when that scene is
  // unloaded.
  engine().KeepAcrossLoads(*kept);
  Ref<GameObject> keptRef(kept);
  engine().Scenes().Unload(*yard);
  EXPECT_TRUE(keptRef);
  EXPECT_EQ(engine().Find("Kept"), kept);
}

/// Keeps its object across scene loads as soon as it is created, as a start-up singleton does.
class Keeper : public Component {
 public:
  // Moves the object out of its scene while that scene is still bringing its objects to life, so
  // the scene's list changes under whoever is walking it.
  void OnCreate() override { engine().KeepAcrossLoads(gameObject()); }
};
class KeepingSceneTest : public SceneDataTest {
 protected:
  void RegisterTypes(TypeRegistry& types) override {
    // The scenes here also use Holder, so the base types are still needed beside Keeper.
    SceneDataTest::RegisterTypes(types);
    types.Component<Keeper>("Keeper");
  }
};

TEST_F(KeepingSceneTest, AnObjectKeptAcrossLoadsAsItsSceneGoesLiveLeavesTheOthersToGoLive) {
  // Replaces the Boot scene written by SetUp. The object that leaves comes first, so a walk by
  // position would then skip "Next".
  WriteAsset("scenes/Boot.json", R"({"objects": [{"name": "Kept", "components": [{"type": "Keeper"}, {"type": "Holder"}]},
    {"name": "Next", "components": [{"type": "Holder"}]}, {"name": "Last", "components": [{"type": "Holder"}]}]})");
  Scene* boot = engine().Scenes().Load(0);
  ASSERT_NE(boot, nullptr);
  for (const char* name : {"Kept", "Next", "Last"}) {
    GameObject* o = engine().Find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_TRUE(o->GetComponent<Holder>()->IsActiveAndEnabled()) << name;
  }
  // The kept object has left Boot, while the others still belong to it.
  EXPECT_NE(engine().Find("Kept")->GetScene(), boot);
  EXPECT_EQ(engine().Find("Next")->GetScene(), boot);
}

TEST_F(SceneDataTest, UnknownScenesFailWithoutLoading) {
  EXPECT_EQ(engine().Scenes().Load("Nowhere"), nullptr);
  // Past the three scenes of the build. The operation comes back already finished, without a step,
  // so a caller has to ask whether it succeeded.
  auto op = engine().Scenes().LoadAsync(17);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Succeeded());
  // Yard is in the build but not loaded, so there is nothing to unload.
  auto unload = engine().Scenes().UnloadAsync("Yard");
  EXPECT_FALSE(unload->Succeeded());
  // One for each of the three calls, although only the two loads are listed below.
  EXPECT_EQ(log().Count(LogLevel::Error), 3);
  // Loads that failed are kept for the run to see; a failed unload is no failed load.
  EXPECT_EQ(engine().Scenes().LoadFailures(),
            (std::vector<std::string>{"scene load: no scene named \"Nowhere\" in the build",
                                      "scene load: no scene with build index 17 in the build"}));
}

}  // namespace
