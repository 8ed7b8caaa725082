#include "platform/files.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "platform/log.h"

namespace {
std::FILE* dataFiles[kMaxDataFiles + 1];  // index 0 is never handed out

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name ignoring case, or "" when none does.
std::string MatchInDirectory(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return "";
  std::string found;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}
}  // namespace

std::string ResolveDataPath(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  std::string resolved = path[0] == '/' ? "/" : "";
  std::size_t pos = path[0] == '/' ? 1 : 0;
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    std::string part = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    pos = slash == std::string::npos ? path.size() + 1 : slash + 1;
    if (part.empty()) continue;
    std::string candidate = resolved + part;
    if (part != "." && part != ".." && !Exists(candidate)) {
      std::string match = MatchInDirectory(resolved, part);
      if (match.empty()) return path;
      candidate = resolved + match;
    }
    resolved = candidate;
    if (slash != std::string::npos) resolved += '/';
  }
  return resolved;
}

int OpenDataFile(const char* path, int) {
  if (!path) return 0;
  for (int h = 1; h <= kMaxDataFiles; ++h) {
    if (dataFiles[h]) continue;
    std::FILE* f = std::fopen(ResolveDataPath(path).c_str(), "rb");
    if (!f) {
      LogLine("files: cannot open %s", path);
      return 0;
    }
    dataFiles[h] = f;
    return h;
  }
  LogLine("files: too many open data files for %s", path);
  return 0;
}

int ReadDataFileByte(int handle) {
  if (handle < 1 || handle > kMaxDataFiles || !dataFiles[handle]) return 0xFF;
  int c = std::fgetc(dataFiles[handle]);
  return c == EOF ? 0xFF : c;
}

int CloseDataFile(int handle) {
  if (handle < 1 || handle > kMaxDataFiles || !dataFiles[handle]) return -1;
  std::fclose(dataFiles[handle]);
  dataFiles[handle] = nullptr;
  return 0;
}
