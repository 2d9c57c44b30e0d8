/*
 * Checks the start-up object that initializes the ads and social SDKs: when it is created, which
 * SDK calls it makes and in what order, and what it logs. A test loads a scene and then runs the
 * start-up hook by hand, and steps frames to let the object start and the SDKs answer. The
 * evidence is the recorded SDK calls and the log. Both the SDK state and the key's environment
 * variable outlive a single test, so the fixture resets them before and after.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "publisher/AdsSdkKey.h"
#include "publisher/Korvell.h"
#include "publisher/PublisherTypes.h"
#include "publisher/sdk/FB.h"
#include "publisher/sdk/SdkCalls.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;
using Strings = std::vector<std::string>;

namespace {

/// A key of the SDK's form, made up for the tests.
const std::string kKey = std::string(40, 'a') + "-" + std::string(40, 'Z') + "_0123";

/// A boot scene with nothing in it, and a level scene that places a copy of the start-up object.
class KorvellTest : public EngineFixture {
 protected:
  // The scene files below name the component by its type string, so the type has to be registered
  // for them to load it.
  void RegisterTypes(TypeRegistry& types) override { Korvell::RegisterPublisherTypes(types); }
  void SetUp() override {
    PublisherSdk::ResetSdks();
    // The key is set before the engine starts and replaces a value already in the environment, so
    // a developer's own key does not affect the results. It has 40 + 1 + 40 + 5 = 86 characters,
    // the length the form check wants.
    setenv("KORVELL_MAX_SDK_KEY", kKey.c_str(), 1);
    EngineFixture::SetUp();
    // The position in this list is the index passed to Load: 0 is the empty boot scene, 1 the
    // level with a copy, 2 the scene with a placed object.
    WriteAsset("build.json", R"({"scenes": ["scenes/Boot.json", "scenes/Level.json", "scenes/Placed.json"]})");
    WriteAsset("scenes/Boot.json", R"({"objects": [{"name": "Boot"}]})");
    WriteAsset("scenes/Level.json", R"({"objects": [{"name": "Korvell copy", "components": [{"type": "Korvell"}]}, {"name": "Ground"}]})");
    WriteAsset("scenes/Placed.json",
               R"({"objects": [{"name": "Korvell", "components": [{"type": "Korvell", "fields": {"_alsoInitializeFacebookSDK": false}}]}]})");
    engine().Scenes().ReadBuildOrder();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    unsetenv("KORVELL_MAX_SDK_KEY");
    PublisherSdk::ResetSdks();
  }
  /// The launch: the first scene loads, then the start-up hook runs.
  void Launch(int scene = 0) {
    ASSERT_NE(engine().Scenes().Load(scene), nullptr);
    // The hook is called directly and must follow the load, since it looks for an object already
    // placed in the scene before adding its own.
    Korvell::Korvell::AfterFirstSceneLoad();
  }
  // Returns a copy, so a result that a test holds does not change as further calls are recorded.
  Strings Calls() const { return PublisherSdk::SdkCalls(); }
  Strings Lines() {
    Strings lines;
    for (const auto& e : log().Entries()) lines.push_back(e.text);
    return lines;
  }
};

TEST_F(KorvellTest, StartsBothSdksInItsFirstFrameInOrderAndLogsWhenTheyAnswer) {
  Launch();
  ASSERT_NE(Korvell::Korvell::Instance(), nullptr);
  EXPECT_EQ(Korvell::Korvell::Instance()->gameObject().Name(), "Korvell");
  EXPECT_TRUE(Calls().empty()) << "nothing before its first frame";
  Step();
  // The first frame makes only the requests. Their answers arrive in the next one, which is why
  // the log is still empty here.
  EXPECT_EQ(Calls(), (Strings{"MaxSdk.SetSdkKey", "MaxSdk.InitializeSdk", "FB.IsInitialized", "FB.Init"}));
  EXPECT_TRUE(log().Entries().empty()) << "the SDKs answer later";
  Step();
  EXPECT_EQ(Lines(), (Strings{"[Korvell] MaxSdk initialized", "[Korvell] Facebook SDK initialized"}));
  EXPECT_EQ(Calls().back(), "FB.ActivateApp") << "app activation reported once the social SDK is up";
  EXPECT_EQ(PublisherSdk::FB::ActivationCount(), 1);
  Step(30);
  // Four calls from the first frame plus the activation make five, and thirty more frames must add
  // none.
  EXPECT_EQ(Calls().size(), 5u) << "the start runs once";
  EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

TEST_F(KorvellTest, ASocialSdkAlreadyUpIsOnlyToldOfTheActivation) {
  PublisherSdk::FB::Init({});
  Step();
  // Clears the record but not the SDK's state, so the social SDK still counts as initialized and
  // its earlier Init does not show up in the comparison below.
  PublisherSdk::SdkCalls().clear();
  Launch();
  Step(2);
  EXPECT_EQ(Calls(), (Strings{"MaxSdk.SetSdkKey", "MaxSdk.InitializeSdk", "FB.IsInitialized", "FB.ActivateApp"}));
  // The Facebook line belongs to the answer to Init, which is not called here, so it must be
  // missing.
  EXPECT_EQ(Lines(), (Strings{"[Korvell] MaxSdk initialized"}));
}

TEST_F(KorvellTest, APlacedObjectIsTheBootstrapAndCanLeaveTheSocialSdkOut) {
  Launch(2);
  EXPECT_EQ(engine().CountObjectsOfType<Korvell::Korvell>(true), 1) << "the hook adds nothing when an object \"Korvell\" exists";
  Step(2);
  // With the field set to false, the social SDK is not even asked whether it is initialized.
  EXPECT_EQ(Calls(), (Strings{"MaxSdk.SetSdkKey", "MaxSdk.InitializeSdk"}));
  EXPECT_EQ(Lines(), (Strings{"[Korvell] MaxSdk initialized"}));
}

TEST_F(KorvellTest, OneBootstrapSurvivesSceneLoadsAndALaterCopyRemovesItself) {
  Launch();
  Korvell::Korvell* first = Korvell::Korvell::Instance();
  // Two frames complete the start and its five calls, the baseline for the count after the copies
  // have come and gone.
  Step(2);
  Scene* boot = engine().Scenes().SceneAt(0);
  for (int load = 0; load < 2; ++load) {
    Scene* level = engine().Scenes().Load(1);
    ASSERT_NE(level, nullptr);
    // The log is not cleared between rounds, so the count grows by one with each load.
    EXPECT_EQ(log().CountText("Instance of Korvell already exists!"), load + 1);
    GameObject* copy = nullptr;
    for (GameObject* root : level->RootObjects())
      if (root->Name() == "Korvell copy") copy = root;
    ASSERT_NE(copy, nullptr);
    // Checked before a frame runs: the copy must be inactive right after the load, while its
    // object is gone only after the next step.
    EXPECT_FALSE(copy->ActiveSelf()) << "off at once";
    EXPECT_NE(engine().Find("Ground"), nullptr) << "the rest of the scene goes live";
    Step();
    EXPECT_EQ(engine().CountObjectsOfType<Korvell::Korvell>(true), 1) << "the copy's object is gone";
    EXPECT_EQ(Korvell::Korvell::Instance(), first);
    ASSERT_TRUE(engine().Scenes().Unload(*level));
  }
  // The boot scene was the one loaded at launch, so unloading it shows that the bootstrap does not
  // depend on that scene.
  ASSERT_TRUE(engine().Scenes().Unload(*boot));
  Step();
  EXPECT_EQ(Korvell::Korvell::Instance(), first) << "kept across loads";
  EXPECT_EQ(Calls().size(), 5u) << "the copies started nothing";

  // A second component on the bootstrap's own object is refused; the object stays.
  first->gameObject().AddComponent<Korvell::Korvell>();
  Step();
  EXPECT_EQ(Korvell::Korvell::Instance(), first);
  // Here only the extra component goes. Removing the whole object, as with a copy from a scene,
  // would take the working instance with it.
  EXPECT_EQ(engine().CountObjectsOfType<Korvell::Korvell>(true), 1);
  EXPECT_EQ(log().CountText("[Korvell] \"Korvell\" already has a Korvell component; the second one is removed"), 1);
}

TEST_F(KorvellTest, WithoutAKeyTheGameStartsWithAWarningAndNoAds) {
  unsetenv("KORVELL_MAX_SDK_KEY");
  // A key built into the program is found even with the variable unset, so the case without a key
  // cannot be produced in such a build.
  if (Korvell::FindAdsSdkKey()) GTEST_SKIP() << "this build carries a key";
  Launch();
  Step(3);
  EXPECT_EQ(log().CountText(
                "[Korvell] no ads SDK key: set the environment variable KORVELL_MAX_SDK_KEY, or build with "
                "-DKORVELL_MAX_SDK_KEY=...; the game starts without ads"),
            1);
  // The missing key leaves out both ads calls, but the social SDK still goes through its full
  // start.
  EXPECT_EQ(Calls(), (Strings{"FB.IsInitialized", "FB.Init", "FB.ActivateApp"}));
  EXPECT_EQ(Lines().back(), "[Korvell] Facebook SDK initialized");
}

TEST_F(KorvellTest, AKeyOfAnotherFormIsPassedOnWithAWarningThatDoesNotShowIt) {
  setenv("KORVELL_MAX_SDK_KEY", "short-key", 1);
  EXPECT_FALSE(Korvell::LooksLikeAdsSdkKey("short-key"));
  EXPECT_TRUE(Korvell::LooksLikeAdsSdkKey(kKey));
  // This one has the right length, 85 + 1 = 86, so it is the character that must cause the
  // refusal.
  EXPECT_FALSE(Korvell::LooksLikeAdsSdkKey(std::string(85, 'a') + "!"));
  Launch();
  Step(2);
  EXPECT_EQ(log().Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log().Contains("the environment variable KORVELL_MAX_SDK_KEY is not 86 letters"));
  // The warning names where the key came from and what is wrong with its form, but must not repeat
  // the value in the log.
  EXPECT_FALSE(log().Contains("short-key"));
  // The form check only warns; the key still reaches the SDK.
  EXPECT_EQ(Calls()[0], "MaxSdk.SetSdkKey");
}

}  // namespace
