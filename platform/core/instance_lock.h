// One running copy per game folder and per user: lock files named after the window caption.
#pragma once
#include <string>

namespace kitcore {
// The lock in the working directory, the game's own folder, beside Log.txt and savedata.dat: every
// copy that would share those files meets it, whatever its environment.
std::string FolderLockPath(const std::string& caption);
// The per-user lock in the user's runtime directory when that is a private one of theirs, else
// empty: never in a directory other users can write to, where anyone could take it first.
std::string UserLockPath(const std::string& caption);
// Takes both locks and keeps them until ReleaseInstanceLock; false when another copy holds either.
// A descriptor of a lock that the starting program held and handed on (./play's) is taken over.
bool AcquireInstanceLock(const std::string& caption);
void ReleaseInstanceLock();
}  // namespace kitcore
