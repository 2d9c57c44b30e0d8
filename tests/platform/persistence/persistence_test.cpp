#include <gtest/gtest.h>

#include <filesystem>

#include "platform/persistence/Files.h"
#include "platform/persistence/KeyValueStore.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

TEST(FilesTest, WriteReplacesWholeAndAFailedWriteLeavesTheOldFile) {
  TempDir dir;
  const fs::path file = dir.Path() / "sub" / "save.json";
  ASSERT_TRUE(Files::WriteAllText(file, "first"));
  ASSERT_TRUE(Files::WriteAllText(file, "second, longer"));
  EXPECT_EQ(*Files::ReadAllText(file), "second, longer");

  // Block the temporary file's name so the write cannot even begin.
  fs::create_directory(file.string() + ".tmp-" + std::to_string(::getpid()));
  EXPECT_FALSE(Files::WriteAllText(file, "third"));
  EXPECT_EQ(*Files::ReadAllText(file), "second, longer");
  EXPECT_FALSE(Files::ReadAllText(dir.Path() / "missing").has_value());
  EXPECT_FALSE(Files::Exists(dir.Path() / "missing"));
}

TEST(FilesTest, StreamsOpenExistingOrCreate) {
  TempDir dir;
  const fs::path file = dir.Path() / "s.txt";
  EXPECT_FALSE(FileStream(file, FileStream::Mode::OpenExisting).IsOpen());
  {
    FileStream out(file, FileStream::Mode::CreateOrTruncate);
    ASSERT_TRUE(out.IsOpen());
    out.Write("abc");
  }
  FileStream in(file, FileStream::Mode::OpenExisting);
  EXPECT_EQ(in.ReadToEnd(), "abc");
}

class KeyValueStoreTest : public EngineFixture {};

TEST_F(KeyValueStoreTest, ValuesSurviveARestartAndAreFlushedAtFrameEnd) {
  EXPECT_EQ(engine().Prefs().GetInt("SavedScene"), 0);
  EXPECT_EQ(engine().Prefs().GetInt("SavedScene", 7), 7);
  engine().Prefs().SetInt("SavedScene", 3);
  EXPECT_FALSE(Files::Exists(DataDir() / "prefs.json"));
  Step();
  EXPECT_TRUE(Files::Exists(DataDir() / "prefs.json"));
  engine().Prefs().SetInt("Coin", -5);
  Restart();
  EXPECT_EQ(engine().Prefs().GetInt("SavedScene"), 3);
  EXPECT_EQ(engine().Prefs().GetInt("Coin"), -5);
  EXPECT_TRUE(engine().Prefs().HasKey("Coin"));
}

TEST_F(KeyValueStoreTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  const char* broken[] = {"{not json", "[1, 2]", R"({"a": "text"})", R"({"a": 99999999999})"};
  for (const char* text : broken) {
    ASSERT_TRUE(Files::WriteAllText(DataDir() / "prefs.json", text));
    log().Clear();
    KeyValueStore store(DataDir());
    EXPECT_FALSE(store.HasKey("a")) << text;
    ASSERT_EQ(log().Count(LogLevel::Warning), 1) << text;
    EXPECT_TRUE(log().Contains("prefs.json")) << text;
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(DataDir()))
      if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0 && *Files::ReadAllText(entry.path()) == text)
        kept = true;
    EXPECT_TRUE(kept) << text;
  }
}

}  // namespace
