// Benchmarks of a client and a server in one process: both pinned to one CPU, so that the
// wake-up latency of a second CPU does not hide the cost of the code, and the client's own
// CPU time measured beside the wall time.
#pragma once

#include <sched.h>

#include <cstdio>
#include <cstdlib>

#include "support/thread_cpu_time.h"

// Pins the calling thread, and every thread it starts later, to one CPU: TOLVANE_BENCH_CPU
// when set, else the CPU it runs on now. Returns that CPU, or -1 when pinning failed.
inline int PinToOneCpu() {
  int cpu = sched_getcpu();
  if (const char* chosen = std::getenv("TOLVANE_BENCH_CPU")) cpu = std::atoi(chosen);
  if (cpu < 0) return -1;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  if (sched_setaffinity(0, sizeof set, &set) != 0) {
    std::perror("sched_setaffinity");
    return -1;
  }
  return cpu;
}
