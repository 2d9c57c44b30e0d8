/*
 * Runs the built game as a separate process through the shell and judges it from outside, by its
 * exit status, its printed output and the files it leaves. The fixture's helpers prepare folders
 * below one temporary directory, some of them spoiled on purpose, and turn flags into a complete
 * command for RunShell. The tests cover failures, cleaning up after a killed save, the order of
 * log lines, start-up messages across level loads, resetting progress, and an installed or
 * portable copy. Paths put into flags must be shell-quoted by the caller, since the flags are
 * pasted into the command as they are.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/persistence/Files.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Process.h"

using testing_support::RunShell;
using testing_support::ShellQuote;
using testing_support::TempDir;

namespace fs = std::filesystem;

namespace {

// The source tree's own assets; tests that need a changed file work on a copy.
const fs::path kAssets = fs::path(HF_SOURCE_DIR) / "assets";

/// The executable as a user runs it, headless, standard error into the output.
class ExecutableTest : public ::testing::Test {
 protected:
  /// The game with `flags` and, unless they name one, a fresh data folder.
  std::string Game(const std::string& flags) const {
    // The default folder is the same for each call within one test, so a test can put files into
    // it before the run. Any mention of --data-dir in the flags, in either spelling, turns it off.
    const std::string data =
        flags.find("--data-dir") == std::string::npos ? " --data-dir " + ShellQuote(dir.Path() / "data") : "";
    // Joining standard error to standard output gives one text in which messages of both kinds can
    // be searched and their order compared.
    return ShellQuote(HF_GAME_EXE) + data + " " + flags + " 2>&1";
  }
  /// A copy of the assets with one file's text changed.
  fs::path BrokenAssets(const std::string& file, const std::string& from, const std::string& to) const {
    const fs::path copy = dir.Path() / "broken";
    // The copy does not overwrite, so this helper serves one call per test: a second would meet
    // the files of the first and throw.
    fs::copy(kAssets, copy, fs::copy_options::recursive);
    std::string text = platform::Files::ReadAllText(copy / file).value();
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Only the first occurrence changes, so `from` has to be long enough to hit the intended field
    // first.
    text.replace(at, from.size(), to);
    EXPECT_TRUE(platform::Files::WriteAllText(copy / file, text));
    return copy;
  }
  /// A data folder where "gamedata.json" is a folder, so the save at the end cannot replace it.
  fs::path SaveBlockedByAFolder() const {
    const fs::path data = dir.Path() / "blocked";
    // This makes the data folder and, inside it, a folder with the save file's name.
    fs::create_directories(data / "gamedata.json");
    return data;
  }
  /// A regular file: nothing can be created below it.
  fs::path NotAFolder() const {
    const fs::path file = dir.Path() / "plain-file";
    // Writing the same empty file again is harmless, so a table of cases can call this repeatedly.
    platform::Files::WriteAllText(file, "");
    return file;
  }

  // Everything a test creates lies below this directory. GoogleTest builds a new fixture for each
  // test, so tests do not see each other's files.
  TempDir dir;
};

// The statuses expected here are 0 for success, help and version, 1 for content that cannot be
// loaded, 2 for a wrong command line, 3 for saving, 4 for the report and 6 for the log file.
// Scripts can tell the cases apart without reading the text.
TEST_F(ExecutableTest, EveryFailureHasItsOwnExitStatusAndSaysWhatWentWrong) {
  const fs::path script = dir.Path() / "bad.txt";
  platform::Files::WriteAllText(script, "0.5 tap 1 2\n");
  // The helpers run while the table is being built, so the broken files and blocked folders are in
  // place before the first game starts. The case with the changed _spendingSpeed names no scene:
  // the game starts from the boot scene, and the error in Level1 must still end the run with
  // status 1.
  const struct {
    const char* what;
    std::string flags;
    int exitCode;
    std::string says;
  } cases[] = {
      {"done", "--headless --frames=3 --", 0, "done: 3 frames"},
      {"an unknown flag", "--fast", 2, "unknown option \"--fast\""},
      {"conflicting flags", "--frames 3 --seconds 1", 2, "give one of them"},
      {"a scene that does not load later",
       "--headless --seconds 2 --assets " +
           ShellQuote(BrokenAssets("scenes/Level1.json", "\"_spendingSpeed\": 2", "\"_spendingSpeed\": \"x\"")),
       1, "Level1.json: /objects/44/components/1/fields/_spendingSpeed: expected a number"},
      {"no such scene", "--headless --frames 3 --scene 9", 1, "no scene with build index 9"},
      {"an assets folder without build.json", "--headless --assets " + ShellQuote(dir.Path()), 1,
       "no build.json"},
      {"a broken pointer script", "--headless --frames 3 --input " + ShellQuote(script), 1,
       "bad.txt: line 1: unknown event \"tap\""},
      {"a save that cannot be written",
       "--headless --scene Level1 --frames 3 --data-dir " + ShellQuote(SaveBlockedByAFolder()), 3,
       "the game could not be saved"},
      {"a data folder that is a file", "--headless --scene Level1 --frames 3 --data-dir " + ShellQuote(NotAFolder()), 3,
       "cannot be used: it is a file, not a folder; nothing could be saved, so the run does not start"},
      {"a data folder below a file", "--headless --frames 3 --data-dir " + ShellQuote(NotAFolder() / "d"), 3,
       "cannot be used: cannot make the folder"},
      {"a pointer script that is a folder", "--headless --frames 3 --input " + ShellQuote(dir.Path()), 1,
       "error: " + dir.Path().string() + ": cannot read the pointer script (it is a folder, not a file)"},
      {"a pointer script that is missing", "--headless --frames 3 --input " + ShellQuote(dir.Path() / "none.txt"), 1,
       "error: " + (dir.Path() / "none.txt").string() + ": cannot read the pointer script (No such file or directory)"},
      {"help before a wrong flag", "--help --bogus", 0, "usage: helicopter-factory"},
      {"the version before a wrong value", "--version --seconds abc", 0, "helicopter-factory "},
      {"a report below a file",
       "--headless --frames 3 --report " + ShellQuote(NotAFolder() / "r.json"), 4,
       "cannot write the report " + (NotAFolder() / "r.json").string() + ": cannot make the folder"},
      {"a report where a folder stands", "--headless --frames 3 --report " + ShellQuote(dir.Path()), 4,
       "cannot write the report " + dir.Path().string() + ": it is a folder, not a file"},
      {"a log file that cannot be written",
       "--headless --frames 3 --log-file " + ShellQuote(NotAFolder() / "log"), 6,
       "cannot write the log file " + (NotAFolder() / "log").string() + ": cannot make the folder"},
  };
  for (const auto& c : cases) {
    const auto run = RunShell(Game(c.flags));
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.output;
    // The words may stand anywhere in the output, and the whole output is printed on a mismatch.
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.what << "\n" << run.output;
  }
}

TEST_F(ExecutableTest, TemporaryFilesOfASaveThatWasKilledAreRemovedAtTheNextStart) {
  // Game uses this same folder when the flags name none, so the run below starts on top of these
  // files.
  const fs::path data = dir.Path() / "data";
  // The process id of a shell that has ended, as that of a game killed in the middle of a save.
  const auto shell = RunShell("sh -c 'echo $$'");
  // The inner shell prints its own process id and has ended by the time its output is read. The
  // single quotes keep the outer shell from putting in its own id; the cut drops the newline.
  const std::string dead = shell.output.substr(0, shell.output.find('\n'));
  const std::string left[] = {"gamedata.json.tmp-" + dead, "prefs.json.tmp-" + dead};
  for (const std::string& name : left) ASSERT_TRUE(platform::Files::WriteAllText(data / name, "half"));
  // An ordinary file next to the leftovers shows that the cleaning goes by name and does not empty
  // the folder.
  ASSERT_TRUE(platform::Files::WriteAllText(data / "notes.txt", "kept"));
  const auto run = RunShell(Game("--headless --frames 3"));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const std::string& name : left) EXPECT_FALSE(fs::exists(data / name)) << name;
  EXPECT_TRUE(fs::exists(data / "notes.txt"));
}

TEST_F(ExecutableTest, ProgressAndDiagnosticsKeepTheirOrderAndTheLogFileGetsEveryLine) {
  // A boolean where a number belongs lets the boot scene open and the level after it fail, so the
  // run prints progress lines as well as errors.
  const fs::path assets =
      BrokenAssets("scenes/Level1.json", "\"_requiredResource\": 30", "\"_requiredResource\": true");
  const fs::path log = dir.Path() / "run.log";
  const auto run = RunShell(
      Game("--headless --seconds 2 --assets " + ShellQuote(assets) + " --log-file=" + ShellQuote(log)));
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<std::string> order = {"opened scene \"Boot\"", "running headless for 2 simulated seconds",
                                          "error: scene load failed:", "error: stopping:", "done: "};
  // Each search starts where the previous line was found, so a line that appears only earlier in
  // the output fails. Other lines may stand in between.
  std::size_t at = 0;
  for (const std::string& line : order) {
    const auto next = run.output.find(line, at);
    ASSERT_NE(next, std::string::npos) << "\"" << line << "\" out of order in\n" << run.output;
    at = next;
  }
  // The log must equal the joined output byte for byte. A missing log reads as empty text and
  // fails the comparison.
  EXPECT_EQ(platform::Files::ReadAllText(log).value_or(""), run.output);
}

TEST_F(ExecutableTest, ThePublisherStartsOnceForTheWholeRunAcrossTheBootAndEveryLevelLoad) {
  // A first yard already paid for hands over at once: the run loads the boot, the first yard and the second.
  const fs::path handedOver = dir.Path() / "handed-over";
  fs::create_directories(handedOver);
  // Keys and values are paired by position: money is 700, newAreaUnlock 30 and nextYardUnlock
  // 10000.
  ASSERT_TRUE(platform::Files::WriteAllText(handedOver / "gamedata.json",
                                            R"({"keys":["money","newAreaUnlock","nextYardUnlock"],"values":[700,30,10000]})"));
  // A run of 86 equal letters does not turn up in the output by chance, so finding it at the end
  // of the loop would mean that the key was printed.
  const std::string key(86, 'k');
  const struct {
    const char* what;
    std::string flags;
    const char* lastScene;
  } cases[] = {
      {"the yards", "--headless --seconds 3 --report - --data-dir " + ShellQuote(handedOver), "\"Level2\""},
      {"the coin runner", "--headless --seconds 3 --report - --boot-into CoinRunner", "\"CoinRunnerLevel1\""},
  };
  // Counts occurrences that do not overlap: after each hit the search moves on by the length of
  // the line. Text without the line gives 0.
  auto count = [](const std::string& text, const std::string& line) {
    int n = 0;
    for (std::size_t at = 0; (at = text.find(line, at)) != std::string::npos; at += line.size()) ++n;
    return n;
  };
  for (const auto& c : cases) {
    // The variable is set through env for this one command and does not stay in the test's own
    // environment.
    const auto run = RunShell("env KORVELL_MAX_SDK_KEY=" + key + " " + Game(c.flags));
    ASSERT_EQ(run.exitCode, 0) << c.what << "\n" << run.output;
    // Without this check a run that stopped in an earlier scene could also show a single start,
    // and the counts below would prove nothing about later loads.
    EXPECT_NE(run.output.find(c.lastScene), std::string::npos) << c.what << ": the levels loaded\n" << run.output;
    EXPECT_EQ(count(run.output, "[Korvell] MaxSdk initialized"), 1) << c.what << "\n" << run.output;
    EXPECT_EQ(count(run.output, "[Korvell] Facebook SDK initialized"), 1) << c.what << "\n" << run.output;
    // Both messages were counted once above, so comparing their positions compares the order of
    // the two starts.
    EXPECT_LT(run.output.find("[Korvell] MaxSdk initialized"), run.output.find("[Korvell] Facebook SDK initialized"))
        << c.what;
    EXPECT_EQ(count(run.output, "Korvell already exists"), 0) << c.what;
    EXPECT_EQ(count(run.output, "warning: [Korvell]"), 0) << c.what << "\n" << run.output;
    EXPECT_EQ(run.output.find(key), std::string::npos) << "the key is never shown";
  }
}

/// --reset-progress starts from nothing: the saved money and the stored level are forgotten, the
/// sound setting stays.
TEST_F(ExecutableTest, ResetProgressForgetsTheSaveAndTheStoredLevelButNotTheSound) {
  const fs::path data = dir.Path() / "played";
  fs::create_directories(data);
  ASSERT_TRUE(platform::Files::WriteAllText(data / "gamedata.json", R"({"keys":["money"],"values":[700]})"));
  // Left in place, the stored scene 2 would open the second yard, and a status of 0 is the setting
  // that has to survive.
  ASSERT_TRUE(platform::Files::WriteAllText(data / "prefs.json", R"({"SavedScene": 2, "SoundStatus": 0})"));
  const auto run = RunShell(Game("--headless --seconds 1 --reset-progress --report - --data-dir " + ShellQuote(data)));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The report goes to standard output, so its scene list can be matched with its line breaks and
  // indentation. The closing bracket right after Level1 rules out a further scene.
  EXPECT_NE(run.output.find(R"("scenes": [
    "Boot",
    "Level1"
  ])"),
            std::string::npos)
      << "the first yard opens, not the stored second one\n" << run.output;
  EXPECT_NE(run.output.find(R"("money": 0,)"), std::string::npos) << run.output;
  // The file is read back after the game has ended, so this checks what was stored and not what
  // the run held in memory.
  const std::string prefs = platform::Files::ReadAllText(data / "prefs.json").value_or("");
  EXPECT_NE(prefs.find("\"SoundStatus\": 0"), std::string::npos) << prefs;
}

TEST_F(ExecutableTest, HelpAndVersionSayWhereTheAssetsAreLookedFor) {
  const auto help = RunShell(Game("--help"));
  EXPECT_EQ(help.exitCode, 0);
  // Three places have to be named: assets beside the executable, the share folder of the prefix
  // above it, and the source tree.
  const fs::path exeDir = fs::path(HF_GAME_EXE).parent_path();
  EXPECT_NE(help.output.find((exeDir / "assets").string()), std::string::npos) << help.output;
  EXPECT_NE(help.output.find((exeDir.parent_path() / "share/helicopter-factory/assets").string()),
            std::string::npos);
  EXPECT_NE(help.output.find(kAssets.string()), std::string::npos);
  const auto version = RunShell(Game("--version"));
  EXPECT_EQ(version.exitCode, 0);
  // Searching backwards from position 0 can match only at the start, so the output has to begin
  // with the name.
  EXPECT_EQ(version.output.rfind("helicopter-factory ", 0), 0u) << version.output;
}

TEST_F(ExecutableTest, InstalledUnderAPrefixItRunsFromThereWithTheAssetsInstalledBesideIt) {
  const fs::path prefix = dir.Path() / "prefix";
  const auto install =
      RunShell("cmake --install " + ShellQuote(HF_BUILD_DIR) + " --prefix " + ShellQuote(prefix) + " 2>&1");
  // The checks below need the installed tree, so a failed install ends the test here with its
  // output.
  ASSERT_EQ(install.exitCode, 0) << install.output;
  const fs::path installed = prefix / "share/helicopter-factory/assets";
  ASSERT_TRUE(fs::exists(installed / "build.json"));
  ASSERT_TRUE(fs::exists(installed / "scenes/Level1.json"));
  const auto run =
      RunShell("cd / && " + ShellQuote(prefix / "bin/helicopter-factory") +
               " --headless --scene Level1 --frames 3 --data-dir " + ShellQuote(dir.Path() / "data") + " 2>&1");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The run starts in the root directory, so the assets cannot be found through the working
  // directory. The comma after the path makes the match end there, so a longer path does not pass.
  EXPECT_NE(run.output.find("assets " + installed.string() + ","), std::string::npos) << run.output;

  // The desktop's launcher starts that executable, by its full path, with the icon in the hicolor theme.
  std::ifstream entryFile(prefix / "share/applications/helicopter-factory.desktop");
  ASSERT_TRUE(entryFile) << install.output;
  // Lines are split at their first equals sign, and lines without one, such as the group heading,
  // are skipped. Asking the map for a missing key gives an empty text, which fails the comparisons
  // below.
  std::map<std::string, std::string> entry;
  for (std::string line; std::getline(entryFile, line);)
    if (const auto eq = line.find('='); eq != std::string::npos) entry[line.substr(0, eq)] = line.substr(eq + 1);
  EXPECT_EQ(entry["Type"], "Application");
  // Exec holds a command line, so the path is quoted in it; TryExec holds a bare path.
  EXPECT_EQ(entry["Exec"], "\"" + (prefix / "bin/helicopter-factory").string() + "\"");
  EXPECT_EQ(entry["TryExec"], (prefix / "bin/helicopter-factory").string());
  EXPECT_EQ(entry["Terminal"], "false");
  ASSERT_EQ(entry["Icon"], "helicopter-factory");
  std::ifstream icon(prefix / "share/icons/hicolor/256x256/apps/helicopter-factory.png", std::ios::binary);
  // The first 24 bytes of a PNG are its signature (8), the length and name of the first chunk (4
  // and 4), then width and height (4 each).
  std::string header(24, '\0');
  ASSERT_TRUE(icon.read(header.data(), 24));
  EXPECT_EQ(header.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // Both sizes are stored with the highest byte first, so 0 0 1 0 is 256. The explicit length 8 is
  // needed because the text contains zero bytes.
  EXPECT_EQ(header.substr(16, 8), std::string("\0\0\1\0\0\0\1\0", 8)) << "256 x 256, as the folder says";

  // Assets next to the executable come first.
  const fs::path beside = dir.Path() / "portable";
  fs::create_directories(beside);
  // Only the executable and the assets are copied. The installed assets and those of the source
  // tree still exist, so the path printed at the end shows which place was preferred.
  fs::copy_file(prefix / "bin/helicopter-factory", beside / "helicopter-factory");
  fs::copy(installed, beside / "assets", fs::copy_options::recursive);
  const auto portable =
      RunShell(ShellQuote(beside / "helicopter-factory") + " --headless --frames 3 --data-dir " +
               ShellQuote(dir.Path() / "data") + " 2>&1");
  EXPECT_EQ(portable.exitCode, 0) << portable.output;
  EXPECT_NE(portable.output.find("assets " + (beside / "assets").string() + ","), std::string::npos)
      << portable.output;
}

}  // namespace
