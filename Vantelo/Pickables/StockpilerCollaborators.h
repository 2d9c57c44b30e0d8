#pragma once

#include "Vantelo/Pickables/BoxTypes.h"

// What a stockpiler factory needs from the game around it. The game's components implement these;
// the factory finds them by interface, so the framework knows no game type.

namespace Vantelo::Pickables {

/// On an input kind's template: the kind is iron. A player's iron handed to a factory counts toward
/// the scene's iron delivery and the factory's unlocker.
class IIronInput {
 public:
  virtual ~IIronInput() = default;
};

/// On an input kind's template: the kind is a box for the scene's goal. The stock board gates every
/// box a player hands in, and each accepted one asks the marker to fill.
class IBoxInput {
 public:
  virtual ~IBoxInput() = default;
  /// The colour under which the board counts this box: fixed by the marker's type.
  virtual BoxTypes BoardColour() const = 0;
  /// One fill step for the goal's parts of this box's colour.
  virtual void FillPart() = 0;
};

/// The scene's delivery of iron (one per scene), told about every iron a player hands to a factory.
class IIronDelivery {
 public:
  virtual ~IIronDelivery() = default;
  /// Forgets the most recently listed live iron, if there is one.
  virtual void RemoveLastIron() = 0;
  /// Asks for the next delivery once little iron is left.
  virtual void CountDownStart() = 0;
};

/// The scene's stock board (one per scene): how many boxes of each colour the goal still takes.
class IStockBoard {
 public:
  virtual ~IStockBoard() = default;
  /// Counts one box and answers true while the colour is short; once it is complete, answers false
  /// and switches the colour's station off.
  virtual bool isAvailable(BoxTypes boxTypes) = 0;
  /// Rewrites the colour's label.
  virtual void UpdateText(BoxTypes boxTypes) = 0;
};

}  // namespace Vantelo::Pickables
