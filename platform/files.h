// The kit's files: byte-wise reads of data files with a small handle table, the one guarded way to
// open a file for reading, and the safe write of a file that must never be left half written.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

inline constexpr int kMaxDataFiles = 512;

// A non-zero handle, or 0 when the file cannot be opened (a pipe, a device or a folder is
// refused, without waiting) or 512 files are open already. Every failure goes to the log.
int OpenDataFile(const char* path, int mode);
// The next byte in the low 8 bits; 0xFF at the end, on a read error and for a bad handle.
int ReadDataFileByte(int handle);
int CloseDataFile(int handle);

// The path as given when it exists; otherwise the first case-insensitive match, component by
// component, so a data folder copied from a case-insensitive file system still loads.
// Returns the path unchanged when nothing matches.
std::string ResolveDataPath(const std::string& path);

namespace files {

// An open file descriptor, closed when it goes.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes it now: false, with errno set, when the close reports an error (bytes written that
  // never reached the disk). Closing nothing succeeds.
  bool Close();

 private:
  int fd_ = -1;
};

// Why a file was not used: an errno value, or this for a name that is there but is no regular
// file (a pipe, a device, a socket, a folder).
inline constexpr int kNotRegular = -1;
// The reason as a log line gives it: "not a regular file", or the system's words for errno.
std::string Why(int error);

struct OpenedFile {
  Descriptor file;  // for blocking reads, when the file could be opened
  int error = 0;    // otherwise why not: an errno value or kNotRegular
};

// Opens a file for reading, never held on its open: anything but a regular file is refused (a
// name that is one already, without being opened), so that a pipe nothing writes to cannot hold
// the game and a device with no end cannot feed it. The path is used as given.
OpenedFile OpenForReading(const std::string& path);

// Reads the first maxBytes bytes of a file (all of it when shorter) through OpenForReading.
// 0 when read, else the error, bytes then empty.
int ReadFileStart(const std::string& path, std::size_t maxBytes, std::string& bytes);

// The file a name leads to: the name itself, or the end of its chain of links, each relative
// link taken from the folder of the link. Empty when the chain goes round.
std::string LinkTarget(const std::string& path);

// The permission bits of the file itself (of a link, not of its far end), when there is one.
std::optional<unsigned> PermissionsOf(const std::string& path);

// Renames from to to unless something is there by that name already (EEXIST). Where the kernel,
// a filter of its calls or the file system cannot refuse to replace, the name is looked at first:
// safe only where no other program makes files by that name meanwhile. False with errno set on
// failure. step, when given, is called before each call that changes the disk.
bool RenameWithoutReplacing(const std::string& from, const std::string& to, void (*step)() = nullptr);

// How a safe write ended.
enum class WriteOutcome {
  Replaced,       // a whole new file took the name in one step
  InPlace,        // no temporary file could be made beside it: written over the file itself
  PartlyInPlace,  // that write in place failed part of the way: the file may not read back
  NotWritten,     // nothing changed: the previous file, or none, is as it was
};

struct SafeWrite {
  WriteOutcome outcome = WriteOutcome::NotWritten;
  bool previous = false;   // something was there by the name before
  int error = 0;           // why it was not written, or written only in part
  int temporaryError = 0;  // why no temporary file could be made (written in place, or not at all)
  // Set when the new file could not be given the permissions asked for: why, and those it has.
  int permissionsError = 0;
  unsigned permissionsAsked = 0, permissionsGot = 0;
};

// Writes bytes to the file the path leads to (a link is followed to its far end, and stays a
// link) so that no moment leaves less than the old file or the new one: a new temporary file
// beside it (always made new, never through a link), flushed to the disk and renamed over it.
// The new file gets the permission bits of the file it replaces, or those asked for when there
// is none, or else the usual ones (the umask's). A folder that takes no new file gets the bytes
// written over the file itself, which is never emptied first. Anything but a regular file under
// the name is left alone. step, when given, is called before each call that changes the disk.
SafeWrite WriteFileSafely(const std::string& path, const std::string& bytes,
                          std::optional<unsigned> permissions = std::nullopt, void (*step)() = nullptr);

}  // namespace files
