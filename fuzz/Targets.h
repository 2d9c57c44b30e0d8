#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

/// What one input did to a reader: taken, or refused with the reader's message. Refusing is fine;
/// the faults the targets look for are crashes, sanitizer reports, uncaught exceptions and, where a
/// reader has a writer, a value that does not read back as it was written (the target aborts).
struct Outcome {
  /// The input got past the format's parser (JSON, XML) into the reader proper.
  bool parsed = false;
  bool accepted = false;
  std::string message;
};

/// A reader of outside input, as the game reads it.
struct Target {
  const char* name;
  const char* what;
  Outcome (*run)(std::string_view input);
};

/// Every target: "data" (scenes, templates and data assets, built against the game's real assets and
/// types, then dropped), "live" (the same in the running game, stepped for some frames), "save" (the
/// save file, and a save and read back of what it held), "prefs" (the key-value store's file),
/// "catalogue" (the shop's XML, and a write and read back of what it held), "shop" (the catalogue
/// file as the shop handles it), "pointer-script", and where the window's libraries are there "png"
/// (sprites) and "wav" (sounds).
const std::vector<Target>& Targets();
/// The target of that name, or null.
const Target* FindTarget(std::string_view name);

}  // namespace fuzz
