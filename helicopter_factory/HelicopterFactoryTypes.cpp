/*
 * Ties the names used in the data files to the game's component classes and to the methods that
 * can be called on them by name. One function does it all: a call per class gives the class its
 * name, and each chained Operation adds one method under its own name. ForkliftBehaviour's
 * RemoveLastIron, for instance, has no entry and is reached through the IIronDelivery interface
 * instead. The names are string literals, so renaming a class or method in C++ leaves the
 * registered name as it was, and data that uses a name has to change along with its string.
 */
#include "helicopter_factory/HelicopterFactoryTypes.h"

#include "helicopter_factory/Camera/CameraCollision.h"
#include "helicopter_factory/Camera/CameraFollow.h"
#include "helicopter_factory/Camera/KeptInSight.h"
#include "helicopter_factory/Customers/Customer.h"
#include "helicopter_factory/Customers/CustomerManager.h"
#include "helicopter_factory/Customers/SellArea.h"
#include "helicopter_factory/Helicopter/BoxBase.h"
#include "helicopter_factory/Helicopter/VehicleMain.h"
#include "helicopter_factory/Helicopter/VehicleManager.h"
#include "helicopter_factory/Helicopter/VehiclePart.h"
#include "helicopter_factory/Helicopter/VehiclePartAnimations.h"
#include "helicopter_factory/IronDelivery/ForkliftBehaviour.h"
#include "helicopter_factory/IronDelivery/Iron.h"
#include "helicopter_factory/Levels/LevelLoader.h"
#include "helicopter_factory/Sounds/YardSounds.h"
#include "helicopter_factory/StockBoard/StockUIHelicopter.h"
#include "helicopter_factory/Tutorial/TargetEdgePointer.h"
#include "helicopter_factory/Tutorial/TargetIndicator.h"
#include "helicopter_factory/Tutorial/TutorialTargetUpdater.h"
#include "helicopter_factory/Upgrades/UpgradeArea.h"
#include "platform/data/TypeRegistry.h"

void RegisterHelicopterFactoryTypes(platform::TypeRegistry& types) {
  types.Component<CameraFollow>("CameraFollow");
  types.Component<CameraCollision>("CameraCollision");
  types.Component<KeptInSight>("KeptInSight");
  // Both operations can be called repeatedly: CountDownStart returns early while more than 5 irons
  // are listed and leaves a running countdown's time alone, and RemoveDisableds erases only dead
  // or inactive entries.
  types.Component<ForkliftBehaviour>("ForkliftBehaviour")
      .Operation("CountDownStart", &ForkliftBehaviour::CountDownStart)
      .Operation("RemoveDisableds", &ForkliftBehaviour::RemoveDisableds);
  // No operations: Iron works from its create, enable and disable hooks, which find the forklift
  // and keep its list.
  types.Component<Iron>("Iron");
  // These two take no argument and go over all five colours; isAvailable and UpdateText need a box
  // type and are reached through IStockBoard.
  types.Component<StockUIHelicopter>("StockUIHelicopter")
      .Operation("EqualityCheck", &StockUIHelicopter::EqualityCheck)
      .Operation("ResetEverything", &StockUIHelicopter::ResetEverything);
  // The base and each colour have their own name and their own FillPart entry, so a further colour
  // needs a line here as well as a case in StockUIHelicopter's switches.
  types.Component<BoxBase>("BoxBase").Operation("FillPart", &BoxBase::FillPart);
  types.Component<GreenBox>("GreenBox").Operation("FillPart", &GreenBox::FillPart);
  types.Component<OrangeBox>("OrangeBox").Operation("FillPart", &OrangeBox::FillPart);
  types.Component<PinkBox>("PinkBox").Operation("FillPart", &PinkBox::FillPart);
  types.Component<RedBox>("RedBox").Operation("FillPart", &RedBox::FillPart);
  types.Component<BlueBox>("BlueBox").Operation("FillPart", &BlueBox::FillPart);
  types.Component<VehiclePart>("VehiclePart")
      .Operation("Filled", &VehiclePart::Filled)
      .Operation("DisableWireFrame", &VehiclePart::DisableWireFrame);
  types.Component<VehiclePartAnimations>("VehiclePartAnimations")
      .Operation("ValidateData", &VehiclePartAnimations::ValidateData);
  types.Component<VehicleMain>("VehicleMain").Operation("FlyHelicopter", &VehicleMain::FlyHelicopter);
  types.Component<VehicleManager>("VehicleManager")
      .Operation("InstantiateHelicopter", &VehicleManager::InstantiateHelicopter);
  types.Component<SellArea>("SellArea").Operation("EnableText", &SellArea::EnableText);
  types.Component<Customer>("Customer").Operation("DoPath", &Customer::DoPath);
  types.Component<CustomerManager>("CustomerManager")
      .Operation("InstantiateCustomer", &CustomerManager::InstantiateCustomer);
  types.Component<UpgradeArea>("UpgradeArea")
      .Operation("UpgradeEngineer", &UpgradeArea::UpgradeEngineer)
      .Operation("UpgradeFactories", &UpgradeArea::UpgradeFactories)
      .Operation("UpgradeIncome", &UpgradeArea::UpgradeIncome);
  types.Component<TargetIndicator>("TargetIndicator");
  types.Component<TargetEdgePointer>("TargetEdgePointer");
  types.Component<TutorialTargetUpdater>("TutorialTargetUpdater")
      .Operation("SetNextTarget", &TutorialTargetUpdater::SetNextTarget);
  types.Component<LevelLoader>("LevelLoader").Operation("NextScene", &LevelLoader::NextScene);
  // PlayUnlock is silent until the first OnUpdate has set _settled; PlaySale plays whenever it is
  // called.
  types.Component<YardSounds>("YardSounds")
      .Operation("PlayUnlock", &YardSounds::PlayUnlock)
      .Operation("PlaySale", &YardSounds::PlaySale);
}
