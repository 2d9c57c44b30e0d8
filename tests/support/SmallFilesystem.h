#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

/// Exit status of RunOnSmallFilesystem's child when it could not make the file system.
constexpr int kNoSmallFilesystem = 77;

/// Runs `body` in a child process that sees a small, empty file system of `bytes` bytes mounted at
/// `folder` (made if missing; a folder of the test's own). The mount lives in the child's own mount
/// namespace, so nobody else sees it and it goes with the child. Returns the child's exit status: what
/// `body` returned, kNoSmallFilesystem where this process may not mount, -1 if the child died.
inline int RunOnSmallFilesystem(const std::filesystem::path& folder, std::size_t bytes,
                                const std::function<int(const std::filesystem::path&)>& body) {
  std::filesystem::create_directories(folder);
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string size = "size=" + std::to_string(bytes);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0)
      ::_exit(kNoSmallFilesystem);
    ::_exit(body(folder));
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
