#include "platform/persistence/Files.h"

#include "platform/persistence/WriteTarget.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMark = ".tmp-";

void SetWhy(std::string* why, const std::string& text) {
  if (why) *why = text;
}

/// The process id of a temporary file of our naming ("NAME.tmp-<pid>"), or 0.
pid_t TempOwner(const std::string& name) {
  // The last mark counts, so a target whose own name contains the mark still parses; a mark at 0
  // has no file name before it.
  const auto mark = name.rfind(kTempMark);
  if (mark == std::string::npos || mark == 0) return 0;
  const std::string digits = name.substr(mark + kTempMark.size());
  // Ten digits hold INT_MAX and cannot overflow stoll; 9999999999 passes here and fails the range
  // check below.
  if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  const long long pid = std::stoll(digits);
  return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

Files::WriteObserver writeObserver = nullptr;

void TellWritten(const fs::path& path) {
  if (writeObserver) writeObserver(path);
}

/// Whether this process writes `path` for the first time.
bool FirstWrite(const fs::path& path) {
  // Keeps the folder scan in WriteAllText to once per target. Paths are compared by text, so
  // "a/./b" and "a/b" are one entry, but a relative path and its absolute form are two.
  static std::mutex mutex;
  static std::set<fs::path> written;
  std::lock_guard lock(mutex);
  return written.insert(path.lexically_normal()).second;
}

/// Makes a rename in `folder` itself durable, so the new name survives a power cut. Best effort: some
/// file systems cannot sync a folder, and the file is in place either way.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool Files::Exists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> Files::ReadAllText(const fs::path& path, std::string* why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetWhy(why, std::strerror(errno));
    return std::nullopt;
  }
  struct stat info {};
  // A folder can be opened read-only without an error, so it has to be told apart here.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    SetWhy(why, "it is a folder, not a file");
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // The reason is taken before close, which may overwrite errno.
      SetWhy(why, std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

namespace {

fs::path TemporaryOf(const fs::path& file) { return file.string() + std::string(kTempMark) + std::to_string(::getpid()); }

/// Writes `text` to a new file `temp`, flushed to disk; 0 or the errno of the failure, when a file it
/// made is removed again (what stood in its way stays).
int WriteNewFile(const fs::path& temp, std::string_view text) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = WriteFully(fd, text.data(), text.size());
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (error) ::unlink(temp.c_str());
  return error;
}

/// Makes `file`'s present version its previous copy, by a second name for it where the file system has
/// them, else by a copy, both made at `temp` first; empty, or why it failed.
std::string KeepAsPrevious(const fs::path& file, const fs::path& previous, const fs::path& temp) {
  ::unlink(temp.c_str());
  if (::link(file.c_str(), temp.c_str()) != 0) {
    std::string why;
    const std::optional<std::string> old = Files::ReadAllText(file, &why);
    if (!old) return why;
    if (const int error = WriteNewFile(temp, *old)) return std::strerror(error);
  }
  if (std::rename(temp.c_str(), previous.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return std::strerror(error);
  }
  return {};
}

bool IsFolder(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Write(const fs::path& path, std::string_view text, bool keepPrevious, bool syncFolder, std::string* why) {
  return PreparedFile(path).Write(text, keepPrevious, syncFolder, why);
}

}  // namespace

PreparedFile::PreparedFile(fs::path path) : path_(std::move(path)), namesDescriptor_(WriteTarget::NamesOwnDescriptor(path_)) {}

void PreparedFile::NamesFor(const fs::path& file, bool keepPrevious) {
  file_ = file;
  folder_ = file.parent_path();
  temp_ = TemporaryOf(file);
  previous_ = file.string() + ".previous";
  previousTemp_ = TemporaryOf(previous_);
  // Only the temporaries of this file: the folder may be anyone's (a report's, say).
  if (FirstWrite(file)) {
    Files::RemoveStaleTemporaries(folder_, file.filename().string());
    if (keepPrevious) Files::RemoveStaleTemporaries(folder_, previous_.filename().string());
  }
}

bool PreparedFile::Resolve(bool keepPrevious, std::optional<WriteTarget>& inPlace, std::string* why) {
  // An ordinary file at the path itself, or nothing yet, is told by one look; anything else (a link, a
  // pipe, a descriptor) is resolved in full.
  struct stat info {};
  const bool plain = !namesDescriptor_ && (::lstat(path_.c_str(), &info) == 0 ? S_ISREG(info.st_mode)
                                                                               : errno == ENOENT || errno == ENOTDIR);
  if (plain) {
    if (file_.native() != path_.native()) NamesFor(path_, keepPrevious);
    return true;
  }
  inPlace = WriteTarget::Of(path_, why);
  if (!inPlace || inPlace->kind != WriteTarget::Kind::File) return false;
  if (file_.native() != inPlace->path.native()) NamesFor(inPlace->path, keepPrevious);
  inPlace.reset();
  return true;
}

void PreparedFile::Prepare(bool keepPrevious) {
  std::optional<WriteTarget> inPlace;
  Resolve(keepPrevious, inPlace, nullptr);
}

bool PreparedFile::Write(std::string_view text, bool keepPrevious, bool syncFolder, std::string* why) {
  replaced_ = false;
  std::optional<WriteTarget> inPlace;
  if (!Resolve(keepPrevious, inPlace, why)) {
    if (!inPlace) return false;
    const int fd = inPlace->OpenInPlace(why);
    if (fd < 0) return false;
    int error = WriteFully(fd, text.data(), text.size());
    if (::close(fd) != 0 && !error && errno != EINTR) error = errno;
    if (error) SetWhy(why, std::strerror(error));
    return !error;
  }
  replaced_ = Replace(text, keepPrevious, syncFolder, why);
  return replaced_;
}

/// The atomic replace of an ordinary file (or of nothing) at file_.
bool PreparedFile::Replace(std::string_view text, bool keepPrevious, bool syncFolder, std::string* why) {
  if (!folder_.empty() && !IsFolder(folder_)) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
      SetWhy(why, "cannot make the folder " + folder_.string() + ": " + ec.message());
      return false;
    }
  }
  if (const int error = WriteNewFile(temp_, text)) {
    SetWhy(why, std::strerror(error));
    return false;
  }
  std::string failure;
  if (keepPrevious && Files::Exists(file_))
    if (const std::string kept = KeepAsPrevious(file_, previous_, previousTemp_); !kept.empty())
      failure = "cannot keep the previous copy " + previous_.string() + ": " + kept;
  if (failure.empty() && std::rename(temp_.c_str(), file_.c_str()) != 0) failure = std::strerror(errno);
  if (!failure.empty()) {
    ::unlink(temp_.c_str());
    SetWhy(why, failure);
    return false;
  }
  if (syncFolder) platform::SyncFolder(folder_);
  if (keepPrevious) TellWritten(previous_);
  TellWritten(file_);
  return true;
}

void PreparedFile::SyncFolder() const {
  if (replaced_) platform::SyncFolder(folder_);
}

bool Files::WriteAllText(const fs::path& path, std::string_view text, std::string* why) {
  return Write(path, text, false, true, why);
}

bool Files::WriteKeepingPrevious(const fs::path& path, std::string_view text, std::string* why) {
  return Write(path, text, true, true, why);
}

bool Files::PlaceKeepingPrevious(const fs::path& path, std::string_view text, std::string* why) {
  return Write(path, text, true, false, why);
}

void Files::SyncFolderOf(const fs::path& path) {
  const std::optional<WriteTarget> target = WriteTarget::Of(path);
  if (target && target->kind == WriteTarget::Kind::File) SyncFolder(target->path.parent_path());
}

fs::path Files::PreviousCopyOf(const fs::path& path) {
  const std::optional<WriteTarget> target = WriteTarget::Of(path);
  const fs::path& file = target && target->kind == WriteTarget::Kind::File ? target->path : path;
  return file.string() + ".previous";
}

int Files::RemoveStaleTemporaries(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  int removed = 0;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string file = it->path().filename().string();
    // A prefix test: for "save", "save.tmp-12" matches and "save2.tmp-12" does not. An empty name
    // lets the temporaries of every target through.
    if (!name.empty() && file.rfind(std::string(name) + std::string(kTempMark), 0) != 0) continue;
    const pid_t owner = TempOwner(file);
    if (owner == 0 || owner == ::getpid()) continue;
    // A live writer (kill succeeds, or is refused for another user's process) is still saving.
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

// Checks the text of the path first, then where its links lead. The result is the plain joined
// path, not the resolved one.
std::optional<fs::path> Files::InsideFolder(const fs::path& folder, std::string_view relative, std::string* why) {
  const fs::path rel{std::string(relative)};
  if (relative.empty()) {
    SetWhy(why, "an empty path");
    return std::nullopt;
  }
  // Joining a rooted path with `/` would discard the folder.
  if (rel.has_root_path()) {
    SetWhy(why, "an absolute path; paths are relative to the folder");
    return std::nullopt;
  }
  // Any ".." is refused, even one that stays inside, such as "a/../b".
  for (const fs::path& step : rel)
    if (step == "..") {
      SetWhy(why, "\"..\" may not leave the folder");
      return std::nullopt;
    }
  const fs::path full = folder / rel;
  // Symbolic links: where the path really leads must still be under where the folder really is.
  std::error_code ec;
  // The weak form resolves the part that exists and keeps the rest, so a file not yet created can
  // be checked too.
  const fs::path realFolder = fs::weakly_canonical(folder, ec);
  const fs::path realFull = ec ? fs::path() : fs::weakly_canonical(full, ec);
  if (ec) {
    SetWhy(why, "cannot resolve the path: " + ec.message());
    return std::nullopt;
  }
  auto f = realFolder.begin(), p = realFull.begin();
  // Comparing whole steps keeps /data/save2 from counting as inside /data/save. A trailing slash
  // on the folder yields an empty last step, where the comparison ends.
  for (; f != realFolder.end() && !f->empty(); ++f, ++p)
    if (p == realFull.end() || *f != *p) {
      SetWhy(why, "a symbolic link leads out of the folder, to " + realFull.string());
      return std::nullopt;
    }
  return full;
}

bool Files::PrepareWritableFolder(const fs::path& folder, std::string* why) {
  std::error_code ec;
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
    SetWhy(why, "it is a file, not a folder");
    return false;
  }
  fs::create_directories(folder, ec);
  if (ec) {
    SetWhy(why, "cannot make the folder " + folder.string() + ": " + ec.message());
    return false;
  }
  RemoveStaleTemporaries(folder);  // the folder is ours: every temporary of our naming in it
  // A file made and removed: a folder that is read-only, not ours or on a read-only disk fails here.
  // Nothing is written into it, so a full disk still lets the game start (its saves then fail, told,
  // and keep the previous file), and nothing is flushed: a start does not wait for the disk.
  const fs::path probe = folder / (".write-test" + std::string(kTempMark) + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetWhy(why, std::strerror(errno));
    return false;
  }
  int error = 0;
  if (::close(fd) != 0) error = errno;
  fs::remove(probe, ec);
  if (error) {
    SetWhy(why, std::strerror(error));
    return false;
  }
  return true;
}

fs::path Files::MoveAside(const fs::path& path) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = path.string() + ".corrupt-" + std::to_string(n);
    if (fs::exists(aside, ec)) continue;
    fs::rename(path, aside, ec);
    if (ec) return {};
    TellWritten(aside);
    return aside;
  }
  return {};
}

void Files::SetWriteObserver(WriteObserver observer) { writeObserver = observer; }

// A variable that is set but empty counts as unset; the last resort is relative to the working
// directory.
fs::path Files::DefaultPersistentDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "helicopter-factory";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "helicopter-factory";
  return fs::path("data");
}

// OpenExisting keeps the contents and fails on a missing file; the other mode creates the file or
// empties it.
FileStream::FileStream(const fs::path& path, Mode mode) {
  if (mode == Mode::OpenExisting)
    stream_.open(path, std::ios::in | std::ios::out | std::ios::binary);
  else
    stream_.open(path, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
}

// Reads from the current position, so text already passed is not included.
std::string FileStream::ReadToEnd() {
  std::ostringstream text;
  text << stream_.rdbuf();
  return text.str();
}

void FileStream::Write(const std::string& text) { stream_ << text; }

}  // namespace platform
