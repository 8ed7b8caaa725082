#include "platform/core/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kitcore {
namespace {
int lockFd = -1;

// The runtime directory as the XDG base directory convention wants it: absolute, owned by the user
// and closed to everyone else.
bool IsPrivateRuntimeDir(const char* dir) {
  struct stat st;
  return dir && dir[0] == '/' && stat(dir, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         (st.st_mode & 077) == 0;
}
}  // namespace

std::string InstanceLockPath(const std::string& caption) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  return (IsPrivateRuntimeDir(dir) ? std::string(dir) + "/" : std::string()) + caption + ".lock";
}

bool AcquireInstanceLock(const std::string& caption) {
  if (lockFd >= 0) return true;
  int fd = open(InstanceLockPath(caption).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // no place for a lock: better to run than to refuse
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return !held;  // a file system without locks refuses nobody
  }
  lockFd = fd;
  return true;
}

void ReleaseInstanceLock() {
  if (lockFd < 0) return;
  flock(lockFd, LOCK_UN);
  close(lockFd);
  lockFd = -1;
}
}  // namespace kitcore
