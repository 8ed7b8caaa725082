/*
 * Forks a child to run part of a test and reports how it ended, optionally capping the child's
 * address space at the parent's current size plus some headroom. It also measures how far resident
 * memory peaks while a piece of work runs. Failures to fork, wait or read /proc come back as a
 * ChildEnd whose signal text starts with "none:", or as nullopt for the peak.
 */
#include "tests/support/capped_child.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace testing_support {

ChildEnd RunInChild(const std::function<int()>& body) {
  ChildEnd end;
  const pid_t child = fork();
  if (child < 0) {
    end.signal = "none: fork failed";
    return end;
  }
  // The child leaves through _exit with body's result, so the parent's inherited atexit handlers
  // and stream buffers do not run twice; only the low eight bits of the result reach the status.
  if (child == 0) _exit(body());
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

ChildEnd RunWithAddressSpaceCap(std::size_t headroom, const std::function<int()>& body) {
  long pages = 0;
  // The first field of statm is the program's total size in pages. For example, 50000 pages of
  // 4096 bytes plus 1048576 bytes of headroom caps the child at 205848576 bytes.
  std::ifstream("/proc/self/statm") >> pages;
  if (pages <= 0) {
    ChildEnd end;
    end.signal = "none: /proc/self/statm tells no size";
    return end;
  }
  return RunInChild([&] {
    // The limit is computed and set inside the child, so the parent's own limit is left alone.
    const rlim_t cap = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + headroom;
    const rlimit limit{cap, cap};
    setrlimit(RLIMIT_AS, &limit);
    return body();
  });
}

namespace {

// A line of /proc/self/status in bytes ("VmRSS:", "VmHWM:"), or -1.
long long StatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string word; status >> word;)
    if (word == key) {
      long long kib = -1;
      status >> kib;
      return kib < 0 ? -1 : kib * 1024;
    }
  return -1;
}

}  // namespace

std::optional<std::size_t> PeakGrowth(const std::function<void()>& work) {
  const long long before = StatusBytes("VmRSS:");
  // The kernel's peak goes back to what is resident now.
  std::ofstream reset("/proc/self/clear_refs");
  // If VmRSS cannot be read or the write to clear_refs fails, work is not run at all.
  if (before < 0 || !(reset << "5" << std::flush)) return std::nullopt;
  work();
  const long long peak = StatusBytes("VmHWM:");
  if (peak < 0) return std::nullopt;
  // A peak below the starting size gives 0 rather than a wrapped-around size_t.
  return static_cast<std::size_t>(std::max(peak - before, 0LL));
}

}  // namespace testing_support
