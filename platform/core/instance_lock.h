// One running copy per user: a lock file named after the window caption.
#pragma once
#include <string>

namespace kitcore {
// The lock's file path for a caption: in the user's runtime directory when it is a private one of
// theirs, else in the working directory, the game's own folder. Never in a directory other users
// can write to, where anyone could take the lock first.
std::string InstanceLockPath(const std::string& caption);
// Takes the lock and keeps it until ReleaseInstanceLock; false when another copy holds it.
bool AcquireInstanceLock(const std::string& caption);
void ReleaseInstanceLock();
}  // namespace kitcore
