/*
 * Reads the kernel's count of bytes read from /proc/self/io, and makes a fifo, a directory and a
 * link to /dev/zero for loads to meet.
 */
#include "tests/support/file_probes.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testing_support {

long long BytesRead() {
  std::ifstream io("/proc/self/io");
  // Each line is read as a key and a number, so the loop stops at rchar or at end of file.
  for (std::string key; io >> key;) {
    long long value = 0;
    io >> value;
    if (key == "rchar:") return value;
  }
  return -1;
}

std::vector<std::string> MakeNonRegularFiles(const std::string& ending) {
  const std::vector<std::string> names = {"pipe" + ending, "folder" + ending, "zero" + ending};
  if (mkfifo(names[0].c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  std::filesystem::create_directory(names[1]);
  std::filesystem::create_symlink("/dev/zero", names[2]);
  return names;
}

}  // namespace testing_support
