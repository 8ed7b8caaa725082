// Any bytes as "savedata.dat": the reader must load them without reading or writing out of bounds.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/save.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  static bool inDir = [] {
    char tmpl[] = "/tmp/quorvane-save-fuzz-XXXXXX";
    return mkdtemp(tmpl) && chdir(tmpl) == 0;
  }();
  if (!inDir) return 0;
  std::FILE* f = std::fopen(kSaveFileName, "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  LoadSaveData();
  // What was read must survive a write and a read unchanged.
  const auto before = EncodeSaveRecord(saveRecord);
  WriteSaveData();
  saveRecord = SaveRecord{};
  LoadSaveData();
  if (EncodeSaveRecord(saveRecord) != before) std::abort();
  return 0;
}
