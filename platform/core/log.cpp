#include "platform/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {
std::FILE* logFile = nullptr;
// Lines written while the log is shut: the save is read and the lock taken before the kit opens
// the log, and what they find (a save set aside, a lock that cannot be had) must still reach it.
// Bounded, since code run without a kit (tools, tests) never opens it.
std::string pending;
int pendingDropped = 0;
constexpr std::size_t kPendingLimit = 64 * 1024;
}  // namespace

void OpenKitLog() {
  if (logFile) return;
  logFile = std::fopen("Log.txt", "w");
  if (!logFile) return;
  std::fputs(pending.c_str(), logFile);
  if (pendingDropped > 0)
    std::fprintf(logFile, "log: %d earlier lines did not fit in what is kept before the log opens\n",
                 pendingDropped);
  std::fflush(logFile);
  pending.clear();
  pendingDropped = 0;
}

void CloseKitLog() {
  if (logFile) std::fclose(logFile);
  logFile = nullptr;
}

void LogLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (logFile) {
    std::vfprintf(logFile, format, args);
    std::fputc('\n', logFile);
    std::fflush(logFile);
  } else {
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length >= 0 && pending.size() + static_cast<std::size_t>(length) + 1 <= kPendingLimit) {
      const std::size_t at = pending.size();
      pending.resize(at + static_cast<std::size_t>(length) + 1);
      std::vsnprintf(pending.data() + at, static_cast<std::size_t>(length) + 1, format, args);
      pending.back() = '\n';
    } else {
      ++pendingDropped;
    }
  }
  va_end(args);
}
