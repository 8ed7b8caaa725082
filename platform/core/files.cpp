#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/core/file_io.h"
#include "platform/log.h"

namespace files {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool Descriptor::Close() {
  if (fd_ < 0) return true;
  // Never closed twice: after an interrupted close, Linux has let the descriptor go already.
  const int fd = fd_;
  fd_ = -1;
  return close(fd) == 0;
}

std::string Why(int error) { return error == kNotRegular ? "not a regular file" : std::strerror(error); }

OpenedFile OpenGuarded(const std::string& path, int flags, mode_t mode, bool pipeTaken) {
  OpenedFile opened;
  const auto usable = [pipeTaken](mode_t kind) { return S_ISREG(kind) || (pipeTaken && S_ISFIFO(kind)); };
  // A device is not even opened, since opening some does something of its own.
  struct stat info;
  const int found = (flags & O_NOFOLLOW) ? lstat(path.c_str(), &info) : stat(path.c_str(), &info);
  if (found == 0 && !usable(info.st_mode)) {
    opened.error = kNotRegular;
    return opened;
  }
  Descriptor fd(open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode));
  if (!fd || fstat(fd.get(), &info) != 0) {
    opened.error = errno;
    return opened;
  }
  if (!usable(info.st_mode)) {
    opened.error = kNotRegular;
    return opened;
  }
  const int status = fcntl(fd.get(), F_GETFL);
  if (status == -1 || fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK) == -1) {
    opened.error = errno;
    return opened;
  }
  opened.file = std::move(fd);
  return opened;
}

ssize_t ReadSome(int fd, void* to, std::size_t count) {
  for (;;) {
    const ssize_t n = read(fd, to, count);
    if (n >= 0 || errno != EINTR) return n;
  }
}

bool WriteAll(int fd, const char* bytes, std::size_t count, void (*step)()) {
  std::size_t done = 0;
  while (done < count) {
    if (step) step();
    const ssize_t n = write(fd, bytes + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

OpenedFile OpenForReading(const std::string& path) { return OpenGuarded(path, O_RDONLY); }

int ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes) {
  bytes.clear();
  const OpenedFile opened = OpenForReading(path);
  if (!opened.file) return opened.error;
  bytes.resize(maxBytes);
  std::size_t done = 0;
  while (done < maxBytes) {
    const ssize_t n = ReadSome(opened.file.get(), bytes.data() + done, maxBytes - done);
    if (n < 0) {
      bytes.clear();
      return errno;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return 0;
}

std::string LinkTarget(const std::string& name) {
  namespace fs = std::filesystem;
  fs::path path = name;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) return path.string();
    const fs::path next = fs::read_symlink(path, ec);
    if (ec) return path.string();
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return {};
}

std::optional<unsigned> PermissionsOf(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return std::nullopt;
  return info.st_mode & 0777;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to, void (*step)()) {
  if (step) step();
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // An older kernel, a sandbox that filters the call, or a file system that cannot refuse to
  // replace: the name is looked at first.
  if (errno != ENOSYS && errno != EINVAL && errno != ENOTSUP) return false;
  struct stat info;
  if (lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return false;
  }
  if (step) step();
  return rename(from.c_str(), to.c_str()) == 0;
}

namespace {

void Call(void (*step)()) {
  if (step) step();
}

// Flushes to the disk and closes even after a failure; false with the first failure's errno.
bool SyncAndClose(Descriptor& fd, bool ok, void (*step)()) {
  int error = ok ? 0 : errno;
  Call(step);
  if (fsync(fd.get()) != 0 && error == 0) error = errno;
  Call(step);
  if (!fd.Close() && error == 0) error = errno;
  errno = error;
  return error == 0;
}

void RemoveQuietly(const std::string& path, void (*step)()) {
  const int error = errno;
  Call(step);
  unlink(path.c_str());
  errno = error;
}

// A new file, never one that is there already nor whatever a link by that name points to: a
// leftover of an interrupted write is removed first (a link itself, not its far end). Given
// permissions, it has them before it holds a byte, so a private file never becomes readable by
// others for being written; where the file system will not set them, it goes on with those it
// has, which are the owner's alone.
Descriptor CreateNewFile(const std::string& path, std::optional<unsigned> permissions, SafeWrite& result,
                         void (*step)()) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  const mode_t created = permissions ? 0600 : 0666;
  Call(step);
  Descriptor fd(open(path.c_str(), kFlags, created));
  if (!fd && errno == EEXIST) {
    Call(step);
    if (unlink(path.c_str()) == 0) {
      Call(step);
      fd = Descriptor(open(path.c_str(), kFlags, created));
    }
  }
  if (fd && permissions && fchmod(fd.get(), *permissions) != 0) {
    result.permissionsError = errno;
    result.permissionsAsked = *permissions;
    struct stat info;
    result.permissionsGot = fstat(fd.get(), &info) == 0 ? info.st_mode & 0777 : created;
  }
  return fd;
}

// Writes over the file without emptying it first: every moment of the write leaves the old bytes or
// the new ones at the front, and the excess of a longer old file is cut only once the new bytes
// are on the disk.
void WriteInPlace(const std::string& target, const std::string& bytes, std::optional<unsigned> permissions,
                  SafeWrite& result, void (*step)()) {
  Call(step);
  OpenedFile opened = OpenGuarded(target, O_WRONLY | O_CREAT | O_NOFOLLOW, permissions.value_or(0666));
  if (!opened.file) {
    result.error = opened.error;
    return;
  }
  Descriptor& fd = opened.file;
  bool ok = WriteAll(fd.get(), bytes.data(), bytes.size(), step);
  if (ok) {
    Call(step);
    ok = fdatasync(fd.get()) == 0;
  }
  if (ok) {
    Call(step);
    ok = ftruncate(fd.get(), static_cast<off_t>(bytes.size())) == 0;
  }
  if (SyncAndClose(fd, ok, step)) {
    result.outcome = WriteOutcome::InPlace;
    return;
  }
  result.error = errno;
  if (result.previous) {
    result.outcome = WriteOutcome::PartlyInPlace;
  } else {
    RemoveQuietly(target, step);  // no file is better than a short new one
  }
}

}  // namespace

SafeWrite WriteFileSafely(const std::string& path, const std::string& bytes, std::optional<unsigned> permissions,
                          void (*step)()) {
  SafeWrite result;
  const std::string target = LinkTarget(path);
  if (target.empty()) {
    result.previous = true;
    result.error = ELOOP;
    return result;
  }
  struct stat info;
  if (lstat(target.c_str(), &info) == 0) {
    result.previous = true;
    if (!S_ISREG(info.st_mode)) {
      result.error = kNotRegular;
      return result;
    }
    permissions = info.st_mode & 0777;
  }
  const std::string temporary = target + ".tmp";
  Descriptor fd = CreateNewFile(temporary, permissions, result, step);
  if (!fd) {
    result.temporaryError = errno;
    WriteInPlace(target, bytes, permissions, result, step);
    return result;
  }
  if (SyncAndClose(fd, WriteAll(fd.get(), bytes.data(), bytes.size(), step), step)) {
    Call(step);
    if (std::rename(temporary.c_str(), target.c_str()) == 0) {
      result.outcome = WriteOutcome::Replaced;
      return result;
    }
  }
  result.error = errno;
  RemoveQuietly(temporary, step);
  return result;
}

}  // namespace files

namespace {

// One open data file, read through a buffer of its own.
struct DataFile {
  files::Descriptor file;
  std::size_t at = 0, end = 0;
  unsigned char buffer[4096];
};
std::unique_ptr<DataFile> dataFiles[kMaxDataFiles + 1];  // index 0 is never handed out

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name ignoring case, or "" when none does.
std::string MatchInDirectory(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return "";
  std::string found;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}
}  // namespace

std::string ResolveDataPath(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string resolved = path[0] == '/' ? "/" : "";
  std::size_t pos = path[0] == '/' ? 1 : 0;
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
    if (part.empty()) continue;
    std::string candidate = resolved + part;
    if (part != "." && part != ".." && !Exists(candidate)) {
      std::string match = MatchInDirectory(resolved, part);
      if (match.empty()) return path;
      candidate = resolved + match;
    }
    resolved = candidate;
    if (slash != std::string::npos) resolved += '/';
  }
  return resolved;
}

int OpenDataFile(const char* path, int) {
  if (!path) return 0;
  for (int h = 1; h <= kMaxDataFiles; ++h) {
    if (dataFiles[h]) continue;
    files::OpenedFile opened = files::OpenForReading(ResolveDataPath(path));
    if (!opened.file) {
      LogLine("files: cannot open %s (%s)", path, files::Why(opened.error).c_str());
      return 0;
    }
    dataFiles[h] = std::make_unique<DataFile>();
    dataFiles[h]->file = std::move(opened.file);
    return h;
  }
  LogLine("files: too many open data files for %s", path);
  return 0;
}

int ReadDataFileByte(int handle) {
  if (handle < 1 || handle > kMaxDataFiles || !dataFiles[handle]) return 0xFF;
  DataFile& f = *dataFiles[handle];
  if (f.at == f.end) {
    const ssize_t n = files::ReadSome(f.file.get(), f.buffer, sizeof f.buffer);
    if (n <= 0) return 0xFF;
    f.at = 0;
    f.end = static_cast<std::size_t>(n);
  }
  return f.buffer[f.at++];
}

int CloseDataFile(int handle) {
  if (handle < 1 || handle > kMaxDataFiles || !dataFiles[handle]) return -1;
  dataFiles[handle].reset();
  return 0;
}
