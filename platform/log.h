// The kit's log, "Log.txt" in the working directory, truncated when the kit starts.
#pragma once

// Lines written while the log is shut are kept (within a bound) and written first when it opens.
void OpenKitLog();
void CloseKitLog();
// One line, printf-style; a newline is added.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
