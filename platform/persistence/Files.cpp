#include "platform/persistence/Files.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

bool Files::Exists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> Files::ReadAllText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool Files::WriteAllText(const fs::path& path, const std::string& text) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  const fs::path temp = path.string() + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* data = text.data();
  std::size_t left = text.size();
  bool ok = true;
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n <= 0) {
      ok = false;
      break;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) fs::remove(temp, ec);
  return ok;
}

fs::path Files::MoveAside(const fs::path& path) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = path.string() + ".corrupt-" + std::to_string(n);
    if (fs::exists(aside, ec)) continue;
    fs::rename(path, aside, ec);
    return ec ? fs::path() : aside;
  }
  return {};
}

fs::path Files::DefaultPersistentDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "helicopter-factory";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "helicopter-factory";
  return fs::path("data");
}

FileStream::FileStream(const fs::path& path, Mode mode) {
  if (mode == Mode::OpenExisting)
    stream_.open(path, std::ios::in | std::ios::out | std::ios::binary);
  else
    stream_.open(path, std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary);
}

std::string FileStream::ReadToEnd() {
  std::ostringstream text;
  text << stream_.rdbuf();
  return text.str();
}

void FileStream::Write(const std::string& text) { stream_ << text; }

}  // namespace platform
