// The calling thread's CPU time, for tests and benchmarks that check how busy a wait kept it.
#pragma once

#include <time.h>

// The calling thread's CPU time in milliseconds.
inline double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}
