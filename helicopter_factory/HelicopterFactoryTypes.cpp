#include "helicopter_factory/HelicopterFactoryTypes.h"

#include "helicopter_factory/Camera/CameraCollision.h"
#include "helicopter_factory/Camera/CameraFollow.h"
#include "helicopter_factory/Camera/KeptInSight.h"
#include "platform/data/TypeRegistry.h"

void RegisterHelicopterFactoryTypes(platform::TypeRegistry& types) {
  types.Component<CameraFollow>("CameraFollow");
  types.Component<CameraCollision>("CameraCollision");
  types.Component<KeptInSight>("KeptInSight");
}
