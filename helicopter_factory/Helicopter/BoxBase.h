#pragma once

#include "Vantelo/Pickables/StockpilerCollaborators.h"
#include "platform/scene/Component.h"

using Vantelo::Pickables::BoxTypes;

/// On the template of a box kind, so on every box made from it: the colour its boxes fill. The
/// factories recognise a box kind by one of the colour markers below, not by this base.
class BoxBase : public platform::Component {
 public:
  /// The colour the helicopter's parts are matched by; must agree with the marker.
  Vantelo::Pickables::BoxTypes BoxTypes = Vantelo::Pickables::BoxTypes::Green;

  template <class V>
  void Fields(V& v) {
    v("BoxTypes", BoxTypes);
  }

  /// Makes room in the parts lookup for every part in the scene, so that a delivery allocates nothing
  /// (boxes are made before play, by their pools).
  void OnCreate() override;
  /// Schedules one fill step, 0.5 s from now, for every active part of this colour in the scene.
  void FillPart();
};

/// A box kind's marker for the factories: the stock board counts its boxes under `Colour`.
template <Vantelo::Pickables::BoxTypes Colour>
class ColouredBox : public BoxBase, public Vantelo::Pickables::IBoxInput {
 public:
  Vantelo::Pickables::BoxTypes BoardColour() const override { return Colour; }
  void FillPart() override { BoxBase::FillPart(); }
};

class GreenBox : public ColouredBox<Vantelo::Pickables::BoxTypes::Green> {};
class OrangeBox : public ColouredBox<Vantelo::Pickables::BoxTypes::Orange> {};
class PinkBox : public ColouredBox<Vantelo::Pickables::BoxTypes::Pink> {};
class RedBox : public ColouredBox<Vantelo::Pickables::BoxTypes::Red> {};
class BlueBox : public ColouredBox<Vantelo::Pickables::BoxTypes::Blue> {};
