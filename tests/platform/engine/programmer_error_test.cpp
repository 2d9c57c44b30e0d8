// Programmer errors stop a debug or sanitizer build at once, naming the place (release builds skip
// the checks).
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Ref.h"
#include "platform/engine/Engine.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

/// Steps the engine from inside its own frame update.
class Reentrant : public Component {
 public:
  // Step walks the update list and calls this hook from inside that walk, so the nested Step meets
  // the same list before the outer walk has ended.
  void OnUpdate() override { engine().Step(); }
};

class ProgrammerErrorTest : public testing_support::EngineFixture {};

TEST_F(ProgrammerErrorTest, EachCheckedMistakeAbortsWithItsMessage) {
#ifdef NDEBUG
  GTEST_SKIP() << "the checks are compiled out of release builds";
#endif
  // In this style each death test starts the test program again in a child process, which runs the
  // test from its beginning up to its own death statement. The mistakes therefore happen in the
  // child, and the parent's engine stays usable for the next case.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* what;
    std::function<void()> mistake;
    const char* message;
  } cases[] = {
      {"an empty reference dereferenced",
       [] {
         Ref<GameObject> never;
         never->Name();
       },
       "dereferencing an empty Ref"},
      {"a reference to a destroyed object dereferenced",
       [this] {
         Ref<GameObject> gone = Create("Gone");
         // Destroying at once matters here: a deferred Destroy would leave the object in place
         // until the end of a frame, and the reference would still find it.
         engine().DestroyImmediate(*gone);
         (*gone).SetActive(false);
       },
       "dereferencing an empty Ref"},
      {"an update list walked from inside its walk",
       [this] {
         Create("Stepper")->AddComponent<Reentrant>();
         Step();
       },
       "walked again from inside its own walk"},
  };
  for (const auto& c : cases) EXPECT_DEATH(c.mistake(), c.message) << c.what;
}

TEST(ProgrammerErrorWithoutAnEngineTest, AskingForTheEngineWhileNoneRunsAborts) {
#ifdef NDEBUG
  GTEST_SKIP() << "the checks are compiled out of release builds";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // An engine left over from elsewhere would let Current return normally, so this stops the test
  // before the death check can mislead.
  ASSERT_FALSE(Engine::Exists());
  EXPECT_DEATH(Engine::Current(), "with no engine running");
}

}  // namespace
