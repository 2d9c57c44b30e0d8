// Every file the game writes meets the path as it is: only an ordinary file or nothing is replaced;
// pipes, devices, sockets and descriptors are written in place; links are followed and kept. Every node
// is made inside the test's own folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "platform/persistence/Files.h"
#include "platform/persistence/OutputStream.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

/// Everything written to the other end of `fd` until every writer has gone.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return text;
}

/// A named pipe at `path`, and what one reader of it gets. Its second name `path`-alias lets the test
/// end a reader that no writer came to (Release).
std::future<std::string> ReadFifo(const fs::path& path) {
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
  fs::create_hard_link(path, path.string() + "-alias");
  return std::async(std::launch::async, [path] { return ReadAll(::open((path.string() + "-alias").c_str(), O_RDONLY)); });
}

/// Ends the reader of a pipe made by ReadFifo, if it still waits for a writer.
void Release(const fs::path& fifo) {
  const int fd = ::open((fifo.string() + "-alias").c_str(), O_WRONLY | O_NONBLOCK);
  if (fd >= 0) ::close(fd);
}

sockaddr_un AddressOf(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  return address;
}

/// A listening socket at `path`, and what its first caller sends.
std::future<std::string> ListenOn(const fs::path& path) {
  const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = AddressOf(path);
  EXPECT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  EXPECT_EQ(::listen(server, 1), 0);
  return std::async(std::launch::async, [server] {
    const int client = ::accept(server, nullptr, nullptr);
    ::close(server);
    return ReadAll(client);
  });
}

/// A device node in the test's folder; false where this process may not make one.
bool MakeDevice(const fs::path& path, mode_t type, unsigned major, unsigned minor) {
  return ::mknod(path.c_str(), type | 0600, makedev(major, minor)) == 0;
}

/// The ways to write a whole text and a stream of pieces, so each case runs through both.
using Writer = std::function<bool(const fs::path&, const std::string&, std::string*)>;
const std::pair<const char*, Writer> kWriters[] = {
    {"WriteAllText", [](const fs::path& p, const std::string& t, std::string* why) { return Files::WriteAllText(p, t, why); }},
    {"OutputStream",
     [](const fs::path& p, const std::string& t, std::string* why) {
       auto out = OutputStream::Open(p, why);
       return out && out->Write(t.substr(0, 3), why) && out->Write(t.substr(3), why);
     }},
};

TEST(OutputPathTest, OrdinaryFilesAreReplacedAndLinksFollowedAndKept) {
  for (const auto& [name, write] : kWriters) {
    TempDir dir;
    const fs::path file = dir.Path() / "report.json";
    ASSERT_TRUE(Files::WriteAllText(file, "old"));
    // A second name of the old file: an atomic replace leaves it the old text, a write in place would not.
    fs::create_hard_link(file, dir.Path() / "old-name");
    fs::create_symlink("report.json", dir.Path() / "link");
    fs::create_symlink("link", dir.Path() / "link-to-link");
    fs::create_symlink(dir.Path() / "sub" / "made.json", dir.Path() / "dangling");
    for (const char* path : {"report.json", "link-to-link", "dangling", "new/below/fresh.json"}) {
      std::string why;
      EXPECT_TRUE(write(dir.Path() / path, std::string("text of ") + path, &why)) << name << " " << path << ": " << why;
    }
    EXPECT_EQ(Files::ReadAllText(dir.Path() / "old-name"), "old") << name;
    EXPECT_EQ(Files::ReadAllText(file), "text of link-to-link") << name;
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link") && fs::is_symlink(dir.Path() / "link-to-link")) << name;
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "dangling")) << name;
    EXPECT_EQ(Files::ReadAllText(dir.Path() / "sub" / "made.json"), "text of dangling") << name;
    EXPECT_EQ(Files::ReadAllText(dir.Path() / "new/below/fresh.json"), "text of new/below/fresh.json") << name;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << name << ": " << entry.path();
  }
}

TEST(OutputPathTest, PipesSocketsAndDescriptorsAreWrittenInPlace) {
  for (const auto& [name, write] : kWriters) {
    TempDir dir;
    const fs::path fifo = dir.Path() / "fifo", socket = dir.Path() / "socket";
    auto fromFifo = ReadFifo(fifo);
    auto fromSocket = ListenOn(socket);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string why;
    EXPECT_TRUE(write(fifo, "through the pipe", &why)) << name << ": " << why;
    EXPECT_TRUE(write(socket, "through the socket", &why)) << name << ": " << why;
    EXPECT_TRUE(write("/dev/fd/" + std::to_string(ends[1]), "through a descriptor", &why)) << name << ": " << why;
    ::close(ends[1]);
    Release(fifo);
    if (fs::is_socket(socket)) {  // ends a listener that nobody called
      const int caller = ::socket(AF_UNIX, SOCK_STREAM, 0);
      const sockaddr_un address = AddressOf(socket);
      ::connect(caller, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      ::close(caller);
    }
    EXPECT_EQ(fromFifo.get(), "through the pipe") << name;
    EXPECT_EQ(fromSocket.get(), "through the socket") << name;
    EXPECT_EQ(ReadAll(ends[0]), "through a descriptor") << name;
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo) << name;
    EXPECT_EQ(fs::status(socket).type(), fs::file_type::socket) << name;
  }
}

TEST(OutputPathTest, DevicesAreWrittenInPlaceAndWhatCannotBeWrittenSaysWhy) {
  TempDir dir;
  // The kernel's null and full devices, and a block device number nothing uses, as nodes of our own.
  const fs::path null = dir.Path() / "null", full = dir.Path() / "full", block = dir.Path() / "block";
  if (!MakeDevice(null, S_IFCHR, 1, 3) || !MakeDevice(full, S_IFCHR, 1, 7) || !MakeDevice(block, S_IFBLK, 240, 0))
    GTEST_SKIP() << "this process may not make device nodes";
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);  // a pipe with no reader
  fs::create_directory(dir.Path() / "folder");
  const struct {
    fs::path path;
    const char* says;  // empty: written
  } cases[] = {
      {null, ""},
      {full, "No space left on device"},
      {block, "it is a block device"},
      {dir.Path() / "folder", "it is a folder, not a file"},
      {"/dev/fd/" + std::to_string(ends[1]), "Broken pipe"},
  };
  for (const auto& [name, write] : kWriters)
    for (const auto& c : cases) {
      std::string why;
      EXPECT_EQ(write(c.path, "some text", &why), !*c.says) << name << " " << c.path;
      EXPECT_NE(why.find(c.says), std::string::npos) << name << " " << c.path << ": " << why;
    }
  ::close(ends[1]);
  EXPECT_EQ(fs::status(null).type(), fs::file_type::character);
  EXPECT_EQ(fs::status(full).type(), fs::file_type::character);
  EXPECT_EQ(fs::status(block).type(), fs::file_type::block);
}

}  // namespace
