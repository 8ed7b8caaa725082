// The kit's data files: byte-wise reads with a small handle table.
#pragma once
#include <string>

inline constexpr int kMaxDataFiles = 512;

// A non-zero handle, or 0 when the file cannot be opened or 512 files are open already.
int OpenDataFile(const char* path, int mode);
// The next byte in the low 8 bits; 0xFF at the end, on a read error and for a bad handle.
int ReadDataFileByte(int handle);
int CloseDataFile(int handle);

// The path as given when it exists; otherwise the first case-insensitive match, component by
// component, so a data folder copied from a case-insensitive file system still loads.
// Returns the path unchanged when nothing matches.
std::string ResolveDataPath(const std::string& path);
