/*
 * Runs one input through a reader of the game and reports whether it failed in the parser, was
 * refused by the reader or was taken. A caller looks a target up by name in a fixed table and
 * calls its function with the raw bytes. Expected failures come back as an outcome, while a value
 * that does not survive a write and read back ends the process. The data target keeps one engine
 * from input to input, and a target that needs its own engine must end that one first. Engines
 * share a single type registry, filled on first use.
 */
#include "fuzz/Targets.h"
#include "fuzz/TargetRuns.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "Base/Scripts/Systems/ShopSystem/ItemDatabase.h"
#include "Vantelo/DataAssets/SaveManager.h"
#include "app/Game.h"
#include "platform/core/Log.h"
#include "platform/data/AssetDatabase.h"
#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/data/JsonUtility.h"
#include "platform/data/TypeRegistry.h"
#include "platform/data/XmlSerializer.h"
#include "platform/engine/Engine.h"
#include "platform/input/PointerScript.h"
#include "platform/persistence/KeyValueStore.h"

namespace fuzz {

namespace {

using platform::DataError;

/// Stops the run as a crash would, so the fuzzer keeps the input.
[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

// The fields are parsed, accepted and message: the three helpers give false/false, true/false and
// true/true, so an input is never accepted without counting as parsed.
Outcome Unparsed(const std::string& message) { return {false, false, message}; }
Outcome Refused(const std::string& message) { return {true, false, message}; }
Outcome Accepted() { return {true, true, {}}; }

/// The JSON readers' own parser, to tell inputs that are not JSON from those the reader refused.
std::optional<platform::Json> Parsed(std::string_view input, const std::string& file, std::string& why) {
  // `why` is written only when parsing fails. Callers rely on this: a reader's message already in
  // `why` survives if the text is valid JSON, and the parser's message replaces it if not.
  try {
    return platform::ParseJson(std::string(input), file);
  } catch (const DataError& e) {
    why = e.what();
    return std::nullopt;
  }
}

// Null until the first data input and again after EndDataEngine; kept outside DataEngine() so that
// both functions can reach it.
std::unique_ptr<platform::Engine> dataEngine;

/// One headless engine over the game's real assets for the whole run: what the inputs refer to
/// loads once and stays, as in a game.
platform::Engine& DataEngine() {
  if (!dataEngine) {
    platform::Log::SetPrinting(false);
    platform::EngineConfig config;
    config.assetsDir = HF_ASSETS_DIR;
    config.fixedFrameTime = 1.0f / 60.0f;
    dataEngine = std::make_unique<platform::Engine>(config, GameTypes());
  }
  return *dataEngine;
}

Outcome LoadData(std::string_view input) {
  platform::Engine& engine = DataEngine();
  std::string why;
  const std::optional<platform::Json> doc = Parsed(input, "fuzz/Input.json", why);
  if (!doc) return Unparsed(why);
  // Only DataError counts as a refusal. Any other exception leaves this function and shows up as a
  // fault.
  try {
    engine.Assets().CheckDocument("fuzz/Input.json", *doc);
  } catch (const DataError& e) {
    return Refused(e.what());
  }
  return Accepted();
}

Outcome ReadSave(std::string_view input) {
  Vantelo::SaveData read;
  std::string why;
  if (!Vantelo::DataAssets::SaveManager::DecodeSave(std::string(input), "gamedata.json", read, why))
    return Parsed(input, "gamedata.json", why) ? Refused(why) : Unparsed(why);
  // What was read is what the next save writes: it must read back the same.
  const std::string written = platform::JsonUtility::ToJson(read);
  Vantelo::SaveData again;
  if (!Vantelo::DataAssets::SaveManager::DecodeSave(written, "gamedata.json", again, why))
    Broken("a written save does not read back: " + why + "\n" + written);
  // The form of std::equal with both end iterators also compares lengths, so a save that loses or
  // gains an entry fails too.
  if (!std::equal(read.saves.begin(), read.saves.end(), again.saves.begin(), again.saves.end())) Broken("a written save reads back different values:\n" + written);
  return Accepted();
}

Outcome ReadPrefs(std::string_view input) {
  platform::KeyValueStore::Values values;
  if (!platform::KeyValueStore::Parse(std::string(input), values)) {
    // Parse gives no reason, so this one stands for valid JSON of the wrong shape, such as `[]`;
    // text that is not JSON gets the parser's message instead.
    std::string why = "not an object of integers";
    return Parsed(input, "prefs.json", why) ? Refused(why) : Unparsed(why);
  }
  return Accepted();
}

Outcome ReadCatalogue(std::string_view input) {
  using platform::XmlSerializer;
  ItemDatabase read;
  std::string why;
  if (!XmlSerializer::Deserialize(std::string(input), read, ItemDatabase::kXmlName, &why)) {
    // The reader's own faults name the element ("ItemDatabase/ShopItems/..."); the others are the parser's.
    return why.rfind(std::string(ItemDatabase::kXmlName) + "/", 0) == 0 ? Refused(why) : Unparsed(why);
  }
  // Whatever could be read can be written, and reads back the same.
  const std::optional<std::string> written = XmlSerializer::Serialize(read, ItemDatabase::kXmlName, &why);
  if (!written) Broken("a catalogue that was read cannot be written: " + why);
  ItemDatabase again;
  if (!XmlSerializer::Deserialize(*written, again, ItemDatabase::kXmlName, &why))
    Broken("a written catalogue does not read back: " + why + "\n" + *written);
  if (!SameCatalogue(read, again)) Broken("a written catalogue reads back different items:\n" + *written);
  return Accepted();
}

Outcome ReadPointerScript(std::string_view input) {
  try {
    platform::PointerScript::Parse(std::string(input), "script.txt");
  } catch (const DataError& e) {
    return Refused(e.what());  // line by line: the parser is the reader
  }
  return Accepted();
}

}  // namespace

bool SameCatalogue(const ItemDatabase& a, const ItemDatabase& b) {
  // Checked first, since the loop indexes both lists by the length of `a`.
  if (a.list.size() != b.list.size()) return false;
  for (std::size_t i = 0; i < a.list.size(); ++i)
    if (a.list[i].itemName != b.list[i].itemName || a.list[i].price != b.list[i].price ||
        a.list[i].hasBought != b.list[i].hasBought)
      return false;
  return true;
}

// References handed out by DataEngine() die here; its next call builds a new engine.
void EndDataEngine() { dataEngine.reset(); }

platform::TypeRegistry& GameTypes() {
  static platform::TypeRegistry types;
  // The comma expression registers the types and yields true, so the static's initialiser does the
  // work on the first call only.
  static const bool registered = (app::RegisterAllTypes(types), true);
  (void)registered;
  return types;
}

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"data", "scenes, templates and data assets", &LoadData},
      {"save", "the save file", &ReadSave},
      {"prefs", "the key-value store's file", &ReadPrefs},
      {"catalogue", "the shop catalogue's XML", &ReadCatalogue},
      {"pointer-script", "pointer scripts", &ReadPointerScript},
      {"live", "a scene, template or data asset in the running game", &RunLive},
      {"shop", "the shop's catalogue file: read, set aside when broken, written and read back", &RunShop},
#ifdef HF_FUZZ_MEDIA
      {"png", "a sprite's PNG file", &RunPng},
      {"wav", "a sound file", &RunWav},
#endif
  };
  return targets;
}

const Target* FindTarget(std::string_view name) {
  // Compares the whole text, case included: "png" finds nothing in a build without HF_FUZZ_MEDIA.
  // The pointer returned stays valid because the table is static and never changes.
  for (const Target& t : Targets())
    if (name == t.name) return &t;
  return nullptr;
}

}  // namespace fuzz
