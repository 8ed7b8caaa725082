// The kit's log, "Log.txt" in the working directory, truncated when the kit starts.
#pragma once

// Lines written while the log is shut are kept (within a bound) and written first when it opens.
// Log.txt is never waited on: anything but a regular file, or a pipe that something reads, leaves
// the kit without a log, which standard error says in one line.
void OpenKitLog();
// Shuts the log; what was kept for it is dropped, so the next opening starts afresh.
void CloseKitLog();
// One line, printf-style; a newline is added.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
