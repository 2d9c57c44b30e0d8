/*
 * Runs the save manager against real files in the data directory, from launch through pause, timer
 * and restart. The save is one JSON object in which "keys" holds guids and "values" the numbers at
 * the same positions. Launch restores the values in the first step, and a pause, a quit or the
 * autosave timer writes them back. A save also keeps the one before it as
 * "gamedata.json.previous", and unreadable files are renamed and not lost. Tests plant or delete
 * these files between launches, so the order of Restart and file changes matters.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Vantelo/DataAssets/SaveManager.h"
#include "Vantelo/DataAssets/SaveableRuntimeIntVariable.h"
#include "Vantelo/VanteloTypes.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/Files.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using namespace Vantelo::DataAssets;
using testing_support::EngineFixture;
namespace fs = std::filesystem;

namespace {

// The scene lists two variables, "g1" with a default of 100 and "g2" with a default of 0. The
// saved text follows the order of that list, which is why the tests can compare whole files.
class SaveManagerTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { Vantelo::RegisterVanteloTypes(types); }
  void SetUp() override {
    EngineFixture::SetUp();
    WriteAsset("build.json", R"({"scenes": ["scenes/Save.json"]})");
    WriteAsset("data/Money.json", R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "g1", "_initialValue": 100}})");
    WriteAsset("data/Gems.json", R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "g2", "_initialValue": 0}})");
    WriteAsset("scenes/Save.json", R"({"objects": [{"name": "Save", "components": [
        {"type": "SaveManager", "fields": {"_saveables": ["asset:data/Money.json", "asset:data/Gems.json"]}}]}]})");
    // Launch reads the build order as well, but one test loads the scene without going through
    // Launch.
    engine().Scenes().ReadBuildOrder();
  }
  /// Loads the save scene and runs its start step, as a launch of the game does.
  void Launch() {
    engine().Scenes().ReadBuildOrder();
    ASSERT_NE(engine().Scenes().Load(0), nullptr);
    money = engine().Assets().LoadAsset<SaveableRuntimeIntVariable>("data/Money.json");
    gems = engine().Assets().LoadAsset<SaveableRuntimeIntVariable>("data/Gems.json");
    // Subscribed between load and step, because the step is what sets the restored or default
    // value. Later, the announcement of that value would be missed.
    money->ValueChanged.Add([this](int v) { changes.push_back(v); });
    Step();
  }
  // The marker for an absent file differs from the empty string, so a missing save and an empty
  // one can be told apart.
  std::string SaveText() { return Files::ReadAllText(DataDir() / "gamedata.json").value_or("<none>"); }
  void WriteSave(const std::string& text) { ASSERT_TRUE(Files::WriteAllText(DataDir() / "gamedata.json", text)); }

  SaveableRuntimeIntVariable* money = nullptr;
  SaveableRuntimeIntVariable* gems = nullptr;
  std::vector<int> changes;
};

TEST_F(SaveManagerTest, FirstLaunchTakesDefaultsAndPauseWritesTheExactFormat) {
  Launch();
  EXPECT_EQ(money->RuntimeValue(), 100);
  EXPECT_EQ(changes, std::vector<int>{100});
  EXPECT_EQ(SaveText(), "<none>");
  money->SetRuntimeValue(1500);
  engine().SetPaused(true);
  // Read without waiting for the background writer: a save on pause is on disk when SetPaused
  // returns.
  EXPECT_EQ(SaveText(), R"({"keys":["g1","g2"],"values":[1500,0]})");
  engine().SetPaused(false);  // resuming writes nothing
  money->SetRuntimeValue(7);
  EXPECT_EQ(SaveText(), R"({"keys":["g1","g2"],"values":[1500,0]})");
  engine().SetPaused(true);
  EXPECT_EQ(SaveText(), R"({"keys":["g1","g2"],"values":[7,0]})");
}

TEST_F(SaveManagerTest, MoneyIsRestoredAfterARestart) {
  Launch();
  money->SetRuntimeValue(321);
  Restart();  // quit writes the file
  // Drops the 100 and the 321 recorded in the first run, so that what remains was announced by the
  // restore alone.
  changes.clear();
  Launch();
  EXPECT_EQ(money->RuntimeValue(), 321);
  EXPECT_EQ(changes, std::vector<int>{321});
}

TEST_F(SaveManagerTest, RestoresPairedEntriesAndDefaultsForMissingGuids) {
  // Three keys but one value: "g1" pairs with 40, and the other two have nothing at their
  // position.
  WriteSave(R"({"keys":["g1","g2","g3"],"values":[40]})");
  Launch();
  EXPECT_EQ(money->RuntimeValue(), 40);
  EXPECT_EQ(gems->RuntimeValue(), 0);  // "g2" has no value: its default
  engine().SetPaused(true);
  EXPECT_EQ(SaveText(), R"({"keys":["g1","g2"],"values":[40,0]})");  // unlisted "g3" dropped
}

TEST_F(SaveManagerTest, ValuesAtBothEndsOfTheIntRangeComeBack) {
  WriteSave(R"({"keys":["g1","g2"],"values":[-2147483648,2147483647]})");
  Launch();
  // Written as a subtraction because 2147483648 does not fit an int, so its negation is no int
  // literal.
  EXPECT_EQ(money->RuntimeValue(), -2147483647 - 1);
  EXPECT_EQ(gems->RuntimeValue(), 2147483647);
  EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

TEST_F(SaveManagerTest, AnUnreadableFileIsKeptAsideAndDefaultsApply) {
  // Valid brackets, but nested 100000 deep. A reader that recursed for each level without a limit
  // could run out of stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The cases are an empty file, a cut-off one, a wrong type at the top or under "keys", and
  // numbers out of range. Narrowed to 32 bits, 4294967296 would become 0 and -2147483649 would
  // become 2147483647, so both must be refused and not wrapped.
  for (const std::string& broken : {std::string(), std::string("{\"keys\":[\"g1\""), std::string("[1,2]"),
                                    std::string(R"({"keys":"g1","values":[1]})"), std::string(R"({"keys":["g1"],"values":[1e400]})"),
                                    std::string(R"({"keys":["g1"],"values":[4294967296]})"),
                                    std::string(R"({"keys":["g1"],"values":[-2147483649]})"), deep}) {
    WriteSave(broken);
    // Cleared in each round, since the check below expects exactly one warning for this file.
    log().Clear();
    Launch();
    EXPECT_EQ(money->RuntimeValue(), 100) << broken.substr(0, 80);
    EXPECT_EQ(log().Count(LogLevel::Warning), 1) << broken.substr(0, 80);
    EXPECT_TRUE(log().Contains("gamedata.json")) << broken.substr(0, 80);
    bool kept = false;
    // Looks for the content under any number, because the copies kept in earlier rounds are still
    // in the directory.
    for (const auto& e : fs::directory_iterator(DataDir()))
      kept |= e.path().filename().string().rfind("gamedata.json.corrupt-", 0) == 0 && Files::ReadAllText(e.path()) == broken;
    EXPECT_TRUE(kept) << broken.substr(0, 80);
    EXPECT_EQ(SaveText(), "<none>");  // nothing overwrote it in place
    engine().SetPaused(true);
    EXPECT_EQ(SaveText(), R"({"keys":["g1","g2"],"values":[100,0]})");
    engine().SetPaused(false);
    Restart();
    // Deleted after Restart, whose quit writes a save. Deleted earlier, the file would be back and
    // the next round would not start from its own broken text alone.
    fs::remove(DataDir() / "gamedata.json");
    fs::remove(DataDir() / "gamedata.json.previous");  // no good copy to fall back on
  }
}

TEST_F(SaveManagerTest, TheLastGoodSaveComesBackWhenTheFileCannotBeRead) {
  const fs::path file = DataDir() / "gamedata.json", previous = DataDir() / "gamedata.json.previous";
  Launch();
  money->SetRuntimeValue(10);
  engine().SetPaused(true);
  EXPECT_FALSE(fs::exists(previous)) << "the first save has nothing before it";
  engine().SetPaused(false);
  money->SetRuntimeValue(20);
  engine().SetPaused(true);
  EXPECT_EQ(Files::ReadAllText(previous), R"({"keys":["g1","g2"],"values":[10,0]})");
  engine().SetPaused(false);
  Restart();  // saves 20 once more: the previous copy is now 20 too
  ASSERT_EQ(Files::ReadAllText(previous), R"({"keys":["g1","g2"],"values":[20,0]})");
  // The manager never saved 15 itself, so finding it after the launch proves that the value came
  // from the previous copy.
  ASSERT_TRUE(Files::WriteAllText(previous, R"({"keys":["g1","g2"],"values":[15,0]})"));
  WriteSave("{\"keys\":[\"g1\"");  // cut off
  log().Clear();
  Launch();
  EXPECT_EQ(money->RuntimeValue(), 15);
  ASSERT_EQ(log().Count(LogLevel::Warning), 1);
  const std::string warning = log().Entries().front().text;
  EXPECT_NE(warning.find("save file " + file.string() + " cannot be read"), std::string::npos) << warning;
  EXPECT_NE(warning.find("kept as " + file.string() + ".corrupt-1"), std::string::npos) << warning;
  EXPECT_NE(warning.find("restored the last good copy " + previous.string()), std::string::npos) << warning;
  EXPECT_EQ(SaveText(), R"({"keys":["g1","g2"],"values":[15,0]})") << "written back, for a run that ends before it saves";

  // Neither readable: both kept aside, and the defaults.
  Restart();
  // Both files are spoiled after Restart, because the save on quit would otherwise replace them.
  WriteSave("[]");
  ASSERT_TRUE(Files::WriteAllText(previous, "nope"));
  log().Clear();
  Launch();
  EXPECT_EQ(money->RuntimeValue(), 100);
  ASSERT_EQ(log().Count(LogLevel::Warning), 1);
  EXPECT_NE(log().Entries().front().text.find("the last good copy " + previous.string() + " cannot be read either"),
            std::string::npos)
      << log().Entries().front().text;
  // The main file's first broken copy took number 1, so this is its second. The previous copy is
  // numbered on its own and starts at 1.
  EXPECT_EQ(Files::ReadAllText(file.string() + ".corrupt-2"), "[]");
  EXPECT_EQ(Files::ReadAllText(previous.string() + ".corrupt-1"), "nope");
  // Defaults are not written back, unlike a restored copy. The file appears with the next save.
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(SaveManagerTest, TheTimerSavesEveryHalfPeriodWhatChangedAndZeroSwitchesItOff) {
  const struct {
    const char* period;
    float firstSave;  // seconds of play after the change; 0: never
  } cases[] = {{"10", 5}, {"0", 0}};
  for (const auto& c : cases) {
    WriteAsset("scenes/Save.json", std::string(R"({"objects": [{"name": "Save", "components": [
        {"type": "SaveManager", "fields": {"_autosaveSeconds": )") + c.period +
                                         R"(, "_saveables": ["asset:data/Money.json", "asset:data/Gems.json"]}}]}]})");
    Launch();
    money->SetRuntimeValue(55);
    double savedAt = 0;
    // With a period of 0 nothing is ever written, so the loop runs until the clock reads 40 and
    // savedAt stays 0, the value the table expects. With 10 the save comes after half of that, 5
    // s.
    while (engine().Now() < 40 && savedAt == 0) {
      Step();
      // Timer saves go through the background writer. Without the wait the file could show up some
      // frames late and miss the tolerance of 0.05 s.
      engine().Writer().WaitForAll();
      if (SaveText() != "<none>") savedAt = engine().Now();
    }
    EXPECT_NEAR(savedAt, c.firstSave, 0.05) << c.period;
    if (savedAt > 0) {
      EXPECT_EQ(SaveText(), R"({"keys":["g1","g2"],"values":[55,0]})");
      // Removes the file so that any further write would be visible, even one with the same text.
      fs::remove(DataDir() / "gamedata.json");
      Simulate(12);  // nothing changed: nothing written
      engine().Writer().WaitForAll();
      EXPECT_EQ(SaveText(), "<none>");
      gems->SetRuntimeValue(1);
      // Saves are due every 5 s, so this span reaches one wherever the timer stood at the change.
      Simulate(5);
      engine().Writer().WaitForAll();
      EXPECT_EQ(SaveText(), R"({"keys":["g1","g2"],"values":[55,1]})");
    }
    Restart();
    fs::remove(DataDir() / "gamedata.json");
    fs::remove(DataDir() / "gamedata.json.previous");
  }
}

TEST_F(SaveManagerTest, NothingIsSavedBeforeTheFileIsRestored) {
  WriteSave(R"({"keys":["g1","g2"],"values":[5,6]})");
  ASSERT_NE(engine().Scenes().Load(0), nullptr);  // created, not started
  auto* manager = engine().FindObjectOfType<SaveManager>();
  money = engine().Assets().LoadAsset<SaveableRuntimeIntVariable>("data/Money.json");
  money->SetRuntimeValue(0);
  // Returns true although nothing is written: having nothing restored yet does not count as a
  // failed save.
  EXPECT_TRUE(manager->SaveAll());
  SaveManager::SaveProgress();
  // Gives a wrongly queued write the time to reach the file, so the check below cannot pass too
  // early.
  engine().Writer().WaitForAll();
  EXPECT_EQ(SaveText(), R"({"keys":["g1","g2"],"values":[5,6]})") << "a quit before the first frame keeps the file";
  Step();
  // The restore wins over the 0 set before it.
  EXPECT_EQ(money->RuntimeValue(), 5);
}

TEST_F(SaveManagerTest, AFailedWriteIsAnErrorAndKeepsTheOldFile) {
  WriteSave(R"({"keys":["g1","g2"],"values":[5,6]})");
  Launch();
  money->SetRuntimeValue(99);
  // Occupies the name of the temporary file that the save writes first, which includes the process
  // id. Opening a directory for writing fails, so the real file is never touched.
  fs::create_directory(DataDir() / ("gamedata.json.tmp-" + std::to_string(::getpid())));
  engine().SetPaused(true);
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_TRUE(log().Contains("save failed: cannot write " + (DataDir() / "gamedata.json").string() +
                             ": Is a directory; the previous save file is unchanged"))
      << log().Entries().front().text;
  EXPECT_EQ(SaveText(), R"({"keys":["g1","g2"],"values":[5,6]})");
  auto* manager = engine().FindObjectOfType<Vantelo::DataAssets::SaveManager>();
  EXPECT_TRUE(manager->LastSaveFailed());
  // Resuming is needed before the retry, since a save is made on entering the pause.
  engine().SetPaused(false);
  fs::remove(DataDir() / ("gamedata.json.tmp-" + std::to_string(::getpid())));
  engine().SetPaused(true);
  EXPECT_FALSE(manager->LastSaveFailed()) << "the next save went through";
}

TEST_F(SaveManagerTest, AFailedFirstSaveDoesNotClaimThereIsAnOldFile) {
  Launch();
  fs::create_directory(DataDir() / ("gamedata.json.tmp-" + std::to_string(::getpid())));
  engine().SetPaused(true);
  ASSERT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_TRUE(log().Contains("; there is no earlier save file")) << log().Entries().front().text;
  // With no file before it, the message must not speak of an unchanged one. The two tests together
  // cover both endings of the error.
  EXPECT_FALSE(log().Contains("unchanged"));
  engine().SetPaused(false);
  fs::remove(DataDir() / ("gamedata.json.tmp-" + std::to_string(::getpid())));
}

TEST_F(SaveManagerTest, EveryWriteAnnouncesTheValueEvenUnchanged) {
  Launch();
  // Forgets the 100 announced during the launch. The first write below repeats that same value and
  // must still be heard.
  changes.clear();
  money->SetRuntimeValue(100);
  money->SetRuntimeValue(100);
  money->SetRuntimeValue(-3);
  EXPECT_EQ(changes, (std::vector<int>{100, 100, -3}));
}

}  // namespace
