// Makes operator new fail on purpose, so that every path that runs out of memory can be
// taken. The test program replaces the global allocation functions; while disarmed they
// only allocate.
#pragma once

#include <cstddef>

namespace uao::testing {

// The n-th allocation through operator new from now (1 = the next) raises std::bad_alloc;
// 0 disarms. Only the calling thread's allocations count.
void FailNewAfter(unsigned n);
// True when the armed failure has not been reached, so the work under test allocated less.
bool NewFailurePending();

// Every allocation through operator new of more than `bytes` raises std::bad_alloc, on every
// thread, so that work whose memory must stay bounded fails plainly instead of exhausting the
// machine; 0 lifts the limit.
void FailNewAbove(std::size_t bytes);

// Runs `work` once with the n-th allocation failing, for n = 1, 2, ... until a run passes
// without reaching the failure; returns the number of failing runs. `check` runs after each
// failing run with the failure disarmed.
template <typename Work, typename Check>
int ForEachAllocationFailure(Work&& work, Check&& check) {
  for (unsigned n = 1;; ++n) {
    FailNewAfter(n);
    work();
    const bool reached = !NewFailurePending();
    FailNewAfter(0);
    if (!reached) return static_cast<int>(n - 1);
    check(n);
  }
}

}  // namespace uao::testing
