#pragma once

#include "Vantelo/Pickables/StockpilerCollaborators.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

class ForkliftBehaviour;

/// On the iron template, so on every pooled iron: keeps the scene forklift's list of live iron up to
/// date (listed while active) and marks the kind as iron for the factories. Iron hidden with its
/// parent, not put back in its pool, also asks the forklift to check whether it is needed.
class Iron : public platform::Component, public Vantelo::Pickables::IIronInput {
 public:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Ref<ForkliftBehaviour> forkliftBehaviour;
};
