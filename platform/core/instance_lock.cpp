#include "platform/core/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace kitcore {
namespace {
int lockFd = -1;
}

std::string InstanceLockPath(const std::string& caption) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  std::string base = (dir && *dir) ? dir : "/tmp";
  return base + "/" + caption + "-" + std::to_string(getuid()) + ".lock";
}

bool AcquireInstanceLock(const std::string& caption) {
  if (lockFd >= 0) return true;
  int fd = open(InstanceLockPath(caption).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // no place for a lock: better to run than to refuse
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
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
