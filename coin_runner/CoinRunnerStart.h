#pragma once

#include "platform/scene/Component.h"

/// In the coin runner's own scene: once the scene has started, asks the template's level manager for
/// the stored level. The scene is opened by the boot (it needs the boot's scene controller), so it
/// logs an error and starts nothing when opened on its own.
class CoinRunnerStart : public platform::Component {
 public:
  void OnStart() override;
};
