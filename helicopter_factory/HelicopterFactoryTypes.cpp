#include "helicopter_factory/HelicopterFactoryTypes.h"

#include "helicopter_factory/Camera/CameraCollision.h"
#include "helicopter_factory/Camera/CameraFollow.h"
#include "helicopter_factory/IronDelivery/ForkliftBehaviour.h"
#include "helicopter_factory/IronDelivery/Iron.h"
#include "helicopter_factory/StockBoard/StockUIHelicopter.h"
#include "platform/data/TypeRegistry.h"

void RegisterHelicopterFactoryTypes(platform::TypeRegistry& types) {
  types.Component<CameraFollow>("CameraFollow");
  types.Component<CameraCollision>("CameraCollision");
  types.Component<ForkliftBehaviour>("ForkliftBehaviour")
      .Operation("CountDownStart", &ForkliftBehaviour::CountDownStart)
      .Operation("RemoveDisableds", &ForkliftBehaviour::RemoveDisableds);
  types.Component<Iron>("Iron");
  types.Component<StockUIHelicopter>("StockUIHelicopter")
      .Operation("EqualityCheck", &StockUIHelicopter::EqualityCheck)
      .Operation("ResetEverything", &StockUIHelicopter::ResetEverything);
}
