#include "tests/support/capped_child.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

namespace testing_support {

ChildEnd RunWithAddressSpaceCap(std::size_t headroom, const std::function<int()>& body) {
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  ChildEnd end;
  if (pages <= 0) {
    end.signal = "none: /proc/self/statm tells no size";
    return end;
  }
  const pid_t child = fork();
  if (child < 0) {
    end.signal = "none: fork failed";
    return end;
  }
  if (child == 0) {
    const rlim_t cap = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + headroom;
    const rlimit limit{cap, cap};
    setrlimit(RLIMIT_AS, &limit);
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) {
    end.signal = "none: waitpid failed";
  } else if (WIFEXITED(status)) {
    end.exited = true;
    end.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.signal = strsignal(WTERMSIG(status));
  }
  return end;
}

}  // namespace testing_support
