// While bench::g_traceHeap is set, each counted allocation prints its call stack on standard
// error (addr2line -f -C -e PROGRAM ADDRESS names the frames): how an allocating frame is found.
#pragma once

#include <execinfo.h>
#include <unistd.h>

namespace bench {
inline bool g_traceHeap = false;
inline void traceAllocation() {
  static thread_local bool inTrace = false;  // backtrace() may allocate the first time
  if (!g_traceHeap || inTrace) return;
  inTrace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  backtrace_symbols_fd(frames, n, 2);
  if (write(2, "----\n", 5) < 0) {
  }
  inTrace = false;
}
}  // namespace bench
