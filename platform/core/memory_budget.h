// A ceiling on the memory that one kind of asset holds over a run, so that a few small files
// cannot ask for gigabytes between them, and the whole-file read that checks a file's size
// against it before reading.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kitcore {

struct MemoryBudget {
  std::size_t limit = 0;
  std::size_t used = 0;  // never more than limit

  std::size_t Left() const { return limit - used; }
  // Takes bytes when they fit in what is left.
  bool Take(std::size_t bytes) {
    if (bytes > Left()) return false;
    used += bytes;
    return true;
  }
};

// Bytes as mebibytes with one decimal, for log lines.
std::string Mebibytes(std::size_t bytes);

enum class FileRead { Read, Unread, TooLarge };

struct WholeFile {
  FileRead read = FileRead::Read;
  std::size_t size = 0;  // the file's size whenever it could be told
  int error = 0;         // when unread, why: an errno value, or files::kNotRegular
};

// Reads a file whole into bytes through the kit's guarded open (anything but a regular file is
// refused unread), unless it holds more than maxBytes: such a file is refused by its size before
// any of it is read. Throws std::bad_alloc when the bytes cannot be held.
WholeFile ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);
// Why a file was not read, for the log; a file too large is told against what was left of the
// budget of the kind of asset named by what ("images", "sounds").
std::string FileRefusal(const WholeFile& file, std::size_t left, const char* what);

}  // namespace kitcore
