#include "platform/log.h"

#include <cstdarg>
#include <cstdio>

namespace {
std::FILE* logFile = nullptr;
}

void OpenKitLog() {
  if (!logFile) logFile = std::fopen("Log.txt", "w");
}

void CloseKitLog() {
  if (logFile) std::fclose(logFile);
  logFile = nullptr;
}

void LogLine(const char* format, ...) {
  if (!logFile) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(logFile, format, args);
  va_end(args);
  std::fputc('\n', logFile);
  std::fflush(logFile);
}
