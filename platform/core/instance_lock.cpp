#include "platform/core/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kitcore {
namespace {
int folderFd = -1;
int userFd = -1;

// The runtime directory as the XDG base directory convention wants it: absolute, owned by the user
// and closed to everyone else.
bool IsPrivateRuntimeDir(const char* dir) {
  struct stat st;
  return dir && dir[0] == '/' && stat(dir, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         (st.st_mode & 077) == 0;
}

bool SameFile(int a, int b) {
  struct stat sa, sb;
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

enum class Lock { Taken, HeldElsewhere, Unavailable };

// A lock already held through `held` (the game started in its own runtime directory) counts as
// taken: a second open description of the same file would otherwise refuse its own process.
Lock Take(const std::string& path, int held, int& fd) {
  fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Lock::Unavailable;
  if (held >= 0 && SameFile(fd, held)) {
    close(fd);
    fd = -1;
    return Lock::Taken;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
  const bool busy = errno == EWOULDBLOCK;
  close(fd);
  fd = -1;
  return busy ? Lock::HeldElsewhere : Lock::Unavailable;
}

void Drop(int& fd) {
  if (fd < 0) return;
  flock(fd, LOCK_UN);
  close(fd);
  fd = -1;
}
}  // namespace

std::string FolderLockPath(const std::string& caption) { return caption + ".lock"; }

std::string UserLockPath(const std::string& caption) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  return IsPrivateRuntimeDir(dir) ? std::string(dir) + "/" + caption + ".lock" : std::string();
}

// A lock that cannot be had at all (a folder that refuses the file, a file system without locks)
// refuses nobody: better to run than to refuse.
bool AcquireInstanceLock(const std::string& caption) {
  if (folderFd >= 0 || userFd >= 0) return true;
  if (Take(FolderLockPath(caption), -1, folderFd) == Lock::HeldElsewhere) return false;
  const std::string user = UserLockPath(caption);
  if (!user.empty() && Take(user, folderFd, userFd) == Lock::HeldElsewhere) {
    Drop(folderFd);
    return false;
  }
  return true;
}

void ReleaseInstanceLock() {
  Drop(userFd);
  Drop(folderFd);
}
}  // namespace kitcore
