/*
 * Follows a helicopter from its first box to its departure: boxes fill parts, filled parts
 * complete the helicopter, completion opens the sell area, and a flown helicopter is removed while
 * the stock board starts again. Boxes are delivered through the marker components, whose FillPart
 * reaches the active parts of the same colour. Each delivery takes effect after half a second and
 * then moves the part's dissolve offset for one second, so the tests depend on how far Simulate is
 * run between steps. The last tests cover helicopters made by the manager beside the one placed in
 * the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helicopter_factory/Customers/SellArea.h"
#include "helicopter_factory/Helicopter/BoxBase.h"
#include "helicopter_factory/Helicopter/VehicleMain.h"
#include "helicopter_factory/Helicopter/VehicleManager.h"
#include "helicopter_factory/Helicopter/VehiclePart.h"
#include "helicopter_factory/Helicopter/VehiclePartAnimations.h"
#include "helicopter_factory/StockBoard/StockUIHelicopter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/helicopter_factory/HelicopterGameFixture.h"

using namespace platform;

namespace {

/// A helicopter placed in the scene from its template (turned 30 degrees): a green part (0.25 a box,
/// full at 1) with a wire frame and a particle burst, an orange part (0.5, full at 0.5), an inactive
/// pink part and an inactive decorative part whose place is (0, 5, 0) turned 90 degrees. Beside it a
/// green and an orange box kind's markers, the sell area with its label, a board and the manager.
class HelicopterTest : public HelicopterTypesFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The property name is spelled as the parts' test reads it back from the shared material, so
    // the two must change together.
    WriteAsset("materials/Dissolve.json",
               R"({"type": "Material", "fields": {"vectors": [{"name": "_DissolveOffest", "value": [0, 0, 0, 0]}]}})");
    // Spliced into the green, orange and pink parts, so they all start from one material asset.
    // That is what lets a test see whether filling one part leaks into another or into the asset.
    const std::string part = R"({"type": "MeshRenderer", "fields": {"material": "asset:materials/Dissolve.json"}})";
    WriteAsset("templates/Heli.json", R"({"root": {"name": "Heli", "rotation": [0, 30, 0], "children": [
      {"name": "Body", "components": [{"type": "VehicleMain"}], "children": [
        {"name": "Green part", "components": [)" + part + R"(, {"type": "VehiclePart", "fields": {"boxTypes": "Green", "amount": 0.25,
            "maxAmount": 1, "wireFramePart": "#wire", "particleToPlay": "#burst"}}],
          "children": [{"name": "Wire", "id": "wire"}, {"name": "Burst", "id": "burst", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false, "duration": 0.5}}]}]},
        {"name": "Orange part", "components": [)" + part + R"(, {"type": "VehiclePart", "fields": {"boxTypes": "Orange", "amount": 0.5, "maxAmount": 0.5}}]},
        {"name": "Pink part", "active": false, "components": [)" + part + R"(, {"type": "VehiclePart", "fields": {"boxTypes": "Pink"}}]},
        {"name": "Deco", "active": false, "position": [3, 0, 0], "components": [{"type": "VehiclePartAnimations",
            "fields": {"startPosition": [0, 5, 0], "startRotation": [0, 90, 0]}}]}]}]}})");
    WriteAsset("build.json", R"({"scenes": ["scenes/H.json"]})");
    WriteAsset("scenes/H.json", R"({"objects": [
      {"name": "Helicopter", "template": "asset:templates/Heli.json", "position": [0, 2, 0]},
      {"name": "Green marker", "components": [{"type": "GreenBox", "fields": {"BoxTypes": "Green"}}]},
      {"name": "Orange marker", "components": [{"type": "OrangeBox", "fields": {"BoxTypes": "Orange"}}]},
      {"name": "Sell area", "components": [{"type": "SellArea"}], "children": [{"name": "Sell label", "components": [{"type": "Text"}]}]},
      {"name": "Label", "id": "label", "components": [{"type": "Text"}]},
      {"name": "Zone", "id": "zone", "components": [{"type": "PickableCollectorStockpiler"}]},
      {"name": "Board", "components": [{"type": "StockUIHelicopter", "fields": {"orangeBoxTxt": "#label", "orangeStockpiler": "#zone", "totalOrangeCount": 4}}]},
      {"name": "Vehicles", "position": [10, 0, 0], "components": [{"type": "VehicleManager", "fields": {
        "vehicle": "asset:templates/Heli.json", "heliccopterPosition": [20, 1, 0], "customRotation": [0, 45, 0]}}]}
    ]})");
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    vehicle = engine().FindObjectOfType<VehicleMain>();
    green = Part("Green part");
    orange = Part("Orange part");
    sellArea = engine().FindObjectOfType<SellArea>();
  }
  // Finds by name, so it is only used in SetUp, while a single helicopter exists; later copies
  // from the template carry the same part names. The name must exist, because the result is used
  // unchecked.
  VehiclePart* Part(const char* name) { return engine().Find(name)->GetComponent<VehiclePart>(); }
  // The marker's type picks the colour, and the scene holds one marker of each type. The call
  // returns at once, before the part has changed.
  template <class Marker>
  void Deliver() {
    engine().FindObjectOfType<Marker>()->FillPart();
  }
  /// Delivers one box of the marker's colour and lets its fill run to the end.
  template <class Marker>
  void DeliverAndSettle() {
    Deliver<Marker>();
    // Half a second of delay, one second of fill and 0.05 seconds to spare for frame rounding.
    Simulate(0.5f + 1.05f);
  }

  // These objects belong to the scene. Once a flown helicopter has been removed, `vehicle`,
  // `green` and `orange` must not be used again.
  VehicleMain* vehicle = nullptr;
  VehiclePart* green = nullptr;
  VehiclePart* orange = nullptr;
  SellArea* sellArea = nullptr;
};

// A part is not filled when its offset reaches the maximum but when a further box finds it there.
// Green goes 0.25, 0.5, 0.75, 1.0 over four boxes and is filled by the fifth; orange, with 0.5 of
// 0.5, needs two.
TEST_F(HelicopterTest, APartIsFilledByTheBoxThatFindsItsOffsetAtTheMaximum) {
  auto* burst = engine().Find("Burst")->GetComponent<ParticleSystem>();
  std::vector<float> offsets;
  for (int box = 1; box <= 4; ++box) {
    DeliverAndSettle<GreenBox>();
    offsets.push_back(green->DissolveOffset());
    EXPECT_FALSE(green->hasFilled) << box;
  }
  EXPECT_EQ(offsets, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_TRUE(engine().Find("Wire"));

  Deliver<GreenBox>();
  Simulate(0.45f);
  EXPECT_FALSE(green->hasFilled);  // the step comes half a second after the box
  Simulate(0.1f);
  EXPECT_TRUE(green->hasFilled);
  // The burst does not play on awake and lasts half a second, so it is checked within 0.1 seconds
  // of the fill.
  EXPECT_TRUE(burst->IsPlaying());
  EXPECT_FALSE(engine().Find("Wire"));
  Simulate(1.0f);
  // The box that fills the part still adds its own step, so the offset ends above the maximum of
  // 1.
  EXPECT_FLOAT_EQ(green->DissolveOffset(), 1.25f);
  EXPECT_FLOAT_EQ(orange->DissolveOffset(), 0.0f);  // only its own colour
  // The shared material keeps its authored value.
  EXPECT_FLOAT_EQ(green->GetComponent<MeshRenderer>()->SharedMaterial()->GetVector("_DissolveOffest").y, 0.0f);
}

// Each fill takes its start value when its step begins and writes start plus 0.25 at its end. The
// second begins at about 0.19 and finishes last, so the result is near 0.44 and not the 0.5 of two
// full steps.
TEST_F(HelicopterTest, OverlappingFillsEachWriteAndTheLaterEndsAtItsStartPlusOneStep) {
  Deliver<GreenBox>();
  Simulate(0.5f);
  Deliver<GreenBox>();  // its step starts when the first one is half way
  Simulate(0.5f);
  const float atSecondStart = green->DissolveOffset();
  // A constant rate would give 0.125 half way through; the lower bound holds the fill to an easing
  // that runs ahead of that.
  EXPECT_GT(atSecondStart, 0.15f);
  EXPECT_LT(atSecondStart, 0.22f);
  Simulate(1.1f);
  EXPECT_NEAR(green->DissolveOffset(), atSecondStart + 0.25f, 0.02f);
  EXPECT_LT(green->DissolveOffset(), 0.48f);  // not the sum of both steps
}

TEST_F(HelicopterTest, TheHelicopterCompletesOnceWhenItsActivePartsAreFilledAndItsDecorationsMoveIn) {
  GameObject& deco = vehicle->transform().FindChild("Deco")->gameObject();
  ASSERT_EQ(vehicle->VehicleParts().size(), 2u);  // the inactive pink part takes no part
  DeliverAndSettle<OrangeBox>();
  EXPECT_FALSE(orange->hasFilled);
  DeliverAndSettle<OrangeBox>();
  EXPECT_TRUE(orange->hasFilled);
  // Four green boxes only bring the offset to its maximum, so with orange already filled the
  // helicopter is one box short.
  for (int box = 1; box <= 4; ++box) DeliverAndSettle<GreenBox>();
  EXPECT_FALSE(vehicle->hasCompleted);
  EXPECT_FALSE(sellArea->enableSellArea);
  EXPECT_FALSE(deco.ActiveSelf());

  Deliver<GreenBox>();
  Simulate(0.55f);
  EXPECT_TRUE(vehicle->hasCompleted);
  EXPECT_TRUE(sellArea->enableSellArea);
  EXPECT_EQ(sellArea->SellText()->Color(), Vec4(0, 1, 0, 1));
  EXPECT_TRUE(deco.ActiveSelf());
  Simulate(1.05f);
  // The target is a world place: the helicopter stands at height 2 and is turned 30 degrees, yet
  // the decoration ends at exactly (0, 5, 0) and 90 degrees.
  EXPECT_NEAR(glm::distance(deco.transform().Position(), Vec3(0, 5, 0)), 0, 1e-3f);
  EXPECT_NEAR(deco.transform().EulerAngles().y, 90, 1e-2f);

  // Once: a later frame does not switch the sell area on again.
  sellArea->enableSellArea = false;
  // Repaints the label from the flag just cleared, so both would change back if completion ran a
  // second time.
  sellArea->EnableText();
  Simulate(0.5f);
  EXPECT_FALSE(sellArea->enableSellArea);
  EXPECT_EQ(sellArea->SellText()->Color(), Vec4(1, 0, 0, 1));
}

// With no parts there is nothing left to fill, so the helicopter counts as complete, but only once
// a frame has run and not during creation.
TEST_F(HelicopterTest, AHelicopterWithoutPartsCompletesOnItsFirstFrame) {
  WriteAsset("templates/Bare.json", R"({"root": {"name": "Bare", "children": [{"name": "Frame", "components": [{"type": "VehicleMain"}]}]}})");
  auto* manager = engine().FindObjectOfType<VehicleManager>();
  manager->vehicle = engine().Assets().LoadTemplate("templates/Bare.json");
  auto* bare = manager->InstantiateHelicopter()->GetComponentInChildren<VehicleMain>();
  ASSERT_NE(bare, nullptr);
  EXPECT_FALSE(bare->hasCompleted);
  Step();
  EXPECT_TRUE(bare->hasCompleted);
  EXPECT_FALSE(vehicle->hasCompleted);
}

TEST_F(HelicopterTest, ASoldHelicopterFliesToHeightFifteenThenGoesWithItsRootAndTheBoardStartsAgain) {
  auto* board = engine().FindObjectOfType<StockUIHelicopter>();
  Text* label = engine().Find("Label")->GetComponent<Text>();
  // Grey is neither the reset colour nor a likely default, so the white found at the end must come
  // from the board starting again.
  label->SetColor({0.5f, 0.5f, 0.5f, 1});
  ASSERT_TRUE(board->isAvailable(BoxTypes::Orange));
  board->UpdateText(BoxTypes::Orange);
  ASSERT_EQ(label->GetText(), "1/4");
  const Vec3 from = vehicle->transform().Position();
  ASSERT_NEAR(from.y, 2, 1e-4f);
  vehicle->FlyHelicopter();
  Simulate(1.5f);
  EXPECT_GT(vehicle->transform().Position().y, 2.5f);
  EXPECT_NE(engine().Find("Helicopter"), nullptr);
  EXPECT_EQ(label->GetText(), "1/4");
  Simulate(1.5f);
  // VehicleMain sits on the Body child, so this shows that the root above it goes too.
  EXPECT_EQ(engine().Find("Helicopter"), nullptr);
  EXPECT_EQ(label->GetText(), "0/4");
  EXPECT_EQ(label->Color(), Vec4(1, 1, 1, 1));
}

TEST_F(HelicopterTest, ANewHelicopterStandsUnderTheManagerUnturnedOrTurnedAsToldAndFillsWithTheOthers) {
  auto* manager = engine().FindObjectOfType<VehicleManager>();
  GameObject* plain = manager->InstantiateHelicopter();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->transform().Parent(), &manager->transform());
  // The manager stands at x = 10, so a position taken relative to it would give 30; 20 shows that
  // the new helicopter is placed in world space.
  EXPECT_NEAR(glm::distance(plain->transform().Position(), Vec3(20, 1, 0)), 0, 1e-4f);
  EXPECT_NEAR(glm::angle(plain->transform().Rotation()), 0, 1e-4f);  // the template's own 30 degrees dropped

  manager->isCustomRotation = true;
  GameObject* turned = manager->InstantiateHelicopter();
  EXPECT_NEAR(turned->transform().EulerAngles().y, 45, 1e-3f);

  // One box fills every active green part, on every helicopter.
  std::vector<VehiclePart*> parts;
  engine().FindObjectsOfType(parts);
  int greens = 0;
  Deliver<GreenBox>();
  Simulate(1.6f);
  for (VehiclePart* p : parts)
    if (p->BoxTypes() == BoxTypes::Green) {
      ++greens;
      EXPECT_FLOAT_EQ(p->DissolveOffset(), 0.25f) << p->gameObject().Name();
    }
  // One green part each on the scene's helicopter, the plain one and the turned one.
  EXPECT_EQ(greens, 3);
}

}  // namespace
