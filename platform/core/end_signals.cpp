#include "platform/core/end_signals.h"

#include <atomic>
#include <csignal>

#include "platform/frame.h"

namespace kitcore {
namespace {
// Any thread may take the signal; a lock-free atomic is safe to set from a handler.
std::atomic<int> endSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnEndSignal(int signal) {
  int none = 0;
  endSignal.compare_exchange_strong(none, signal);
}
}  // namespace

int EndSignal() { return endSignal.load(); }
}  // namespace kitcore

// Never over a signal its starter asked to ignore (nohup, or a shell's background job). The
// handlers stay until the process ends: a signal after the kit ended must not cut its last lines
// short.
void CatchEndSignals() {
  static bool asked = false;
  if (asked) return;
  asked = true;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = kitcore::OnEndSignal;
    action.sa_flags = SA_RESTART;  // a save being written goes on as if nothing had happened
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}
