/*
 * Turns the end state of a run into a JSON document and a one-line summary. Helpers search the
 * engine's loaded objects for the player's inventory, customers, upgrade area and save managers,
 * and BuildReport joins their results with the log's counts and the caller's RunFacts. ReportText
 * dumps that document, then splices the economy samples into the dumped text. The engine is
 * searched afresh on each call and nothing is cached, so the scenes must still be loaded when
 * these functions run.
 */
#include "app/Report.h"

#include <algorithm>
#include <string>

#include "Vantelo/DataAssets/SaveManager.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/InventoryManager.h"
#include "app/Format.h"
#include "autoplay/Autoplayer.h"
#include "economy/EconomyRecorder.h"
#include "helicopter_factory/Customers/Customer.h"
#include "helicopter_factory/Customers/CustomerManager.h"
#include "helicopter_factory/Upgrades/UpgradeArea.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneManager.h"

namespace app {

using Json = nlohmann::ordered_json;

namespace {

// The first inventory marked Player wins if the search finds several. Null when there is none,
// which both callers turn into an empty result.
Vantelo::InventoryManager* PlayerCarrier(const platform::Engine& engine) {
  for (auto* inventory : engine.FindObjectsOfType<Vantelo::InventoryManager>())
    if (inventory->objectType == Vantelo::InventoryManager::ObjectType::Player) return inventory;
  return nullptr;
}

/// Held items by kind, a kind named by its pool asset's path, in the order the carrier first took them.
Json CarriedByKind(const platform::Engine& engine) {
  Json kinds = Json::object();
  Vantelo::InventoryManager* carrier = PlayerCarrier(engine);
  if (!carrier) return kinds;
  // The casts give both inventories one pointer type, which the braced list needs. Visible items
  // come first, so their kinds lead in the output.
  for (const Vantelo::InventoryBase* inventory : {static_cast<const Vantelo::InventoryBase*>(&carrier->Visible()),
                                                  static_cast<const Vantelo::InventoryBase*>(&carrier->Invisible())})
    for (const auto& [kind, stack] : inventory->Pickables()) {
      // A stack may hold null entries, so its size would overstate what is carried; only real
      // items count. A kind left with none, or a null kind, gets no key.
      int n = 0;
      for (const auto& item : stack) n += item ? 1 : 0;
      if (n == 0 || !kind) continue;
      const std::string& name = kind->AssetPath();
      // Adds to what is already there, since the same kind can be in both inventories: 2 visible
      // and 3 hidden give 5. The key keeps the place of its first insertion.
      kinds[name] = kinds.value(name, 0) + n;
    }
  return kinds;
}

/// The upgrade area's three levels, or null when no loaded scene has one.
Json UpgradeLevels(const platform::Engine& engine) {
  const UpgradeArea* area = engine.FindObjectOfType<UpgradeArea>(true);
  if (!area) return nullptr;
  return {{"engineerSpeed", area->EngineerSpeedLvl()}, {"machineSpeed", area->MachineSpeedLvl()}, {"income", area->IncomeAmountLvl()}};
}

// The same object from a recorded sample, whose array runs engineer speed, machine speed, income.
// A first level of zero or less stands for no upgrade area, so {0, 0, 0} becomes null.
Json UpgradeLevels(const std::array<int, 3>& levels) {
  if (levels[0] <= 0) return nullptr;
  return {{"engineerSpeed", levels[0]}, {"machineSpeed", levels[1]}, {"income", levels[2]}};
}

// One entry of the time series. A negative level is written as null.
Json Sample(const economy::EconomySample& s) {
  return {{"seconds", Rounded(s.seconds, 3)},
          {"money", s.money},
          {"moneyEarned", s.moneyEarned},
          {"moneySpent", s.moneySpent},
          {"helicoptersSold", s.helicoptersSold},
          {"upgrades", UpgradeLevels(s.upgrades)},
          {"unlocksPaid", s.unlocksPaid},
          {"itemsInPlay", s.itemsInPlay},
          {"level", s.level >= 0 ? Json(s.level) : Json(nullptr)}};
}

/// The books (docs/cli.md). The time series is left empty here: ReportText writes it sample by
/// sample, so that a run of many hours is never held as a whole document.
Json Economy(const economy::EconomyRecorder* recorder) {
  // Without a recorder the keys stay the same and the totals are zero, so a reader of the report
  // finds one shape in either case.
  if (!recorder) return {{"sampleSeconds", economy::EconomyRecorder::kSampleSeconds}, {"moneyEarned", 0}, {"moneySpent", 0},
                         {"helicoptersSold", 0}, {"unlocksPaid", 0}, {"timeSeries", Json::array()}};
  const economy::EconomyLedger& books = recorder->Ledger();
  return {{"sampleSeconds", economy::EconomyRecorder::kSampleSeconds},
          {"moneyEarned", books.Credited()},
          {"moneySpent", books.Debited()},
          {"helicoptersSold", books.HelicoptersSold()},
          {"unlocksPaid", books.UnlocksPaid()},
          {"timeSeries", Json::array()}};
}

// Null means no verdicts were handed over. An empty list is different: it gives ok true with no
// checks, because ok only turns false on a failed verdict.
Json Invariants(const std::vector<economy::Verdict>* verdicts) {
  if (!verdicts) return nullptr;
  Json checks = Json::array();
  bool ok = true;
  for (const economy::Verdict& v : *verdicts) {
    checks.push_back({{"name", v.name}, {"ok", v.ok}, {"detail", v.detail}});
    ok = ok && v.ok;
  }
  return {{"ok", ok}, {"checks", checks}};
}

Json Autoplay(const autoplay::AutoplayStats* stats) {
  if (!stats) return nullptr;
  Json tasks = Json::object();
  // Relies on the kinds being numbered from 0 with Count last, and on stats->tasks being indexed
  // by the same numbers.
  for (int k = 0; k < static_cast<int>(autoplay::TaskKind::Count); ++k)
    tasks[autoplay::TaskName(static_cast<autoplay::TaskKind>(k))] = stats->tasks[k];
  return {{"tasks", tasks},
          {"taps", stats->taps},
          {"routes", stats->routes},
          {"stuck", stats->stuck},
          {"abandoned", stats->abandoned}};
}

}  // namespace

int HelicoptersSold(const platform::Engine& engine) {
  // A buyer stays until the next customer is made; its manager counts it once it has gone.
  int sold = 0;
  for (const Customer* customer : engine.FindObjectsOfType<Customer>(true)) sold += customer->hasPaid ? 1 : 0;
  for (const CustomerManager* manager : engine.FindObjectsOfType<CustomerManager>(true)) sold += manager->RetiredBuyers();
  return sold;
}

int CarriedItems(const platform::Engine& engine) {
  Vantelo::InventoryManager* carrier = PlayerCarrier(engine);
  return carrier ? carrier->Visible().Count() + carrier->Invisible().Count() : 0;
}

// Saveables that are not int variables, and empty references, fail the cast and are skipped. If
// two managers keep the same guid, the value read last stays.
Json SavedValues(const platform::Engine& engine) {
  Json saved = Json::object();
  for (auto* manager : engine.FindObjectsOfType<Vantelo::DataAssets::SaveManager>(true))
    for (const auto& ref : manager->Saveables())
      if (const auto* v = dynamic_cast<const Vantelo::DataAssets::SaveableRuntimeIntVariable*>(ref.Get()))
        saved[v->GetGuid()] = v->RuntimeValue();
  return saved;
}

std::string SummaryLine(const platform::Engine& engine, const platform::LogCapture& log, const economy::EconomyLedger& books) {
  const Json saved = SavedValues(engine);
  // Sales in the whole run; a level handed over took its customers with it.
  const int inThisLevel = HelicoptersSold(engine);
  // The larger figure is taken, so the total never falls below what the loaded level shows. With 5
  // in the books and 2 here the line reads "5 helicopters sold (2 in this level)"; when both agree
  // the bracket is dropped.
  const int sold = std::max(books.HelicoptersSold(), inThisLevel);
  const std::string inLevel = sold != inThisLevel ? " (" + std::to_string(inThisLevel) + " in this level)" : "";
  return "done: " + std::to_string(engine.FrameCount()) + " frames, " + RoundedText(engine.Now(), 2) + " s simulated, " +
         std::to_string(CarriedItems(engine)) + " items carried, money " +
         (saved.contains("money") ? saved["money"].dump() : "-") + ", " + std::to_string(sold) +
         (sold == 1 ? " helicopter" : " helicopters") + " sold" + inLevel + ", earned " + std::to_string(books.Credited()) +
         ", spent " + std::to_string(books.Debited()) + ", " + std::to_string(log.Count(platform::LogLevel::Warning)) +
         " warnings, " + std::to_string(log.Count(platform::LogLevel::Error)) + " errors";
}

// The JSON type keeps insertion order, so the order of these assignments is the order of the keys
// in the written report.
Json BuildReport(const platform::Engine& engine, const platform::LogCapture& log, const RunFacts& facts) {
  Json report;
  report["format"] = 1;
  report["status"] = {{"code", static_cast<int>(facts.status)},
                      {"name", ExitCodeName(facts.status)},
                      {"message", facts.statusMessage}};
  report["seed"] = facts.seed;
  report["input"] = {{"source", facts.inputSource},
                     {"file", facts.inputFile ? Json(*facts.inputFile) : Json(nullptr)}};
  report["mode"] = facts.mode;
  report["scene"] = facts.scene;
  Json scenes = Json::array();
  // The cast is there only to reach the scene list; the loop does no more than read names.
  for (platform::Scene* s : const_cast<platform::Engine&>(engine).Scenes().LoadedScenes()) scenes.push_back(s->Name());
  report["scenes"] = scenes;
  report["frames"] = engine.FrameCount();
  report["simulatedSeconds"] = Rounded(engine.Now(), 3);
  report["wallSeconds"] = Rounded(facts.wallSeconds, 3);
  const Json byKind = CarriedByKind(engine);
  report["carried"] = {{"total", CarriedItems(engine)}, {"byKind", byKind}};
  const Json saved = SavedValues(engine);
  // The key is checked first because indexing a const document with a missing key is undefined.
  report["money"] = saved.contains("money") ? saved["money"] : Json(nullptr);
  report["saved"] = saved;
  // Counts the loaded levels only, while economy.helicoptersSold comes from the books, so the two
  // can differ after a change of level.
  report["helicoptersSold"] = HelicoptersSold(engine);
  report["upgrades"] = UpgradeLevels(engine);
  report["log"] = {{"messages", log.Count(platform::LogLevel::Message)},
                   {"warnings", log.Count(platform::LogLevel::Warning)},
                   {"errors", log.Count(platform::LogLevel::Error)}};
  report["economy"] = Economy(facts.economy);
  report["invariants"] = Invariants(facts.invariants);
  report["autoplay"] = Autoplay(facts.bot);
  return report;
}

std::string ReportText(const platform::Engine& engine, const platform::LogCapture& log, const RunFacts& facts) {
  std::string text = BuildReport(engine, log, facts).dump(2) + "\n";
  // Past this point there is at least one sample, so the series built below is never an empty pair
  // of brackets spread over lines.
  if (!facts.economy || facts.economy->Samples().empty()) return text;
  // The empty series, as dump(2) writes it, replaced by the samples at the depth it stands at: each
  // sample's own dump(2) with its lines moved in, which is what dumping the whole document would give.
  const std::string empty = "\"timeSeries\": []";
  // Economy writes this key in both of its branches, so the search succeeds. Text inside a string
  // value cannot match, as its quotes are dumped with a backslash. Changing the dump's indent or
  // the key's name means changing the pattern too.
  const std::size_t at = text.find(empty);
  // The distance from the line's start to the key is its indent. The key sits two levels deep, so
  // indent is 4 spaces and inner is 6.
  const std::size_t lineStart = text.rfind('\n', at) + 1;
  const std::string indent(at - lineStart, ' '), inner = indent + "  ";
  std::string series = "[\n";
  bool first = true;
  for (const economy::EconomySample& sample : facts.economy->Samples()) {
    if (!first) series += ",\n";
    first = false;
    series += inner;
    // dump returns a string by value, which the loop keeps alive until it ends. The first line got
    // its indent above; each later one gets it after its line break, so a sample's braces stand at
    // 6 spaces and its fields at 8.
    for (const char c : Sample(sample).dump(2)) {
      series += c;
      if (c == '\n') series += inner;
    }
  }
  series += "\n" + indent + "]";
  // Only the last two characters of the match, the brackets, are replaced; the key before them
  // stays.
  text.replace(at + empty.size() - 2, 2, series);
  return text;
}

}  // namespace app
