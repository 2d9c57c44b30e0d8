#include "platform/persistence/WriteTarget.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

void SetWhy(std::string* why, const std::string& text) {
  if (why) *why = text;
}

/// The descriptor number at the end of "PREFIX<n>", or -1.
int NumberAfter(const std::string& text, const std::string& prefix) {
  if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0) return -1;
  int n = -1;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data() + prefix.size(), end, n);
  return ec == std::errc() && p == end && n >= 0 ? n : -1;
}

/// The descriptor of this process that `path` names, or -1. Its link leads to a pipe or socket that has
/// no name ("pipe:[123]"), or to a file the shell opened for us, which must be written where the
/// descriptor stands rather than replaced.
int OwnDescriptor(const fs::path& path) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  if (ec) return -1;
  const std::string p = absolute.lexically_normal().string();
  if (p == "/dev/stdin") return 0;
  if (p == "/dev/stdout") return 1;
  if (p == "/dev/stderr") return 2;
  const std::string prefixes[] = {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/",
                                  "/proc/" + std::to_string(::getpid()) + "/fd/"};
  for (const std::string& prefix : prefixes)
    if (const int fd = NumberAfter(p, prefix); fd >= 0) return fd;
  return -1;
}

int ConnectSocket(const fs::path& path, std::string* why) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof address.sun_path) {
    SetWhy(why, "the socket's path is too long to connect to");
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  int error = 0;
  // A socket of another type refuses a stream with EPROTOTYPE.
  for (const int type : {SOCK_STREAM, SOCK_SEQPACKET, SOCK_DGRAM}) {
    const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      error = errno;
      break;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    error = errno;
    ::close(fd);
    if (error != EPROTOTYPE) break;
  }
  SetWhy(why, std::strerror(error));
  return -1;
}

}  // namespace

std::optional<WriteTarget> WriteTarget::Of(const fs::path& path, std::string* why) {
  fs::path current = path;
  // As many links as the system itself follows.
  for (int hop = 0; hop < 40; ++hop) {
    if (const int fd = OwnDescriptor(current); fd >= 0) return WriteTarget{Kind::Descriptor, current, fd};
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      // Nothing there yet (or a folder on the way is missing): a new file, its folders made as it is written.
      if (errno == ENOENT || errno == ENOTDIR) return WriteTarget{Kind::File, current, -1};
      SetWhy(why, std::strerror(errno));
      return std::nullopt;
    }
    if (S_ISLNK(info.st_mode)) {
      std::error_code ec;
      const fs::path link = fs::read_symlink(current, ec);
      if (ec) {
        SetWhy(why, "cannot read the symbolic link " + current.string() + ": " + ec.message());
        return std::nullopt;
      }
      current = link.is_absolute() ? link : current.parent_path() / link;
      continue;
    }
    if (S_ISREG(info.st_mode)) return WriteTarget{Kind::File, current, -1};
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) return WriteTarget{Kind::Stream, current, -1};
    if (S_ISSOCK(info.st_mode)) return WriteTarget{Kind::Socket, current, -1};
    if (S_ISDIR(info.st_mode))
      SetWhy(why, "it is a folder, not a file");
    else if (S_ISBLK(info.st_mode))
      SetWhy(why, "it is a block device; only files, pipes, sockets and character devices are written");
    else
      SetWhy(why, "it is neither a file, a pipe, a socket nor a character device");
    return std::nullopt;
  }
  SetWhy(why, std::strerror(ELOOP));
  return std::nullopt;
}

bool WriteTarget::NamesOwnDescriptor(const fs::path& path) { return OwnDescriptor(path) >= 0; }

int WriteTarget::OpenInPlace(std::string* why) const {
  int fd = -1;
  switch (kind) {
    case Kind::File:
      SetWhy(why, "an ordinary file is replaced, not opened in place");
      return -1;
    case Kind::Stream:
      // A pipe waits here for its reader, as any writer to it does.
      fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      break;
    case Kind::Socket:
      return ConnectSocket(path, why);
    case Kind::Descriptor:
      fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
      break;
  }
  if (fd < 0) SetWhy(why, std::strerror(errno));
  return fd;
}

int WriteFully(int fd, const char* data, std::size_t size) {
  // A reader that has gone raises SIGPIPE, which would end the process: held back on this thread so the
  // write fails with EPIPE instead, and taken off again if this write raised it.
  sigset_t pipeSignal, old;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  sigset_t pendingBefore;
  sigpending(&pendingBefore);
  int error = 0;
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd, POLLOUT, 0};
      ::poll(&ready, 1, -1);
      continue;
    }
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  if (error == EPIPE && !sigismember(&pendingBefore, SIGPIPE)) {
    const timespec now{0, 0};
    sigtimedwait(&pipeSignal, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return error;
}

}  // namespace platform
