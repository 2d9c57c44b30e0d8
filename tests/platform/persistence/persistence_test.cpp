/*
 * Checks how files, the background writer and the key-value store behave when writes succeed, fail
 * or stop part-way. Most failures are provoked for real: a folder sits where the temporary file
 * should go, a child process runs under a file-size limit, or a small disk fills up. The store
 * tests go through the engine, where a set value stays in memory until a frame end, a flush, a
 * pause, a quit or a restart puts it on disk. A second store opened on the same folder then shows
 * what the disk really holds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <csignal>
#include <limits>
#include <vector>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/Files.h"
#include "platform/persistence/KeyValueStore.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SmallFilesystem.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

TEST(FilesTest, WriteReplacesWholeAndAFailedWriteLeavesTheOldFile) {
  TempDir dir;
  // The folder "sub" does not exist yet, so the first write has to make it.
  const fs::path file = dir.Path() / "sub" / "save.json";
  ASSERT_TRUE(Files::WriteAllText(file, "first"));
  ASSERT_TRUE(Files::WriteAllText(file, "second, longer"));
  EXPECT_EQ(*Files::ReadAllText(file), "second, longer");

  // Block the temporary file's name so the write cannot even begin.
  fs::create_directory(file.string() + ".tmp-" + std::to_string(::getpid()));
  // The temporary's name is the target's name plus ".tmp-" and this process's id, so a folder of
  // that name stops the write before the target is touched.
  EXPECT_FALSE(Files::WriteAllText(file, "third"));
  EXPECT_EQ(*Files::ReadAllText(file), "second, longer");
  EXPECT_FALSE(Files::ReadAllText(dir.Path() / "missing").has_value());
  EXPECT_FALSE(Files::Exists(dir.Path() / "missing"));
}

// The observer is installed as a plain function pointer and can capture nothing, so what it hears
// is kept in this shared list, which a test has to clear before use.
std::vector<fs::path> heard;
void Hear(const fs::path& file) { heard.push_back(file); }

TEST(FilesTest, TheObserverHearsEachFilePutInPlaceAndNothingOfAFailedWrite) {
  TempDir dir;
  heard.clear();
  Files::SetWriteObserver(&Hear);
  const fs::path file = dir.Path() / "save.json";
  ASSERT_TRUE(Files::WriteAllText(file, "one"));
  const fs::path blocker = file.string() + ".tmp-" + std::to_string(::getpid());
  fs::create_directory(blocker);
  EXPECT_FALSE(Files::WriteAllText(file, "two"));  // its temporary's name is taken
  fs::remove(blocker);
  // Moving a file aside is heard as well, under its new path, which is why the expected list ends
  // with it.
  const fs::path aside = Files::MoveAside(file);
  // The observer outlives the test unless it is taken out. The write of "three" that follows shows
  // that nothing is heard any more.
  Files::SetWriteObserver(nullptr);
  ASSERT_TRUE(Files::WriteAllText(file, "three"));
  EXPECT_EQ(heard, (std::vector<fs::path>{file, aside}));
}

// One file written again and again looks at what its path leads to on each write: a link put there is
// followed to its target (and turned elsewhere, to the new one), a folder fails and is left alone, a
// pipe is written in place, and a plain file again gets its previous copy and no temporary left over.
TEST(FilesTest, AFileWrittenAgainAndAgainFollowsWhatItsPathLeadsToEachTime) {
  TempDir dir;
  const fs::path path = dir.Path() / "save.json", a = dir.Path() / "a.json", b = dir.Path() / "b.json";
  // The same object serves all nine writes while the path changes under it, so nothing it learned
  // about the path in one write may be relied on in the next.
  PreparedFile file(path);
  file.Prepare(true);
  ASSERT_TRUE(file.Write("1", true, true));
  ASSERT_TRUE(file.Write("2", true, true));
  EXPECT_EQ(Files::ReadAllText(path), "2");
  EXPECT_EQ(Files::ReadAllText(dir.Path() / "save.json.previous"), "1");

  fs::remove(path);
  fs::create_symlink(a, path);
  ASSERT_TRUE(file.Write("3", true, true));
  ASSERT_TRUE(file.Write("4", true, false));
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(Files::ReadAllText(a), "4");
  // The previous copy lies beside the file the link leads to and is named after that file, not
  // after the link.
  EXPECT_EQ(Files::ReadAllText(dir.Path() / "a.json.previous"), "3");

  fs::remove(path);
  fs::create_symlink(b, path);
  ASSERT_TRUE(file.Write("5", true, true));
  EXPECT_EQ(Files::ReadAllText(b), "5");
  // Once the link points to b.json, the earlier target must keep its last text.
  EXPECT_EQ(Files::ReadAllText(a), "4");

  fs::remove(path);
  fs::create_directory(path);
  std::string why;
  EXPECT_FALSE(file.Write("6", true, true, &why));
  EXPECT_EQ(why, "it is a folder, not a file");
  // The refused write must not leave a temporary inside the folder either.
  EXPECT_TRUE(fs::is_empty(path));

  fs::remove(path);
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // The reader has to be open before the write, and O_NONBLOCK lets it open with no writer there.
  // A blocking open would wait for a writer, which is this same thread.
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(file.Write("7", true, true));
  char got[4] = {};
  // The buffer has room for four bytes, so a result of 1 shows that the text arrived with nothing
  // added.
  EXPECT_EQ(::read(reader, got, sizeof got), 1);
  EXPECT_EQ(got[0], '7');
  ::close(reader);

  fs::remove(path);
  ASSERT_TRUE(file.Write("8", true, true));
  ASSERT_TRUE(file.Write("9", true, true));
  EXPECT_FALSE(fs::is_symlink(path));
  EXPECT_EQ(Files::ReadAllText(path), "9");
  // This name still held "1" from the start of the test; the write of "9" replaced it with the
  // text of the write before.
  EXPECT_EQ(Files::ReadAllText(dir.Path() / "save.json.previous"), "8");
  for (const auto& entry : fs::directory_iterator(dir.Path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

/// Whether the save at `file` and its previous copy are as they were, with no temporary file left.
bool Untouched(const fs::path& file, const std::string& text, const std::string& previous) {
  bool leftovers = false;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    leftovers |= entry.path().filename().string().find(".tmp-") != std::string::npos;
  // A file that cannot be read gives an empty optional, which equals no text, so a missing save or
  // previous copy makes this false.
  return Files::ReadAllText(file) == text && Files::ReadAllText(Files::PreviousCopyOf(file)) == previous && !leftovers;
}

// Writes that the system stops part-way, in a child process each: the file keeps its old text whole.
TEST(FilesTest, AWriteThatFailsPartWayNeverReplacesTheFile) {
  TempDir dir;
  // 256 KiB is more than both the 64 KiB limit and the 128 KiB disk below, so neither write can
  // finish.
  const std::string big(256 * 1024, 's');
  auto prepare = [](const fs::path& file) {
    return Files::WriteKeepingPrevious(file, "first") && Files::WriteKeepingPrevious(file, "second");
  };
  // A file-size limit: the write stops at 64 KiB with "File too large".
  const fs::path limited = dir.Path() / "limited" / "gamedata.json";
  ASSERT_TRUE(prepare(limited));
  // The limit would hold for the rest of the process, so only a child takes it on. The child
  // leaves through _exit, which skips destructors and exit handlers and so keeps it from removing
  // the folder the parent still needs.
  const pid_t child = ::fork();
  // By default SIGXFSZ ends the process. With the signal ignored, the write returns an error that
  // can be reported.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string why;
    const bool written = Files::WriteKeepingPrevious(limited, big, &why);
    ::_exit(!written && why == "File too large" ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write failed with the system's reason";
  EXPECT_TRUE(Untouched(limited, "second", "first"));

  // A disk that fills part-way.
  const int full = testing_support::RunOnSmallFilesystem(dir.Path() / "small", 128 * 1024, [&](const fs::path& small) {
    const fs::path file = small / "gamedata.json";
    std::string why;
    const bool written = prepare(file) && Files::WriteKeepingPrevious(file, big, &why);
    // 0 means that all held. The two small writes must fit on the disk first, so that there is an
    // old text and a previous copy to lose.
    return !written && why == "No space left on device" && Untouched(file, "second", "first") ? 0 : 1;
  });
  // Only the disk case is skipped; the file-size case above has already been checked.
  if (full == testing_support::kNoSmallFilesystem) GTEST_SKIP() << "this process may not mount a file system";
  EXPECT_EQ(full, 0) << "a full disk fails the write with its reason and leaves the file whole";
}

TEST(FilesTest, AFolderIsNotReadAsAFileAndFailuresSayWhy) {
  TempDir dir;
  std::string why;
  EXPECT_FALSE(Files::ReadAllText(dir.Path(), &why).has_value());
  EXPECT_EQ(why, "it is a folder, not a file");
  EXPECT_FALSE(Files::ReadAllText(dir.Path() / "missing", &why).has_value());
  EXPECT_EQ(why, "No such file or directory");
  ASSERT_TRUE(Files::WriteAllText(dir.Path() / "file", "x"));
  // The parent of this path is an ordinary file, so no folder can be made there.
  EXPECT_FALSE(Files::WriteAllText(dir.Path() / "file" / "below", "y", &why));
  EXPECT_NE(why.find("cannot make the folder"), std::string::npos) << why;
}

TEST(FilesTest, TemporariesOfWritersThatDiedAreRemoved) {
  TempDir dir;
  // A process that has ended: a child that exits at once.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  // An ended child keeps its process id until it is waited for, so this wait is what makes the id
  // belong to nobody.
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::string dead = std::to_string(child), alive = std::to_string(::getppid()), ours = std::to_string(::getpid());
  // Only the first two are left by a dead writer. The third belongs to the parent process, which
  // is still running; the fourth has no number after ".tmp-", the fifth has nothing there, and the
  // last is an ordinary file.
  const std::string names[] = {"gamedata.json.tmp-" + dead, "prefs.json.tmp-" + dead, "gamedata.json.tmp-" + alive,
                               "notes.tmp-x" + dead, "notes.tmp-", "plain.json"};
  for (const std::string& name : names) ASSERT_TRUE(Files::WriteAllText(dir.Path() / name, "left"));
  // The first write of a file removes its own stale temporaries, and only those.
  ASSERT_TRUE(Files::WriteAllText(dir.Path() / "gamedata.json", "{}"));
  EXPECT_FALSE(fs::exists(dir.Path() / names[0]));
  EXPECT_TRUE(fs::exists(dir.Path() / names[1]));
  // A folder of the game's own loses all of them, but not this process's own.
  ASSERT_TRUE(Files::WriteAllText(dir.Path() / ("prefs.json.tmp-" + ours), "writing"));
  // The count is 1 because the write of gamedata.json already took the first name, which leaves
  // only the dead writer's prefs.json temporary.
  EXPECT_EQ(Files::RemoveStaleTemporaries(dir.Path()), 1);
  EXPECT_TRUE(fs::exists(dir.Path() / ("prefs.json.tmp-" + ours)));
  for (const std::string& name : names) EXPECT_EQ(fs::exists(dir.Path() / name), name != names[0] && name != names[1]) << name;
}

TEST(FilesTest, PathsStayInsideTheirFolder) {
  TempDir dir;
  const fs::path assets = dir.Path() / "assets";
  fs::create_directories(assets / "data");
  fs::create_directories(dir.Path() / "outside");
  fs::create_directory_symlink(dir.Path() / "outside", assets / "out");
  // Both links sit inside the assets folder, but only this one also leads to a place inside it, so
  // a link as such is no reason to refuse.
  fs::create_directory_symlink(assets / "data", assets / "alias");
  // In "data/../../outside/x.json" the first ".." comes back to the assets folder and the second
  // leaves it. In "a..b.json" the dots are just part of a name. The accepted files do not exist,
  // so a path is judged without its file being there.
  const struct {
    const char* path;
    const char* refused;  // empty: accepted
  } cases[] = {
      {"data/Money.json", ""},
      {"alias/Money.json", ""},
      {"data/a..b.json", ""},
      {"/etc/passwd", "an absolute path"},
      {"../outside/x.json", "\"..\" may not leave the folder"},
      {"data/../../outside/x.json", "\"..\" may not leave the folder"},
      {"out/x.json", "a symbolic link leads out of the folder"},
      {"", "an empty path"},
  };
  for (const auto& c : cases) {
    std::string why;
    const auto inside = Files::InsideFolder(assets, c.path, &why);
    EXPECT_EQ(inside.has_value(), !*c.refused) << c.path << ": " << why;
    if (*c.refused) {
      EXPECT_NE(why.find(c.refused), std::string::npos) << c.path << ": " << why;
    }
  }
}

TEST(FilesTest, AFolderForDataIsMadeAndProvedWritable) {
  TempDir dir;
  std::string why;
  EXPECT_TRUE(Files::PrepareWritableFolder(dir.Path() / "new" / "data", &why)) << why;
  EXPECT_TRUE(fs::is_directory(dir.Path() / "new" / "data"));
  // Whatever is used to prove that the folder can be written must be gone afterwards.
  EXPECT_TRUE(fs::is_empty(dir.Path() / "new" / "data"));
  ASSERT_TRUE(Files::WriteAllText(dir.Path() / "file", ""));
  EXPECT_FALSE(Files::PrepareWritableFolder(dir.Path() / "file", &why));
  EXPECT_EQ(why, "it is a file, not a folder");
  EXPECT_FALSE(Files::PrepareWritableFolder(dir.Path() / "file" / "below", &why));
  EXPECT_NE(why.find("Not a directory"), std::string::npos) << why;
}

TEST(FilesTest, StreamsOpenExistingOrCreate) {
  TempDir dir;
  const fs::path file = dir.Path() / "s.txt";
  EXPECT_FALSE(FileStream(file, FileStream::Mode::OpenExisting).IsOpen());
  {
    // The inner scope destroys the writing stream before the file is opened for reading.
    FileStream out(file, FileStream::Mode::CreateOrTruncate);
    ASSERT_TRUE(out.IsOpen());
    out.Write("abc");
  }
  FileStream in(file, FileStream::Mode::OpenExisting);
  EXPECT_EQ(in.ReadToEnd(), "abc");
}

TEST(BackgroundWriterTest, TheLatestTextWinsAndEachPathTellsHowItsLastWriteWent) {
  TempDir dir;
  const fs::path file = dir.Path() / "save.json", blocked = dir.Path() / "blocked.json";
  // Only this path's temporary is blocked, so its failure must not show in the result of the other
  // path.
  fs::create_directory(blocked.string() + ".tmp-" + std::to_string(::getpid()));
  BackgroundWriter writer;
  uint64_t last = 0;
  // The writes follow one another without waiting. Only the last text has to end up in the file;
  // whether those in between ever reach the disk is left open.
  for (int i = 1; i <= 200; ++i) last = writer.Write(file, std::to_string(i));
  const uint64_t failing = writer.Write(blocked, "x");
  // This waits for one path up to one write, so the blocked path may still be pending until
  // WaitForAll below.
  writer.WaitUntilPlaced(file, last);
  EXPECT_EQ(Files::ReadAllText(file), "200");
  writer.WaitForAll();
  EXPECT_EQ(writer.Latest(file).number, last);
  EXPECT_TRUE(writer.Latest(file).ok);
  EXPECT_EQ(writer.Latest(blocked).number, failing);
  EXPECT_FALSE(writer.Latest(blocked).ok);
  EXPECT_EQ(writer.Latest(blocked).why, "Is a directory");
  // Number 0 stands for a path that was never handed to the writer.
  EXPECT_EQ(writer.Latest(dir.Path() / "never").number, 0u);
}

class KeyValueStoreTest : public EngineFixture {};

TEST_F(KeyValueStoreTest, ValuesSurviveARestartAndAreFlushedAtFrameEnd) {
  EXPECT_EQ(engine().Prefs().GetInt("SavedScene"), 0);
  // Getting 7 here shows that the read before, which fell back to 0, did not store that 0 under
  // the key.
  EXPECT_EQ(engine().Prefs().GetInt("SavedScene", 7), 7);
  engine().Prefs().SetInt("SavedScene", 3);
  EXPECT_FALSE(Files::Exists(DataDir() / "prefs.json"));
  Step();  // hands the file to the writer
  engine().Writer().Wait(DataDir() / "prefs.json");
  EXPECT_TRUE(Files::Exists(DataDir() / "prefs.json"));
  engine().Prefs().SetInt("Coin", -5);
  engine().Prefs().SetInt("Least", std::numeric_limits<int>::min());
  engine().Prefs().SetInt("Most", std::numeric_limits<int>::max());
  // No frame has run since the last three values were set, so they survive only if shutting down
  // writes them.
  Restart();
  EXPECT_EQ(engine().Prefs().GetInt("SavedScene"), 3);
  EXPECT_EQ(engine().Prefs().GetInt("Coin"), -5);
  EXPECT_EQ(engine().Prefs().GetInt("Least"), std::numeric_limits<int>::min());
  EXPECT_EQ(engine().Prefs().GetInt("Most"), std::numeric_limits<int>::max());
  EXPECT_TRUE(engine().Prefs().HasKey("Coin"));
}

TEST_F(KeyValueStoreTest, DeletedKeysStayDeletedAfterARestart) {
  engine().Prefs().SetInt("Coin", 3);
  engine().Prefs().SetInt("FakeLevel", 2);
  Step();
  // The step before has handed a file with the key in it to the writer, so the deletion itself has
  // to reach the disk to last.
  engine().Prefs().DeleteKey("Coin");
  Step();
  Restart();
  EXPECT_FALSE(engine().Prefs().HasKey("Coin"));
  EXPECT_EQ(engine().Prefs().GetInt("FakeLevel"), 2);
  engine().Prefs().DeleteAll();
  Step();
  Restart();
  EXPECT_FALSE(engine().Prefs().HasKey("FakeLevel"));
}

TEST_F(KeyValueStoreTest, PauseAndQuitWriteTheStoreAtOnceNotAtTheFrameEnd) {
  // A paused app may be killed before another frame runs.
  engine().Prefs().SetInt("Coin", 4);
  engine().SetPaused(true);
  // A new store sees only what is on disk. With no step and no wait in between, the pause must
  // have finished the write before it returned.
  EXPECT_EQ(KeyValueStore(DataDir()).GetInt("Coin"), 4);
  engine().SetPaused(false);
  engine().Prefs().SetInt("Coin", 5);
  engine().Quit();
  EXPECT_EQ(KeyValueStore(DataDir()).GetInt("Coin"), 5);
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  // Nesting 100000 levels deep could use up the stack of a parser that calls itself for each
  // level.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Some are not JSON, some are JSON of the wrong shape, and the rest hold numbers that do not
  // fit. 2147483648 and -2147483649 are each one step outside the int range, and 1e400 is too
  // large even for a double.
  const std::string broken[] = {"{not json", "[1, 2]", R"({"a": "text"})", R"({"a": 99999999999})", R"({"a": 1e400})",
                                R"({"a": 18446744073709551615})", R"({"a": -9223372036854775809})",
                                R"({"a": 2147483648})", R"({"a": -2147483649})", "{\"a\": " + deep + "}"};
  for (const std::string& text : broken) {
    ASSERT_TRUE(Files::WriteAllText(DataDir() / "prefs.json", text));
    log().Clear();
    KeyValueStore store(DataDir());
    EXPECT_FALSE(store.HasKey("a")) << text.substr(0, 80);
    ASSERT_EQ(log().Count(LogLevel::Warning), 1) << text.substr(0, 80);
    EXPECT_TRUE(log().Contains("prefs.json")) << text.substr(0, 80);
    // Copies from earlier rounds stay in the folder under their own names, so the loop looks for
    // one that holds exactly this round's text.
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(DataDir()))
      if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0 && *Files::ReadAllText(entry.path()) == text)
        kept = true;
    EXPECT_TRUE(kept) << text.substr(0, 80);
  }
}

TEST_F(KeyValueStoreTest, TheLastGoodFileComesBackWhenTheFileCannotBeRead) {
  engine().Prefs().SetInt("SavedScene", 2);
  ASSERT_TRUE(engine().Prefs().Flush());
  // The second flush turns the file with 2 into the previous copy, so 2 is what can be restored
  // once the file with 3 is damaged.
  engine().Prefs().SetInt("SavedScene", 3);
  ASSERT_TRUE(engine().Prefs().Flush());
  EXPECT_NE(Files::ReadAllText(DataDir() / "prefs.json.previous").value_or("").find("\"SavedScene\": 2"), std::string::npos);
  // This cuts the file off in the middle of a value. It goes past the store, so the previous copy
  // stays as it is.
  ASSERT_TRUE(Files::WriteAllText(DataDir() / "prefs.json", "{\"SavedScene\": tru"));
  log().Clear();
  KeyValueStore store(DataDir());
  EXPECT_EQ(store.GetInt("SavedScene"), 2);
  ASSERT_EQ(log().Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log().Contains("restored the last good copy " + (DataDir() / "prefs.json.previous").string()));
  EXPECT_EQ(Files::ReadAllText(DataDir() / "prefs.json.corrupt-1"), "{\"SavedScene\": tru");
  EXPECT_EQ(KeyValueStore(DataDir()).GetInt("SavedScene"), 2) << "written back as the file";
}

TEST_F(KeyValueStoreTest, AWriteThatFailedIsTriedAgainAtTheNextFrameEnd) {
  const fs::path file = DataDir() / "prefs.json";
  const fs::path blocker = file.string() + ".tmp-" + std::to_string(::getpid());
  fs::create_directory(blocker);  // the temporary file cannot be made
  engine().Prefs().SetInt("SavedScene", 4);
  // Waiting after each step lets one attempt fail before the next frame end, so three frames bring
  // repeated failures and still a single error line.
  for (int frame = 0; frame < 3; ++frame) {
    Step();
    engine().Writer().WaitForAll();
  }
  EXPECT_FALSE(Files::Exists(file));
  EXPECT_TRUE(fs::is_directory(blocker)) << "what stood in the way stays";
  EXPECT_EQ(log().Count(LogLevel::Error), 1) << "one line for the failing spell";
  EXPECT_TRUE(log().Contains("key-value store: cannot write " + file.string() + ": Is a directory"));
  EXPECT_FALSE(engine().Prefs().Flush()) << "a flush that cannot write says so";
  fs::remove(blocker);
  Step();  // takes the failure, and hands the file over again
  engine().Writer().WaitForAll();
  EXPECT_EQ(KeyValueStore(DataDir()).GetInt("SavedScene"), 4);
  EXPECT_TRUE(engine().Prefs().Flush());
  // Neither the failed flush nor the recovery adds a second error line.
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
}

}  // namespace
