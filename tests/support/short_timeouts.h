// Link time-outs for tests: short enough that silence costs a quarter of a second, long
// enough for a loaded machine to answer.
#pragma once

#include <chrono>

#include "link/link_timeouts.h"

inline LinkTimeouts ShortTimeouts() {
  using namespace std::chrono_literals;
  LinkTimeouts t;
  t.connect = 300ms;
  t.receive = 250ms;
  t.serialByte = 250ms;
  return t;
}
