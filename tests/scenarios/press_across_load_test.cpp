#include <gtest/gtest.h>

#include "Vantelo/InventoryManager.h"
#include "platform/input/InputSystem.h"
#include "platform/input/PointerSource.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;
using testing_support::EngineFixture;

namespace {

/// The game from its boot scene through the real data files, with a finger that goes down while the
/// yard is still loading.
class PressAcrossLoadTest : public HelicopterGameFixture {
 protected:
};

TEST_F(PressAcrossLoadTest, APressHeldAcrossTheLoadSteersFromWhereTheFingerIsAndReachesTheIronPickUp) {
  engine().Scenes().ReadBuildOrder();
  ASSERT_NE(engine().Scenes().Load(0), nullptr);
  auto& pointer =
      engine().Input().SetPointerSource(std::make_unique<ProgrammaticPointerSource>());
  Simulate(0.2f);
  ASSERT_EQ(engine().Find("Worker"), nullptr) << "the yard is not live yet";
  pointer.Press({640, 200});
  GameObject* worker = nullptr;
  for (int i = 0; i < 120 && !worker; ++i) {
    Step();
    worker = engine().Find("Worker");
  }
  ASSERT_NE(worker, nullptr);
  Simulate(0.3f);  // still held, not moved: the worker stands
  EXPECT_NEAR(worker->transform().Position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(worker->transform().Position().z, 0.0f, 1e-3f);

  // The first drag goes where it points: 9.6 units left, then 4 up into the iron pick-up, where the
  // forklift's first load fills the stack.
  pointer.MoveTo({590, 200});
  Simulate(2.4f - 1.0f / 60);
  pointer.Release();
  Step();
  EXPECT_NEAR(worker->transform().Position().x, -9.6f, 0.3f);
  EXPECT_NEAR(worker->transform().Position().z, 0.0f, 1e-3f);
  pointer.Press({640, 200});
  Step();
  pointer.MoveTo({640, 250});
  Simulate(1.0f - 1.0f / 60);
  pointer.Release();
  Step();
  Simulate(8.0f);
  auto* inventory = worker->GetComponent<Vantelo::InventoryManager>();
  EXPECT_EQ(inventory->Visible().Count() + inventory->Invisible().Count(), 10);
}

}  // namespace
