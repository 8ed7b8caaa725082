// Loaded with LD_PRELOAD into the real program, stands for a system that refuses what a test
// names, as some file systems, older kernels and sandboxes do; what it is not told to refuse goes
// to the kernel as it would:
//   QUORVANE_FCHMOD_ERROR=EPERM       fchmod fails so (a file system that keeps modes of its own)
//   QUORVANE_RENAMEAT2_ERROR=ENOSYS   renameat2 fails so (an older kernel, a filter of system calls)
//   QUORVANE_RENAMEAT2_ERROR=EINVAL   (a file system that cannot refuse to replace)
//   QUORVANE_OPEN_ERROR=ENOENT        open fails so for every path that begins with
//   QUORVANE_OPEN_UNDER=/some/folder/ (files that are not installed, or EACCES: not readable)
// and, to hold a program where a test would signal it:
//   QUORVANE_STOP_AFTER_SYMLINK=1     the process stops itself (SIGSTOP) once it has made a link
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {
// The errno named by the variable, or 0 when it names none.
int Refusal(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value) return 0;
  static const struct {
    const char* name;
    int error;
  } kNamed[] = {{"EPERM", EPERM}, {"ENOSYS", ENOSYS}, {"EINVAL", EINVAL}, {"ENOENT", ENOENT}, {"EACCES", EACCES}};
  for (const auto& named : kNamed)
    if (std::strcmp(value, named.name) == 0) return named.error;
  return 0;
}

long Refuse(int error) {
  errno = error;
  return -1;
}
}  // namespace

extern "C" {

int fchmod(int fd, mode_t mode) {
  if (const int error = Refusal("QUORVANE_FCHMOD_ERROR")) return static_cast<int>(Refuse(error));
  return static_cast<int>(syscall(SYS_fchmod, fd, mode));
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
  if (const int error = Refusal("QUORVANE_RENAMEAT2_ERROR")) return static_cast<int>(Refuse(error));
  return static_cast<int>(syscall(SYS_renameat2, fromDir, from, toDir, to, flags));
}

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  const char* under = std::getenv("QUORVANE_OPEN_UNDER");
  if (const int error = Refusal("QUORVANE_OPEN_ERROR");
      error && under && std::strncmp(path, under, std::strlen(under)) == 0)
    return static_cast<int>(Refuse(error));
  return static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

int symlink(const char* target, const char* link) {
  const int made = static_cast<int>(syscall(SYS_symlinkat, target, AT_FDCWD, link));
  if (made == 0 && std::getenv("QUORVANE_STOP_AFTER_SYMLINK")) raise(SIGSTOP);
  return made;
}

}  // extern "C"
