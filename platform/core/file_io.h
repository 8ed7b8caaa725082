// The system calls under the kit's files and log: the guarded open, and reads and writes that go
// on through interruptions.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "platform/files.h"

namespace files {

// Opens path with open(2)'s flags (O_NONBLOCK, O_CLOEXEC and O_NOCTTY are added), never held on
// the open: a name that is there already and is no regular file is refused unopened, and what the
// open found is checked again, since the name may have changed meanwhile. With pipeTaken, a pipe
// is taken too when something reads it (a pipe nothing reads refuses a writer at once). The file
// comes back for blocking reads and writes.
OpenedFile OpenGuarded(const std::string& path, int flags, mode_t mode = 0, bool pipeTaken = false);

// Reads up to count bytes, going on after a signal; read(2)'s result.
ssize_t ReadSome(int fd, void* to, std::size_t count);
// Writes all of bytes, going on after a signal and after a short write; false with errno set when
// a call fails. step, when given, is called before each write.
bool WriteAll(int fd, const char* bytes, std::size_t count, void (*step)() = nullptr);

}  // namespace files
