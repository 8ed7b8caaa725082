// Any bytes as "savedata.dat" at the start of a run: the reader must load them without reading or
// writing out of bounds, and what it loads must survive a write and a read unchanged.
// Each input runs in a folder of its own, removed afterwards; the fuzzer's own working directory is
// given back before it returns, so a corpus or artifact path relative to it keeps working.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/save.h"

namespace {
// Leaves the working directory where it was and removes the folder, whichever way the input ends.
class InputFolder {
 public:
  InputFolder() : home_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quorvane-save-fuzz-XXXXXX").string();
    if (home_ >= 0 && mkdtemp(tmpl.data()) && chdir(tmpl.c_str()) == 0) path_ = tmpl;
  }
  ~InputFolder() {
    if (home_ >= 0 && fchdir(home_) != 0) std::abort();
    if (!path_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(path_, ec);
    }
    if (home_ >= 0) close(home_);
  }
  InputFolder(const InputFolder&) = delete;
  InputFolder& operator=(const InputFolder&) = delete;
  bool ready() const { return !path_.empty(); }

 private:
  int home_;
  std::string path_;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  InputFolder folder;
  if (!folder.ready()) return 0;
  std::FILE* f = std::fopen(kSaveFileName, "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  saveReadThisRun = false;
  saveFileUnreadable = false;
  saveRecord = SaveRecord{};
  LoadSaveData();
  const auto before = EncodeSaveRecord(saveRecord);
  WriteSaveData();
  saveRecord = SaveRecord{};
  LoadSaveData();
  if (EncodeSaveRecord(saveRecord) != before) std::abort();
  return 0;
}
