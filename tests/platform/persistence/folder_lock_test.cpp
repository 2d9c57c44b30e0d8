/*
 * Checks that a folder has one holder at a time, within one process and between two, and that the
 * lock ends with its holder. A forked child plays the other process and is killed without a chance
 * to clean up.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/persistence/FolderLock.h"
#include "tests/support/EngineFixture.h"

using platform::FolderLock;
using testing_support::TempDir;

namespace {

/// A child process that takes the folder and holds it until it is killed.
pid_t HoldInChild(const std::filesystem::path& folder) {
  // The pipe makes the parent wait until the child has tried for the lock; without it the test
  // could get there first.
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    const FolderLock::Attempt held = FolderLock::Take(folder);
    const char took = held.lock ? 'y' : 'n';
    (void)!::write(ready[1], &took, 1);
    // The child must never return from here, or it would run the rest of the test as well.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char took = 0;
  (void)!::read(ready[0], &took, 1);
  ::close(ready[0]);
  return took == 'y' ? child : -1;
}

TEST(FolderLockTest, OneHolderAtATimeAndAKilledHolderLeavesNothingBehind) {
  TempDir dir;
  const std::filesystem::path folder = dir.Path() / "data";
  {
    FolderLock::Attempt first = FolderLock::Take(folder);
    ASSERT_TRUE(first.lock) << first.why;
    const FolderLock::Attempt second = FolderLock::Take(folder);
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(second.taken);
    EXPECT_EQ(second.holder, ::getpid());
  }
  EXPECT_TRUE(FolderLock::Take(folder).lock) << "let go with its holder";

  const pid_t child = HoldInChild(folder);
  ASSERT_GT(child, 0);
  const FolderLock::Attempt whileHeld = FolderLock::Take(folder);
  EXPECT_TRUE(whileHeld.taken);
  EXPECT_EQ(whileHeld.holder, child);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The file itself stays, so its mere presence does not mean that the folder is taken.
  EXPECT_TRUE(std::filesystem::exists(folder / FolderLock::kFileName));
  EXPECT_TRUE(FolderLock::Take(folder).lock) << "a killed holder does not block the next start";
}

}  // namespace
