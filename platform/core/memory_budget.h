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

enum class FileRead { Read, Missing, NotRegular, TooLarge, Failed };

// Reads a file whole into bytes, unless it holds more than maxBytes: such a file is refused by its
// size before any of it is read. Anything but a regular file (a pipe, a device, a directory) is
// refused without being opened: a pipe would hold the game on its open, and a device can have no
// end. size is the file's size whenever it could be told. Throws std::bad_alloc when the bytes
// cannot be held.
FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                       std::size_t& size);
// Why a file was not read, for the log; a file too large is told against what was left of the
// budget of the kind of asset named by what ("images", "sounds").
std::string FileRefusal(FileRead read, std::size_t size, std::size_t left, const char* what);

}  // namespace kitcore
