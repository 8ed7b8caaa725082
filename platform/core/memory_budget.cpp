/*
 * Formats sizes for log lines and reads a file whole within a byte limit: ReadWholeFile reports
 * the file as read, unread or too large in a WholeFile, and FileRefusal turns that report into the
 * reason that is logged.
 */
#include "platform/core/memory_budget.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/core/file_io.h"
#include "platform/files.h"

namespace kitcore {

std::string Mebibytes(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
  return text;
}

std::string FileRefusal(const WholeFile& file, std::size_t left, const char* what) {
  switch (file.read) {
    case FileRead::Read: break;
    case FileRead::Unread: return files::Why(file.error);
    case FileRead::TooLarge:
      return "the file's " + Mebibytes(file.size) + " are more than the " + Mebibytes(left) + " left for " + what;
  }
  return {};
}

WholeFile ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  WholeFile file;
  const files::OpenedFile opened = files::OpenForReading(path);
  const int fd = opened.file.get();
  struct stat info;
  if (!opened.file || fstat(fd, &info) != 0) {
    file.read = FileRead::Unread;
    // An fstat failure leaves its cause in errno, while a refused open carries its own.
    file.error = opened.file ? errno : opened.error;
    return file;
  }
  file.size = static_cast<std::size_t>(info.st_size);
  // The file is refused before any byte is read or any memory is taken for it.
  if (file.size > maxBytes) {
    file.read = FileRead::TooLarge;
    return file;
  }
  bytes.resize(file.size);
  // Read to the end, whatever the size said: a file may change while it is read. The limit holds
  // either way.
  std::size_t done = 0;
  for (;;) {
    if (done < bytes.size()) {
      const ssize_t n = files::ReadSome(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0) break;
      if (n == 0) {
        bytes.resize(done);
        file.size = done;
        return file;
      }
      done += static_cast<std::size_t>(n);
      continue;
    }
    // This point is past the size that fstat gave, so the file grew: it is read on in chunks as
    // long as it stays within maxBytes.
    std::uint8_t chunk[65536];
    const ssize_t n = files::ReadSome(fd, chunk, sizeof chunk);
    if (n < 0) break;
    if (n == 0) {
      file.size = done;
      return file;
    }
    // Here done never exceeds maxBytes, so the subtraction cannot wrap; with maxBytes 100 and done
    // 90, a chunk of 20 makes the file too large, with size 110.
    if (static_cast<std::size_t>(n) > maxBytes - done) {
      file.read = FileRead::TooLarge;
      file.size = done + static_cast<std::size_t>(n);
      return file;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
    done += static_cast<std::size_t>(n);
  }
  file.read = FileRead::Unread;
  file.error = errno;
  return file;
}

}  // namespace kitcore
