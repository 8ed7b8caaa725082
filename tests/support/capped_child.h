// Runs a piece of a test in a child process, whose address space may be capped so that
// allocations past the cap really fail as they would on a machine short of memory; and tells how
// much memory a piece of a test really touched.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace testing_support {

// How the child ended: its exit code, or a description of the signal that ended it.
struct ChildEnd {
  bool exited = false;
  int code = -1;
  std::string signal;
};

// Runs body in a child process, which exits with body's result (0 to 255).
ChildEnd RunInChild(const std::function<int()>& body);

// Runs body in a child whose address space may grow by headroom bytes past what this process
// uses now; the child exits with body's result (0 to 255). The address sanitizer reserves more
// than any such cap, so tests that use this skip themselves under it.
ChildEnd RunWithAddressSpaceCap(std::size_t headroom, const std::function<int()>& body);

// How far this process's resident memory rose, at its highest while work ran, above where it
// stood when work began: memory taken and written to, which a capped address space alone does not
// show. Nullopt when the kernel cannot tell (its peak cannot be reset through
// /proc/self/clear_refs).
std::optional<std::size_t> PeakGrowth(const std::function<void()>& work);

}  // namespace testing_support
