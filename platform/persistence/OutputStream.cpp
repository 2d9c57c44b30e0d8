/*
 * Open turns a path into one descriptor that the stream owns: Write sends each piece through it
 * and the destructor closes it. WriteTarget::Of decides whether the path is opened in place or
 * replaced by a fresh file. Nothing is buffered here, so a piece has been handed to the system
 * when Write returns true.
 */
#include "platform/persistence/OutputStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/persistence/WriteTarget.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
void SetWhy(std::string* why, const std::string& text) {
  if (why) *why = text;
}
}  // namespace

std::unique_ptr<OutputStream> OutputStream::Open(const fs::path& path, std::string* why) {
  const std::optional<WriteTarget> target = WriteTarget::Of(path, why);
  if (!target) return nullptr;
  if (target->kind != WriteTarget::Kind::File) {
    const int fd = target->OpenInPlace(why);
    return fd < 0 ? nullptr : std::unique_ptr<OutputStream>(new OutputStream(fd));
  }
  const fs::path& file = target->path;
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      SetWhy(why, "cannot make the folder " + file.parent_path().string() + ": " + ec.message());
      return nullptr;
    }
  }
  // The new file takes the name at once: the old one goes whole, never truncated under a reader.
  const fs::path temp = file.string() + ".tmp-" + std::to_string(::getpid());
  // O_TRUNC empties a leftover of the same name, so the stream starts at length 0.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetWhy(why, std::strerror(errno));
    return nullptr;
  }
  // The descriptor follows the file, not its name, so later writes land under the final name.
  if (std::rename(temp.c_str(), file.c_str()) != 0) {
    SetWhy(why, std::strerror(errno));
    ::close(fd);
    ::unlink(temp.c_str());
    return nullptr;
  }
  return std::unique_ptr<OutputStream>(new OutputStream(fd));
}

OutputStream::~OutputStream() { ::close(fd_); }

bool OutputStream::Write(std::string_view text, std::string* why) {
  // Gives 0 or an errno value; on an error, the first part of the text may already be written.
  const int error = WriteFully(fd_, text.data(), text.size());
  if (error) SetWhy(why, std::strerror(error));
  return !error;
}

}  // namespace platform
