/*
 * Runs the game's executable without a window and checks the JSON report it leaves, both against
 * the documented schema and against expected values. A test builds a shell command, checks the
 * exit code, parses the report and hands it to Check, which loads the schema and lets Validate
 * walk schema and report side by side. Validate gathers mismatches instead of stopping the test,
 * so an empty list means the report conforms. Every run gets a fresh temporary folder for its
 * save, so the expected money and upgrade levels don't depend on earlier runs.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/persistence/Files.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Process.h"

using nlohmann::json;
using testing_support::ShellQuote;
using testing_support::TempDir;

namespace {

/// Checks `value` against the part of JSON Schema that docs/report.schema.json uses: type (one or a
/// list), enum, minimum, properties, required, additionalProperties (false or a schema) and items.
/// Appends what does not match, with the JSON path, to `errors`.
void Validate(const json& schema, const json& value, const std::string& path,
              std::vector<std::string>& errors) {
  // Nested paths already begin with a slash, as in /status/code, so only the root, whose path is
  // empty, needs one supplied.
  auto fail = [&](const std::string& what) { errors.push_back((path.empty() ? "/" : path) + ": " + what); };
  if (schema.contains("type")) {
    auto is = [&](const std::string& type) {
      if (type == "object") return value.is_object();
      if (type == "array") return value.is_array();
      if (type == "string") return value.is_string();
      // An integer also passes as a number, but 7.0 does not pass as an integer, since the stored
      // kind decides and not the value.
      if (type == "integer") return value.is_number_integer();
      if (type == "number") return value.is_number();
      if (type == "null") return value.is_null();
      if (type == "boolean") return value.is_boolean();
      // A type name not listed above matches nothing, so a misspelt type in the schema shows up as
      // an error.
      return false;
    };
    const json& t = schema["type"];
    bool matches = false;
    // A single type is wrapped in a list, so that "integer" and ["integer", "null"] take the same
    // path; one match is enough.
    for (const json& one : t.is_array() ? t : json::array({t}))
      matches = matches || is(one.get<std::string>());
    // A wrong type ends the check of this value, so it yields one error and no follow-up errors
    // from the rules below.
    if (!matches) return fail("expected " + t.dump() + ", got " + value.dump());
  }
  if (schema.contains("enum") &&
      std::find(schema["enum"].begin(), schema["enum"].end(), value) == schema["enum"].end())
    fail(value.dump() + " is not one of " + schema["enum"].dump());
  // Applies to numbers only, so a null that the type list allows is not held against the minimum.
  if (schema.contains("minimum") && value.is_number() &&
      value.get<double>() < schema["minimum"].get<double>())
    fail(value.dump() + " is below " + schema["minimum"].dump());
  if (value.is_object()) {
    for (const json& name : schema.value("required", json::array()))
      if (!value.contains(name.get<std::string>())) fail("missing \"" + name.get<std::string>() + "\"");
    const json properties = schema.value("properties", json::object());
    // A member is checked by its own property schema first, then by the schema for additional
    // members, and is refused only where additionalProperties is false. Without that key it is
    // accepted unchecked. The object form has to be tested before the last branch, because reading
    // an object there as a bool would throw.
    for (const auto& [name, member] : value.items()) {
      if (properties.contains(name))
        Validate(properties[name], member, path + "/" + name, errors);
      else if (schema.contains("additionalProperties") && schema["additionalProperties"].is_object())
        Validate(schema["additionalProperties"], member, path + "/" + name, errors);
      else if (schema.value("additionalProperties", true) == false)
        fail("\"" + name + "\" is not in the schema");
    }
  }
  // The index becomes part of the path, so the second entry of scenes is reported as /scenes/1.
  if (value.is_array() && schema.contains("items"))
    for (std::size_t i = 0; i < value.size(); ++i)
      Validate(schema["items"], value[i], path + "/" + std::to_string(i), errors);
}

json Schema() {
  const auto text =
      platform::Files::ReadAllText(std::filesystem::path(HF_SOURCE_DIR) / "docs/report.schema.json");
  // ASSERT_TRUE can't be used in a function that returns a value. After a failed read the empty
  // schema accepts everything, so this expectation is what makes the test fail.
  EXPECT_TRUE(text.has_value());
  return json::parse(text.value_or("{}"));
}

// Callers compare the result with an empty list rather than testing for emptiness, so a failure
// prints the mismatches themselves.
std::vector<std::string> Check(const json& report) {
  std::vector<std::string> errors;
  Validate(Schema(), report, "", errors);
  return errors;
}

/// The game's executable, headless, on the built-in walk from a fresh save.
std::string Walk(const TempDir& dir, const std::string& more) {
  // The extra text is passed to the shell unquoted, which lets callers add redirections as well as
  // flags.
  return ShellQuote(HF_GAME_EXE) + " --headless --input " +
         ShellQuote(std::filesystem::path(HF_SOURCE_DIR) / "assets/input/walk_to_collector.txt") +
         " --data-dir " + ShellQuote(dir.Path() / "data") + " " + more;
}

TEST(ReportTest, TheReportOnStandardOutputHoldsTheDocumentedFieldsAndNothingElse) {
  TempDir dir;
  // Stopped while the worker stands in the iron pick-up with a full stack.
  const auto run = testing_support::RunShell(
      Walk(dir, "--seconds=10.5 --seed=7 --report - 2>" + ShellQuote(dir.Path() / "err")));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const json report = json::parse(run.output);  // standard output is the report alone
  EXPECT_EQ(Check(report), std::vector<std::string>{});
  // Whole objects are compared, so an additional key in the status would fail too.
  EXPECT_EQ(report["status"], json::parse(R"({"code": 0, "name": "ok", "message": ""})"));
  EXPECT_EQ(report["seed"], 7);
  EXPECT_EQ(report["input"]["source"], "script");
  EXPECT_NE(report["input"]["file"].get<std::string>().find("walk_to_collector.txt"), std::string::npos);
  EXPECT_EQ(report["mode"], "headless");
  EXPECT_EQ(report["scene"], "Boot");
  EXPECT_EQ(report["scenes"], json::parse(R"(["Boot", "Level1"])"));
  // 10.5 seconds at 60 frames a second make 630 frames.
  EXPECT_EQ(report["frames"], 630);
  // The printed text is compared, not the number, so a value such as 10.500000001 would fail.
  EXPECT_EQ(report["simulatedSeconds"].dump(), "10.5") << "rounded for people";
  EXPECT_EQ(report["carried"], json::parse(R"({"total": 10, "byKind": {"data/IronPool.json": 10}})"));
  EXPECT_EQ(report["money"], 0);
  EXPECT_EQ(report["saved"], json::parse(R"({"money": 0, "newAreaUnlock": 0, "engineerSpeedLvl": 1, "machineSpeedLvl": 1,
                                             "incomeAmountLvl": 1, "nextYardUnlock": 0, "tutorialStep": 1})"));
  EXPECT_EQ(report["helicoptersSold"], 0);
  EXPECT_EQ(report["upgrades"], json::parse(R"({"engineerSpeed": 1, "machineSpeed": 1, "income": 1})"));
  const std::string progress = platform::Files::ReadAllText(dir.Path() / "err").value_or("");
  EXPECT_NE(progress.find("progress: 100%"), std::string::npos) << "progress moves to standard error";
}

TEST(ReportTest, TheWholeBuiltInWalkReportsTheHelicopterItSoldAndTheUpgradesItBought) {
  TempDir dir;
  const auto run = testing_support::RunShell(Walk(dir, "--seconds 60 --report - 2>/dev/null"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const json report = json::parse(run.output);
  EXPECT_EQ(Check(report), std::vector<std::string>{});
  EXPECT_EQ(report["helicoptersSold"], 1);
  EXPECT_EQ(report["upgrades"], json::parse(R"({"engineerSpeed": 2, "machineSpeed": 1, "income": 2})"));
  EXPECT_EQ(report["money"], 1000);
  EXPECT_EQ(report["carried"], json::parse(R"({"total": 10, "byKind": {"data/IronPool.json": 10}})"));
}

TEST(ReportTest, AFailedRunReportsItsStatusAndTheSchemaRefusesWhatItDoesNotDescribe) {
  TempDir dir;
  const auto run = testing_support::RunShell(
      Walk(dir, "--scene Nowhere --report " + ShellQuote(dir.Path() / "r.json") + " 2>&1"));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  // A file that can't be read becomes JSON null here, since parsing an empty string would throw.
  const json report = json::parse(platform::Files::ReadAllText(dir.Path() / "r.json").value_or("null"));
  EXPECT_EQ(Check(report), std::vector<std::string>{});
  EXPECT_EQ(report["status"]["name"], "data-error");
  EXPECT_EQ(report["status"]["message"], "scene load: no scene named \"Nowhere\" in the build");
  EXPECT_EQ(report["scene"], "");
  // Without a loaded scene, money and upgrades are null and not zero, so the report keeps "not
  // known" apart from "none". The count of helicopters is still 0.
  EXPECT_EQ(report["money"], nullptr);
  EXPECT_EQ(report["helicoptersSold"], 0);
  EXPECT_EQ(report["upgrades"], nullptr);

  // The checker itself: a field the schema does not know, a missing one, a wrong type.
  json wrong = report;
  wrong["extra"] = 1;
  wrong.erase("seed");
  wrong["frames"] = "many";
  // One error for each change: extra is unknown, seed is missing and frames has the wrong type.
  // The count relies on Validate leaving a value after its first type mismatch.
  EXPECT_EQ(Check(wrong).size(), 3u);
}

TEST(ReportTest, TheBotsReportHoldsTheEconomysSeriesTheInvariantsAndWhatTheBotDid) {
  TempDir dir;
  const auto run = testing_support::RunShell(ShellQuote(HF_GAME_EXE) + " --headless --autoplay --seconds 100 --data-dir " +
                                             ShellQuote(dir.Path() / "data") + " --report - 2>/dev/null");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const json report = json::parse(run.output);
  EXPECT_EQ(Check(report), std::vector<std::string>{});
  EXPECT_EQ(report["input"], json::parse(R"({"source": "autoplay", "file": null})"));
  const json& series = report["economy"]["timeSeries"];
  ASSERT_EQ(series.size(), 11u) << "the first frame, then every 10 s to the end";
  // The first frame ends at 1/60 s, which is 0.01667 and appears rounded to three decimals.
  EXPECT_EQ(series[0]["seconds"], 0.017);
  EXPECT_EQ(series[10]["seconds"], 100.0);
  // The run ends exactly on a sample, at 100 s, so the last entry has to agree with the totals of
  // the whole report.
  EXPECT_EQ(series[10]["moneyEarned"], report["economy"]["moneyEarned"]);
  EXPECT_EQ(series[10]["money"], report["money"]);
  EXPECT_GE(report["economy"]["helicoptersSold"].get<int>(), 1);
  EXPECT_TRUE(report["invariants"]["ok"]) << report["invariants"].dump(2);
  EXPECT_GE(report["autoplay"]["tasks"]["sell"].get<int>(), 1);
}

}  // namespace
