#include "platform/core/instance_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/log.h"

namespace kitcore {
namespace {
files::Descriptor folderLock;
files::Descriptor userLock;
// Set by a claim that lets the game run, with or without a lock that could not be had, so the next
// claim (the game claims before it reads its files, and again at the kit's start) keeps to it.
bool claimed = false;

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

Lock Unavailable(const std::string& path, const char* why, const char* remedy = "") {
  LogLine("kit: cannot lock %s (%s); a second copy would not be kept out%s", path.c_str(), why, remedy);
  return Lock::Unavailable;
}

// A descriptor of the lock file that the program which started this one handed on while holding the
// lock (./play does, so that no other start can come between its check and the game). Taken over
// only when its open file description already holds the lock, which `fresh` found held: flock then
// succeeds on that description alone, so one handed on without the lock refuses as any other. The
// starting program may hand it on at any number its limit allows: every descriptor the process has
// is looked at, as /proc lists them, or without /proc every number up to the limit.
int InheritedHolder(int fresh) {
  const auto holdsLock = [fresh](int fd) {
    return fd > 2 && fd != fresh && SameFile(fd, fresh) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
           fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
  };
  if (DIR* dir = opendir("/proc/self/fd")) {
    int found = -1;
    while (const dirent* entry = found < 0 ? readdir(dir) : nullptr) {
      const int fd = std::atoi(entry->d_name);  // the names are numbers, but for "." and ".."
      if (fd != dirfd(dir) && holdsLock(fd)) found = fd;
    }
    closedir(dir);
    return found;
  }
  for (int fd = 3, limit = static_cast<int>(std::min<long>(sysconf(_SC_OPEN_MAX), INT_MAX)); fd < limit; ++fd)
    if (holdsLock(fd)) return fd;
  return -1;
}

// A lock already held through `held` (the game started in its own runtime directory) counts as
// taken: a second open description of the same file would otherwise refuse its own process. The
// file is never reached through a link, which could make a file wherever it points.
Lock Take(const std::string& path, const files::Descriptor& held, files::Descriptor& lock) {
  files::Descriptor fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd && errno == ELOOP) return Unavailable(path, "it is a link");
  // A folder is not removed by rm alone.
  if (!fd && errno == EISDIR)
    return Unavailable(path, "it is a folder", ": remove it with rmdir (rm -r if it is not empty)");
  if (!fd) return Unavailable(path, std::strerror(errno));
  if (held && SameFile(fd.get(), held.get())) return Lock::Taken;
  if (flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
    lock = std::move(fd);
    return Lock::Taken;
  }
  const int error = errno;
  files::Descriptor inherited(error == EWOULDBLOCK ? InheritedHolder(fd.get()) : -1);
  if (inherited) {
    lock = std::move(inherited);
    return Lock::Taken;
  }
  return error == EWOULDBLOCK ? Lock::HeldElsewhere : Unavailable(path, std::strerror(error));
}

void Drop(files::Descriptor& lock) {
  if (lock) flock(lock.get(), LOCK_UN);
  lock.Close();
}
}  // namespace

std::string FolderLockPath(const std::string& caption) { return caption + ".lock"; }

std::string UserLockPath(const std::string& caption) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  return IsPrivateRuntimeDir(dir) ? std::string(dir) + "/" + caption + ".lock" : std::string();
}

// A lock that cannot be had at all (a link or a folder in its place, a file system without locks)
// refuses nobody: better to run than to refuse.
bool AcquireInstanceLock(const std::string& caption) {
  if (claimed) return true;
  const std::string user = UserLockPath(caption);
  bool free = Take(FolderLockPath(caption), files::Descriptor(), folderLock) != Lock::HeldElsewhere;
  if (free && !user.empty()) free = Take(user, folderLock, userLock) != Lock::HeldElsewhere;
  if (!free) {
    Drop(folderLock);
    return false;
  }
  claimed = true;
  return true;
}

void ReleaseInstanceLock() {
  Drop(userLock);
  Drop(folderLock);
  claimed = false;
}
}  // namespace kitcore
