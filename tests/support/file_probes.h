// What a test needs to see how a load treats a file: how much the process read, and files that
// are not regular files.
#pragma once
#include <string>
#include <vector>

namespace testing_support {

// Bytes the process has read from files, by the kernel's count; -1 when it cannot tell.
long long BytesRead();

// Makes, in the working directory, a pipe that nothing writes to, a directory and a link to
// /dev/zero, named "pipe", "folder" and "zero" with the given ending (".png"), and gives their
// names.
std::vector<std::string> MakeNonRegularFiles(const std::string& ending);

}  // namespace testing_support
