// Signals that end the game the orderly way, as a closed window does.
#pragma once

namespace kitcore {
// The first such signal caught (SIGINT, SIGTERM or SIGHUP), or 0 while none has come.
int EndSignal();
}  // namespace kitcore
