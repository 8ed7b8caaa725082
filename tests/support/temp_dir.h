// A fresh working directory for one test, removed afterwards.
#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

class TempWorkingDir {
 public:
  TempWorkingDir();
  ~TempWorkingDir();
  // Copying is deleted because two owners would both restore the directory and remove the same
  // tree.
  TempWorkingDir(const TempWorkingDir&) = delete;
  TempWorkingDir& operator=(const TempWorkingDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  // The working directory before construction, restored by the destructor before path_ is removed.
  std::filesystem::path previous_;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace testing_support
