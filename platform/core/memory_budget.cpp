#include "platform/core/memory_budget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kitcore {
namespace {

ssize_t ReadSome(int fd, std::uint8_t* to, std::size_t count) {
  for (;;) {
    const ssize_t n = read(fd, to, count);
    if (n >= 0 || errno != EINTR) return n;
  }
}

}  // namespace

std::string Mebibytes(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
  return text;
}

std::string FileRefusal(FileRead read, std::size_t size, std::size_t left, const char* what) {
  switch (read) {
    case FileRead::Read:
      break;
    case FileRead::Missing:
      return "missing";
    case FileRead::NotRegular:
      return "not a regular file";
    case FileRead::TooLarge:
      return "the file's " + Mebibytes(size) + " are more than the " + Mebibytes(left) + " left for " + what;
    case FileRead::Failed:
      return "read error";
  }
  return {};
}

FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                       std::size_t& size) {
  bytes.clear();
  size = 0;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return FileRead::Missing;
  if (!S_ISREG(info.st_mode)) return FileRead::NotRegular;
  // Not held on its open, should the name have become a pipe since.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return FileRead::Missing;
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  if (fstat(fd, &info) != 0) return FileRead::Failed;
  if (!S_ISREG(info.st_mode)) return FileRead::NotRegular;
  size = static_cast<std::size_t>(info.st_size);
  if (size > maxBytes) return FileRead::TooLarge;
  bytes.resize(size);
  // Read to the end, whatever the size said: a file may change while it is read. The limit holds
  // either way.
  std::size_t done = 0;
  for (;;) {
    if (done < bytes.size()) {
      const ssize_t n = ReadSome(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) return FileRead::Failed;
      if (n == 0) {
        bytes.resize(done);
        break;
      }
      done += static_cast<std::size_t>(n);
      continue;
    }
    std::uint8_t chunk[65536];
    const ssize_t n = ReadSome(fd, chunk, sizeof chunk);
    if (n < 0) return FileRead::Failed;
    if (n == 0) break;
    if (static_cast<std::size_t>(n) > maxBytes - done) return FileRead::TooLarge;
    bytes.insert(bytes.end(), chunk, chunk + n);
    done += static_cast<std::size_t>(n);
  }
  size = done;
  return FileRead::Read;
}

}  // namespace kitcore
