#include "platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/file_io.h"
#include "platform/files.h"

namespace {
files::Descriptor logFile;
bool logIsPipe = false;
// Lines written while the log is shut: the save is read and the lock taken before the kit opens
// the log, and what they find (a save set aside, a lock that cannot be had) must still reach it.
// Bounded, since code run without a kit (tools, tests) never opens it.
std::string pending;
int pendingDropped = 0;
constexpr std::size_t kPendingLimit = 64 * 1024;
constexpr const char* kLogName = "Log.txt";

// A line the log cannot take (a full disk) is lost; the game runs on. A pipe whose reader has gone
// ends the log, never the game: its SIGPIPE is held back while the log writes, and taken.
void Write(const std::string& text) {
  if (!logIsPipe) {
    files::WriteAll(logFile.get(), text.data(), text.size());
    return;
  }
  sigset_t brokenPipe, before;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &brokenPipe, &before);
  if (!files::WriteAll(logFile.get(), text.data(), text.size()) && errno == EPIPE) {
    const timespec now{};
    sigtimedwait(&brokenPipe, nullptr, &now);
    logFile.Close();
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}
}  // namespace

void OpenKitLog() {
  if (logFile) return;
  // Never held on its open: a pipe takes the log only when something reads it, and a device, a
  // folder or a pipe nothing reads leaves the game without one.
  files::OpenedFile opened = files::OpenGuarded(kLogName, O_WRONLY | O_CREAT | O_TRUNC, 0666, true);
  if (!opened.file) {
    const std::string why = opened.error == ENXIO ? "a pipe that nothing reads" : files::Why(opened.error);
    std::fprintf(stderr, "%s cannot be written (%s): the game runs without its log\n", kLogName, why.c_str());
    return;
  }
  logFile = std::move(opened.file);
  struct stat info;
  logIsPipe = fstat(logFile.get(), &info) == 0 && S_ISFIFO(info.st_mode);
  if (pendingDropped > 0)
    pending +=
        "log: " + std::to_string(pendingDropped) + " earlier lines did not fit in what is kept before the log opens\n";
  Write(pending);
  pending.clear();
  pendingDropped = 0;
}

void CloseKitLog() {
  logFile.Close();
  pending.clear();
  pendingDropped = 0;
}

void LogLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string line;
  if (length >= 0) {
    line.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(line.data(), line.size(), format, args);
    line.back() = '\n';
  }
  va_end(args);
  if (logFile) {
    Write(line);  // whole, in one write where it can be, so that a reader of a pipe sees whole lines
  } else if (length >= 0 && pending.size() + line.size() <= kPendingLimit) {
    pending += line;
  } else {
    ++pendingDropped;
  }
}
