#include "platform/persistence/FolderLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

FolderLock::Attempt FolderLock::Take(const fs::path& folder) {
  Attempt attempt;
#ifdef __EMSCRIPTEN__
  // Each page has its own copy of the data folder in memory, which no other page's lock could see:
  // held without a file.
  (void)folder;
  attempt.lock.reset(new FolderLock(-1));
  return attempt;
#else
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / kFileName;
  // Never replaced or removed: the lock belongs to this very file, whoever opened it first.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    attempt.why = "cannot open " + file.string() + ": " + std::strerror(errno);
    return attempt;
  }
  int locked;
  while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (locked != 0) {
    if (errno == EWOULDBLOCK) {
      attempt.taken = true;
      char text[32] = {};
      if (::pread(fd, text, sizeof text - 1, 0) > 0) attempt.holder = std::strtol(text, nullptr, 10);
    } else {
      attempt.why = "cannot lock " + file.string() + ": " + std::strerror(errno);
    }
    ::close(fd);
    return attempt;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Without the id the lock holds all the same; a second copy then cannot say which process has it.
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  attempt.lock.reset(new FolderLock(fd));
  return attempt;
#endif
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
