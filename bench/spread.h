// Figures with their spread: min / median / max over the runs of one contender, and the
// ratios of two contenders run by run (their runs alternate, so each pair saw the same
// machine).
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/blocking_client.h"

struct Spread {
  double min = 0, median = 0, max = 0;
};

inline Spread SpreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

// "name  wall min / median / max ms   cpu min / median / max ms"
inline void PrintSpread(const char* name, const Series& s) {
  const Spread wall = SpreadOf(s.wall), cpu = SpreadOf(s.cpu);
  std::printf("  %-34s wall %7.2f / %7.2f / %7.2f ms   cpu %7.2f / %7.2f / %7.2f ms\n", name, wall.min, wall.median,
              wall.max, cpu.min, cpu.median, cpu.max);
}

// The run-by-run ratios of wall and client CPU time to the yardstick's, min / median /
// max, against their targets.
inline void PrintSpreadRatios(const char* name, const Series& s, const Series& yardstick, double wallTarget,
                              double cpuTarget) {
  std::vector<double> wall, cpu;
  for (size_t i = 0; i < s.wall.size() && i < yardstick.wall.size(); ++i) {
    wall.push_back(s.wall[i] / yardstick.wall[i]);
    cpu.push_back(s.cpu[i] / yardstick.cpu[i]);
  }
  const Spread w = SpreadOf(wall), c = SpreadOf(cpu);
  std::printf("  %s / blocking client: wall %.3f / %.3f / %.3f (target <= %.2f: %s), client cpu %.3f / %.3f / %.3f "
              "(target <= %.2f: %s)\n",
              name, w.min, w.median, w.max, wallTarget, w.median <= wallTarget ? "met" : "NOT met", c.min, c.median,
              c.max, cpuTarget, c.median <= cpuTarget ? "met" : "NOT met");
}
